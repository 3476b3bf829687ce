// What the LP parser gathers while it reads, before the end-of-read
// resolution turns it into an lp::Model, and the one place that formats
// diagnostics.
#ifndef SLV_LP_READ_STATE_H
#define SLV_LP_READ_STATE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lp_model.h"
#include "lp_names.h"
#include "lp_pages.h"
#include "lp_reader.h"

namespace lp {

// Per-column facts known only at the end of the read.
enum ColumnFlag : unsigned char {
  kLowerGiven = 1,
  kUpperGiven = 2,
  kGeneral = 4,
  kBinary = 8,
  kSemi = 16,
  kIndicator = 32,  // used as an indicator variable
};

class Diagnostics {
 public:
  Diagnostics(std::string_view file_name, ReadResult* result) : file_(file_name), result_(result) {}

  void warning(std::size_t line, const std::string& text);
  // Records the error line; returns false so that callers can `return error(...)`.
  bool error(std::size_t line, std::size_t column, const std::string& text);

 private:
  std::string_view file_;
  ReadResult* result_;
};

// Shortest text that reads back as v ("-5", "0.25", "1e+30").
std::string format_number(double v);
// A name or token quoted for a message: cut at 30 bytes, control and
// non-ASCII bytes as 0xNN.
std::string quote(std::string_view text);

// A model row's name as read: a label in the text, or none (then the row is
// named c<statement>). The model's strings are made once, at the end.
struct RowName {
  const char* text;  // the label, or nullptr: no label
  // With a label: its hash_name() with the low byte replaced by its length,
  // so that the duplicate check compares hashes without reading the text.
  // Without: the statement number.
  std::uint64_t value;
};

inline std::uint64_t label_key(std::string_view label) {
  return (hash_name(label) & ~std::uint64_t{0xFF}) | label.size();
}

// A label of a lazy constraint, user cut or indicator (model rows keep
// theirs in RowName), for the duplicate check at the end.
struct LabelRef {
  const char* text;
  std::uint64_t key;  // label_key()
};

struct ReadState {
  ReadState(const char* text, std::size_t size);

  const char* text;  // the file, for the positions of end-of-read messages
  std::size_t size;

  // Columns, in order of first appearance; the arrays are parallel. A
  // column's name is its first appearance in the text, which also gives the
  // line of messages about it.
  NameTable columns;
  PageArray<const char*> name;
  PageArray<unsigned char> name_length;
  // These three become the model's: reserved from the file size (room that
  // is never touched costs no memory) and moved, not copied, at the end.
  std::vector<double> objective;
  std::vector<double> lower, upper;  // as given (defaults 0 and +kInfinity)
  PageArray<unsigned char> flags;  // ColumnFlag bits

  // Model rows, row-wise until the end of the read.
  PageArray<int> entry_column;
  PageArray<double> entry_value;
  PageArray<int> row_start;  // rows + 1 entries into entry_*
  std::vector<double> row_lower, row_upper;  // become the model's
  PageArray<RowName> row_names;

  PageArray<LabelRef> labels;

  int add_column(std::string_view name, std::uint64_t hash);
};

// The end-of-read resolution: types and bounds settled, indicator variables
// checked, names laid out, the column-wise matrix built. Moves what it can
// out of state. Returns false after recording an error.
bool finish_model(ReadState& state, Diagnostics& diag, Model* model);

inline int ReadState::add_column(std::string_view s, std::uint64_t hash) {
  bool added = false;
  int j = columns.intern(s, hash, &added);
  if (added) {
    name.push_back(s.data());
    name_length.push_back(static_cast<unsigned char>(s.size()));
    objective.push_back(0.0);
    lower.push_back(0.0);
    upper.push_back(kInfinity);
    flags.push_back(0);
  }
  return j;
}

}  // namespace lp

#endif
