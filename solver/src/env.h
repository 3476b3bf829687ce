// The environment: its parameter values and its message router, plus the
// helpers every C entry point uses to check handles, report a failure as one
// error line, and keep exceptions from crossing into C.
#ifndef SLV_ENV_H
#define SLV_ENV_H

#include <cstdint>
#include <exception>
#include <new>
#include <string_view>

#include "channels.h"
#include "params.h"
#include "slv.h"

struct SLVenv {
  // Set while the environment lives; a handle without it is rejected
  // before anything else is read from it.
  std::uint32_t magic = 0;
  int int_values[slv::kParamCount] = {};  // by row of the parameter table
  slv::Router router;
};

namespace slv {

inline constexpr std::uint32_t kEnvMagic = 0x534c5645;  // "SLVE"

// Frees an environment made by SLVopenenv; null does nothing. Problem
// objects of the environment must be destroyed first.
void destroy_env(SLVENVptr env);

// True for a live environment. A rejected environment has no channel, so
// callers fail without writing anything.
inline bool env_ok(const SLVenv* env) { return env != nullptr && env->magic == kEnvMagic; }

// Reads an integer parameter; false when no parameter has that number.
bool get_int_param(const SLVenv* env, int id, int* value);

// Writes "SLV error NNNN: message" on the error channel and returns code.
// Never throws, so it can run inside a catch block.
int fail(const SLVenv* env, int code, std::string_view message) noexcept;

// Runs the body of a C entry point that returns a status code and turns
// any exception into one error line and a code.
template <class Body>
int guarded(const SLVenv* env, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return fail(env, SLV_ERR_NO_MEMORY, "Memory ran out.");
  } catch (const std::exception& e) {
    return fail(env, SLV_ERR_INTERNAL, e.what());
  } catch (...) {
    return fail(env, SLV_ERR_INTERNAL, "Unexpected internal failure.");
  }
}

}  // namespace slv

#endif
