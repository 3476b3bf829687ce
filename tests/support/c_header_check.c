#include "c_header_check.h"

#include <stddef.h>

int slv_c_header_check(SLVENVptr *env_out, SLVLPptr *lp_out) {
  int status = -1;
  SLVENVptr env = SLVopenenv(&status);
  *env_out = env;
  if (env == NULL || status != 0) return 1;
  if (SLVsetintparam(env, SLV_PARAM_SCRIND, 0) != 0) return 2;
  SLVLPptr lp = SLVcreateprob(env, &status, "c");
  *lp_out = lp;
  if (lp == NULL || status != 0) return 3;
  if (SLVgetnumcols(env, lp) != 0) return 4;
  if (SLVgetstat(env, lp) != SLV_STAT_NONE) return 5;
  if (SLVreadcopyprob(env, lp, "/nonexistent/c", "lp") != SLV_ERR_FILE_OPEN) return 6;
  if (SLVmipopt(env, lp) != SLV_ERR_NOT_MIP) return 7;
  double objval = 0.0;
  if (SLVgetobjval(env, lp, &objval) != SLV_ERR_NO_SOLUTION) return 8;
  double x[1];
  if (SLVgetx(env, lp, x, 0, -1) != SLV_ERR_NO_SOLUTION) return 9;
  char *name[1];
  char store[4];
  int surplus = 7;
  if (SLVgetcolname(env, lp, name, store, 4, &surplus, 0, -1) != SLV_ERR_NO_NAMES) return 10;
  if (surplus != 0) return 11;
  return 0;
}
