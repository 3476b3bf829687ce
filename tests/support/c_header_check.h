// A check compiled as C: the public header must be usable from C.
#ifndef TESTS_C_HEADER_CHECK_H
#define TESTS_C_HEADER_CHECK_H

#include "slv.h"

#ifdef __cplusplus
extern "C" {
#endif

// Calls every function of the public header from C on a fresh environment
// and an empty problem object; returns 0 when each gives what it should.
// The handles it made go to *env and *lp for the caller to destroy (the C
// interface has no free functions).
int slv_c_header_check(SLVENVptr *env, SLVLPptr *lp);

#ifdef __cplusplus
}
#endif

#endif
