/*
 * Creates, checks and frees problem objects and replaces their model. The magic number marks a
 * live object and its env pointer ties it to one environment; check_handles tests both, magic
 * first. Installing a model also drops the old solution.
 */
#include "prob.h"

#include <utility>

namespace slv {

void destroy_prob(SLVLPptr lp) {
  if (lp == nullptr) return;
  lp->magic = 0;
  delete lp;
}

int check_handles(const SLVenv* env, const SLVlp* lp) noexcept {
  if (!env_ok(env)) return SLV_ERR_NO_ENVIRONMENT;
  if (lp == nullptr || lp->magic != kProbMagic)
    return fail(env, SLV_ERR_NO_PROBLEM, "The problem object is null or not valid.");
  if (lp->env != env)
    return fail(env, SLV_ERR_NO_PROBLEM, "The problem object belongs to another environment.");
  return 0;
}

void install_model(SLVlp* lp, lp::Model&& model) {
  lp->model = std::move(model);
  // Must follow the move, since the flag is derived from the new model.
  lp->has_column_types = lp->model.is_mip();
  clear_solution(lp);
}

void clear_solution(SLVlp* lp) {
  lp->status = SLV_STAT_NONE;
  lp->has_incumbent = false;
  lp->objective = 0.0;
  lp->x.clear();
}

}  // namespace slv

SLVLPptr SLVcreateprob(SLVENVptr env, int* status_p, const char* probname_str) {
  if (!slv::env_ok(env)) {
    if (status_p != nullptr) *status_p = SLV_ERR_NO_ENVIRONMENT;
    return nullptr;
  }
  // Declared outside the lambda so the cleanup below can still free the object when copying the
  // name throws.
  SLVlp* lp = nullptr;
  const int code = slv::guarded(env, [&]() -> int {
    if (probname_str == nullptr)
      return slv::fail(env, SLV_ERR_NULL_POINTER, "The problem name is a null pointer.");
    lp = new SLVlp;
    lp->name = probname_str;
    lp->env = env;
    lp->magic = slv::kProbMagic;
    return 0;
  });
  if (code != 0) {
    delete lp;  // a name that could not be copied
    lp = nullptr;
  }
  if (status_p != nullptr) *status_p = code;
  return lp;
}
