/*
 * Creates and frees environments, reads and sets their integer parameters, and turns failures into
 * error lines. An environment passes env_ok only after SLVopenenv has filled in the defaults and
 * set magic. Parameter numbers are first turned into table rows, which index both int_values and
 * kParams. Setting a parameter runs inside guarded, so an exception ends in fail and a returned
 * code.
 */
#include "env.h"

#include <cstdio>
#include <string>

#include "errors.h"

namespace slv {

namespace {

// Applies the screen indicator: standard output becomes a destination of
// results, warning and error (the log channel never goes to the screen).
void apply_screen_indicator(SLVenv* env, int value) {
  const Destination out = stream_destination(stdout);
  for (Channel c : {Channel::Results, Channel::Warning, Channel::Error}) {
    if (value != 0)
      env->router.add(c, out);
    else
      env->router.remove(c, out);
  }
}

}  // namespace

void destroy_env(SLVENVptr env) {
  if (env == nullptr) return;
  env->magic = 0;
  delete env;
}

bool get_int_param(const SLVenv* env, int id, int* value) {
  const int row = param_index(id);
  // On false, *value is left untouched, so the caller must not rely on it.
  if (!env_ok(env) || row < 0) return false;
  *value = env->int_values[row];
  return true;
}

int fail(const SLVenv* env, int code, std::string_view message) noexcept {
  if (!env_ok(env)) return code;
  if (message.empty()) message = error_text(code);
  char head[32];
  std::snprintf(head, sizeof head, "SLV error %d: ", code);
  try {
    std::string line(head);
    line.append(message);
    env->router.write(Channel::Error, line);
  } catch (...) {
    // No memory for the line: show the code's fixed text instead.
    char line[160];
    // Formatted on the stack, since the heap may be exhausted; snprintf cuts the line at 159
    // characters.
    std::snprintf(line, sizeof line, "%s%s", head, error_text(code));
    env->router.write(Channel::Error, line);
  }
  return code;
}

}  // namespace slv

using slv::fail;

SLVENVptr SLVopenenv(int* status_p) {
  SLVenv* env = new (std::nothrow) SLVenv;
  if (env == nullptr) {
    if (status_p != nullptr) *status_p = SLV_ERR_NO_MEMORY;
    return nullptr;
  }
  // Defaults are copied directly, so neither the range check nor the screen indicator step of
  // SLVsetintparam runs here.
  for (std::size_t i = 0; i < slv::kParamCount; i++)
    env->int_values[i] = slv::kParams[i].default_value;
  env->magic = slv::kEnvMagic;
  if (status_p != nullptr) *status_p = 0;
  return env;
}

int SLVsetintparam(SLVENVptr env, int whichparam, int newvalue) {
  if (!slv::env_ok(env)) return SLV_ERR_NO_ENVIRONMENT;
  return slv::guarded(env, [&]() -> int {
    const int row = slv::param_index(whichparam);
    if (row < 0)
      return fail(env, SLV_ERR_BAD_PARAM_NUMBER,
                  "There is no parameter number " + std::to_string(whichparam) + ".");
    const slv::ParamInfo& p = slv::kParams[row];
    if (newvalue < p.min_value || newvalue > p.max_value)
      return fail(env, SLV_ERR_PARAM_OUT_OF_RANGE,
                  "Value " + std::to_string(newvalue) + " is outside the range " +
                      std::to_string(p.min_value) + " to " + std::to_string(p.max_value) +
                      " of parameter " + p.name + " (" + std::to_string(p.id) + ").");
    // Done before the value is stored: if changing the destinations throws, guarded returns an
    // error code and int_values keeps the old setting.
    if (p.id == SLV_PARAM_SCRIND) slv::apply_screen_indicator(env, newvalue);
    env->int_values[row] = newvalue;
    return 0;
  });
}
