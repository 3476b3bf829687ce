// The queries: number of columns, solution status, objective value, column
// values and column names. They copy out of the problem object and never
// hand back pointers into it.
#include <climits>
#include <cstring>
#include <string>

#include "prob.h"

using slv::fail;

namespace {

int no_solution(const SLVenv* env) {
  return fail(env, SLV_ERR_NO_SOLUTION, "No solution exists.");
}

// begin >= 0 and end <= numcols - 1; end < begin is an empty range.
int check_range(const SLVenv* env, const SLVlp* lp, int begin, int end) {
  const int columns = lp->model.num_columns();
  if (begin < 0 || end > columns - 1)
    return fail(env, SLV_ERR_INDEX_RANGE,
                "Index range " + std::to_string(begin) + " to " + std::to_string(end) +
                    " is outside the columns 0 to " + std::to_string(columns - 1) + ".");
  return 0;
}

}  // namespace

int SLVgetnumcols(SLVENVptr env, SLVLPptr lp) {
  if (!slv::env_ok(env) || !slv::prob_of(env, lp)) return 0;
  return lp->model.num_columns();
}

int SLVgetstat(SLVENVptr env, SLVLPptr lp) {
  if (!slv::env_ok(env) || !slv::prob_of(env, lp)) return 0;
  return lp->status;
}

int SLVgetobjval(SLVENVptr env, SLVLPptr lp, double* objval_p) {
  if (const int code = slv::check_handles(env, lp)) return code;
  return slv::guarded(env, [&]() -> int {
    if (objval_p == nullptr)
      return fail(env, SLV_ERR_NULL_POINTER, "The objective value pointer is null.");
    if (!lp->has_incumbent) return no_solution(env);
    *objval_p = lp->objective;
    return 0;
  });
}

int SLVgetx(SLVENVptr env, SLVLPptr lp, double* x, int begin, int end) {
  if (const int code = slv::check_handles(env, lp)) return code;
  return slv::guarded(env, [&]() -> int {
    if (x == nullptr) return fail(env, SLV_ERR_NULL_POINTER, "The value array is a null pointer.");
    if (const int code = check_range(env, lp, begin, end)) return code;
    if (!lp->has_incumbent) return no_solution(env);
    for (int j = begin; j <= end; j++) x[j - begin] = lp->x[static_cast<std::size_t>(j)];
    return 0;
  });
}

int SLVgetcolname(SLVENVptr env, SLVLPptr lp, char** name, char* namestore, int storespace,
                  int* surplus_p, int begin, int end) {
  // Zero before any check, so a failed call never leaves an old surplus.
  if (surplus_p != nullptr) *surplus_p = 0;
  if (const int code = slv::check_handles(env, lp)) return code;
  return slv::guarded(env, [&]() -> int {
    if (name == nullptr || namestore == nullptr || surplus_p == nullptr)
      return fail(env, SLV_ERR_NULL_POINTER,
                  "The name array, the name store or the surplus pointer is null.");
    if (storespace < 0)
      return fail(env, SLV_ERR_BAD_ARGUMENT,
                  "The name store size " + std::to_string(storespace) + " is negative.");
    const lp::Model& m = lp->model;
    if (m.num_columns() == 0 || m.name_store.empty())
      return fail(env, SLV_ERR_NO_NAMES, "No names exist: the problem has no columns.");
    if (const int code = check_range(env, lp, begin, end)) return code;

    // The names back to back, each with its zero byte; on a shortage the
    // same layout, cut at the end of the store.
    const long long space = storespace;
    long long used = 0;
    for (int j = begin; j <= end; j++) {
      const char* s = m.column_name(j);
      const long long bytes = static_cast<long long>(std::strlen(s)) + 1;
      if (used < space) {
        name[j - begin] = namestore + used;
        const long long room = space - used;
        std::memcpy(namestore + used, s, static_cast<std::size_t>(bytes < room ? bytes : room));
      }
      used += bytes;
    }
    // The surplus saturates where the shortfall does not fit an int.
    const long long surplus = space - used;
    *surplus_p = surplus < INT_MIN ? INT_MIN : static_cast<int>(surplus);
    if (surplus < 0)
      return fail(env, SLV_ERR_NEGATIVE_SURPLUS,
                  "The name store of " + std::to_string(storespace) + " bytes is " +
                      std::to_string(-surplus) + " bytes too small for the names of columns " +
                      std::to_string(begin) + " to " + std::to_string(end) + ".");
    return 0;
  });
}
