/*
 * Maps a numeric error code to a fixed text through a constant table searched from the top. The
 * texts are string literals, so callers may keep the pointer and must not free it.
 */
#include "errors.h"

#include "slv.h"

namespace slv {

namespace {

struct ErrorEntry {
  int code;
  const char* text;
};

// One row per SLV_ERR_ code of slv.h, in the same order.
constexpr ErrorEntry kErrors[] = {
    {SLV_ERR_NO_ENVIRONMENT, "No environment exists."},
    {SLV_ERR_NO_PROBLEM, "No problem exists."},
    {SLV_ERR_NULL_POINTER, "Null pointer argument."},
    {SLV_ERR_NO_MEMORY, "Out of memory."},
    {SLV_ERR_BAD_ARGUMENT, "Invalid argument."},
    {SLV_ERR_INTERNAL, "Internal error."},
    {SLV_ERR_BAD_PARAM_NUMBER, "Bad parameter number."},
    {SLV_ERR_PARAM_OUT_OF_RANGE, "Parameter value out of range."},
    {SLV_ERR_FILE_OPEN, "Could not open or read the file."},
    {SLV_ERR_FILE_TYPE, "Unknown file type."},
    {SLV_ERR_FILE_FORMAT, "The file is not a valid model."},
    {SLV_ERR_FILE_TOO_LARGE, "The model is too large."},
    {SLV_ERR_NOT_MIP, "Not a mixed-integer problem."},
    {SLV_ERR_MODEL_UNSUPPORTED, "The model cannot be optimized."},
    {SLV_ERR_OPTIMIZER_FAILED, "The optimizer failed."},
    {SLV_ERR_NO_SOLUTION, "No solution exists."},
    {SLV_ERR_INDEX_RANGE, "Index is outside the range of columns."},
    {SLV_ERR_NO_NAMES, "No names exist."},
    {SLV_ERR_NEGATIVE_SURPLUS, "Insufficient space in the name store."},
};

}  // namespace

// The search compares codes, so the result does not depend on the order of the rows; a code
// without a row gets the last text. The result is never null, which lets fail in env.cpp pass it
// straight to snprintf.
const char* error_text(int code) {
  for (const ErrorEntry& e : kErrors)
    if (e.code == code) return e.text;
  return "Unknown error.";
}

}  // namespace slv
