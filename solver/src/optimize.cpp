// SLVmipopt: hands the model to the engine and keeps what comes back.
#include "optimize.h"

#include <string_view>
#include <utility>

namespace slv {

namespace {

// The engine's lines go to results and warning; when neither channel has a
// destination nobody listens and the engine runs quietly.
mip::LineSink make_sink(const SLVenv* env) {
  if (!env->router.has_destinations(Channel::Results) &&
      !env->router.has_destinations(Channel::Warning))
    return mip::LineSink();
  const Router* router = &env->router;
  return [router](mip::LineKind kind, std::string_view line) {
    router->write(kind == mip::LineKind::Warning ? Channel::Warning : Channel::Results, line);
  };
}

int status_of(mip::Result result) {
  switch (result) {
    case mip::Result::Optimal: return SLV_STAT_OPTIMAL;
    case mip::Result::Infeasible: return SLV_STAT_INFEASIBLE;
    case mip::Result::Unbounded: return SLV_STAT_UNBOUNDED;
    case mip::Result::LimitWithSolution: return SLV_STAT_LIMIT_FEASIBLE;
    case mip::Result::LimitNoSolution: return SLV_STAT_LIMIT_INFEASIBLE;
    case mip::Result::Unsupported:
    case mip::Result::Failed: break;
  }
  return SLV_STAT_ABORTED;
}

}  // namespace

// The optimizer with limits, for internal callers; SLVmipopt runs it with
// none.
int mipopt_with_limits(SLVenv* env, SLVlp* lp, const mip::Limits& limits) {
  if (!lp->has_column_types)
    return fail(env, SLV_ERR_NOT_MIP,
                "The problem has no column types, so it is not a mixed-integer problem.");
  mip::Outcome out = mip::solve(lp->model, limits, make_sink(env));
  if (out.result == mip::Result::Unsupported)
    return fail(env, SLV_ERR_MODEL_UNSUPPORTED, out.message);
  const std::size_t columns = static_cast<std::size_t>(lp->model.num_columns());
  if (out.result != mip::Result::Failed && out.has_incumbent && out.x.size() != columns) {
    out.result = mip::Result::Failed;
    out.message = "The optimizer returned a solution of the wrong size.";
  }
  clear_solution(lp);
  lp->status = status_of(out.result);
  if (out.result == mip::Result::Failed) return fail(env, SLV_ERR_OPTIMIZER_FAILED, out.message);
  if (out.has_incumbent) {
    lp->has_incumbent = true;
    lp->objective = out.objective;
    lp->x = std::move(out.x);
  }
  return 0;
}

}  // namespace slv

int SLVmipopt(SLVENVptr env, SLVLPptr lp) {
  if (const int code = slv::check_handles(env, lp)) return code;
  return slv::guarded(env, [&]() -> int { return slv::mipopt_with_limits(env, lp, mip::Limits()); });
}
