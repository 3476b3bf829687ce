// What the LP parser gathers while it reads, before the end-of-read
// resolution turns it into an lp::Model, and the one place that formats
// diagnostics.
#ifndef SLV_LP_READ_STATE_H
#define SLV_LP_READ_STATE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lp_model.h"
#include "lp_names.h"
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

// Model-row entries in file order, in fixed-size blocks so that the
// column-wise matrix can be built while the row-wise blocks are released one
// after another: the two copies never coexist whole.
class EntryBlocks {
 public:
  static constexpr std::size_t kBlockShift = 16;
  static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift;

  void push(int column, double value) {
    std::size_t k = size_ & (kBlockSize - 1);
    if (k == 0) blocks_.push_back(std::make_unique<Block>());
    Block& b = *blocks_.back();
    b.column[k] = column;
    b.value[k] = value;
    ++size_;
  }
  std::size_t size() const { return size_; }
  int column(std::size_t i) const { return blocks_[i >> kBlockShift]->column[i & (kBlockSize - 1)]; }
  double value(std::size_t i) const { return blocks_[i >> kBlockShift]->value[i & (kBlockSize - 1)]; }
  // Frees the block that holds entry i; entries of it must not be read again.
  void release_block_of(std::size_t i) { blocks_[i >> kBlockShift].reset(); }

 private:
  struct Block {
    int column[kBlockSize];
    double value[kBlockSize];
  };
  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t size_ = 0;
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

struct ReadState {
  explicit ReadState(std::size_t file_size);

  // Columns, in order of first appearance; the vectors are parallel.
  NameTable columns;
  std::vector<double> objective;
  std::vector<double> lower, upper;  // as given (defaults 0 and +kInfinity)
  std::vector<unsigned char> flags;  // ColumnFlag bits
  std::vector<std::uint32_t> first_line, first_column;

  // Model rows; names and limits go straight into the model.
  EntryBlocks entries;
  std::vector<int> row_start{0};

  // Explicit constraint labels, for the duplicate check at the end: sorting
  // hashes is cheaper than a second name table.
  struct Label {
    std::uint64_t hash;
    std::string_view name;
    std::uint32_t line;
  };
  std::vector<Label> labels;

  int add_column(std::string_view name, std::size_t line, std::size_t column);
};

// The end-of-read resolution: types and bounds settled, indicator variables
// checked, names laid out, the column-wise matrix built. Moves what it can
// out of state. Returns false after recording an error.
bool finish_model(ReadState& state, Diagnostics& diag, Model* model);

}  // namespace lp

#endif
