// Reading an LP file held in memory into an lp::Model.
#ifndef SLV_LP_READER_H
#define SLV_LP_READER_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lp_model.h"

namespace lp {

struct ReadResult {
  bool ok = false;
  std::string error;                  // the one error line when !ok, no line end
  std::vector<std::string> warnings;  // the first kMaxWarningsShown warning lines
  std::size_t warning_count = 0;      // all warnings, shown or not
};

inline constexpr std::size_t kMaxWarningsShown = 20;

// Parses the whole file text[0..size); text[size] must be a zero byte (the
// lexer's sentinel). file_name is used only in messages, as the file was
// opened. On success *model holds the model; on failure *model is left in an
// unspecified state and must not be used (callers read into a scratch model).
ReadResult read_lp(const char* text, std::size_t size, std::string_view file_name,
                   Model* model);

}  // namespace lp

#endif
