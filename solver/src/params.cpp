/*
 * Finds a parameter's row in kParams by linear search.
 */
#include "params.h"

namespace slv {

int param_index(int id) {
  for (std::size_t i = 0; i < kParamCount; i++)
    if (kParams[i].id == id) return static_cast<int>(i);
  return -1;
}

}  // namespace slv
