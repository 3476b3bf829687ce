// The MIP optimizer behind SLVmipopt.
#ifndef SLV_OPTIMIZE_H
#define SLV_OPTIMIZE_H

#include "mip.h"
#include "prob.h"

namespace slv {

// SLVmipopt with limits, for internal callers (SLVmipopt sets none). The
// handles must have been checked.
int mipopt_with_limits(SLVenv* env, SLVlp* lp, const mip::Limits& limits);

}  // namespace slv

#endif
