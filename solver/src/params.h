// The parameter table: every parameter an environment knows, with its
// number, name, type, default and inclusive range. Setting and getting both
// check against this table, so a new parameter is one new row.
#ifndef SLV_PARAMS_H
#define SLV_PARAMS_H

#include <cstddef>
#include <iterator>

#include "slv.h"

namespace slv {

enum class ParamType { Int };

struct ParamInfo {
  int id;
  const char* name;
  ParamType type;
  int default_value;
  int min_value;  // inclusive
  int max_value;  // inclusive
};

inline constexpr ParamInfo kParams[] = {
    {SLV_PARAM_SCRIND, "SLV_PARAM_SCRIND", ParamType::Int, 0, 0, 1},
};
inline constexpr std::size_t kParamCount = std::size(kParams);

// The row of parameter id, or -1 when no parameter has that number.
int param_index(int id);

}  // namespace slv

#endif
