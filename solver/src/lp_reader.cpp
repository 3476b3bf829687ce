/*
 * Runs the parse, then the end-of-read resolution on the same ReadState; a failed parse skips the
 * resolution and leaves result.ok false.
 */
#include "lp_reader.h"

#include "lp_parser.h"
#include "lp_read_state.h"

namespace lp {

ReadResult read_lp(const char* text, std::size_t size, std::string_view file_name, Model* model) {
  ReadResult result;
  Diagnostics diag(file_name, &result);
  *model = Model();
  ReadState state(text, size);
  result.ok = parse_lp(text, size, state, diag, model) && finish_model(state, diag, model);
  return result;
}

}  // namespace lp
