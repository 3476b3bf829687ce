// The LP parser: tokens to a ReadState, one function per section.
#ifndef SLV_LP_PARSER_H
#define SLV_LP_PARSER_H

#include <cstddef>

#include "lp_read_state.h"

namespace lp {

// Reads the whole file text[0..size) (text[size] is a zero byte) into state
// and model (rows, lazy constraints, cuts, indicators, sets, objective sense,
// name and offset). False after recording the first error in diag.
bool parse_lp(const char* text, std::size_t size, ReadState& state, Diagnostics& diag, Model* model);

}  // namespace lp

#endif
