// A check compiled as C: the public header must be usable from C.
#ifndef TESTS_C_HEADER_CHECK_H
#define TESTS_C_HEADER_CHECK_H

#ifdef __cplusplus
extern "C" {
#endif

// Calls every function of the public header from C on a fresh environment
// and an empty problem object; returns 0 when each gives what it should.
int slv_c_header_check(void);

#ifdef __cplusplus
}
#endif

#endif
