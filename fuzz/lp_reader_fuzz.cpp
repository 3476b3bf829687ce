// Feeds arbitrary bytes to the LP reader. A successful read must hand back a
// model whose arrays agree with one another; a failed one exactly one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lp_reader.h"

namespace {

// Uses abort() rather than assert, so the checks still run under NDEBUG and a broken rule ends the
// process.
void require(bool condition) {
  if (!condition) std::abort();
}

// Row i owns the entries from start[i] up to start[i + 1], so rows of 2, 0 and 3 entries need
// start = 0, 2, 2, 5; equal neighbours mean an empty row.
void check_rows(const lp::RowList& rows, int columns) {
  const std::size_t n = rows.names.size();
  require(rows.lower.size() == n && rows.upper.size() == n && rows.start.size() == n + 1);
  require(rows.index.size() == rows.value.size());
  // Relies on the n + 1 size check above, which makes front() and back() defined even with no
  // rows.
  require(rows.start.front() == 0 && static_cast<std::size_t>(rows.start.back()) == rows.index.size());
  for (std::size_t i = 0; i < n; i++) require(rows.start[i] <= rows.start[i + 1]);
  for (int j : rows.index) require(j >= 0 && j < columns);
}

void check_model(const lp::Model& m) {
  const int columns = m.num_columns();
  const std::size_t n = static_cast<std::size_t>(columns);
  require(m.objective.size() == n && m.lower.size() == n && m.upper.size() == n &&
          m.type.size() == n && m.col_start.size() == n + 1);
  for (int j = 0; j < columns; j++) {
    require(m.name_offset[j] < m.name_store.size());
    const char* name = m.column_name(j);
    // strnlen returns room when it meets no zero byte, so length < room proves the name ends
    // inside the store: with 2 bytes left, only length 1 passes.
    const std::size_t room = m.name_store.size() - m.name_offset[j];
    const std::size_t length = strnlen(name, room);
    require(length > 0 && length < room);
  }
  const std::size_t rows = m.row_names.size();
  require(m.row_lower.size() == rows && m.row_upper.size() == rows);
  // The main matrix is grouped by column, so its indices are rows; check_rows handles the opposite
  // layout.
  require(m.row_index.size() == m.value.size());
  require(m.col_start.front() == 0 && static_cast<std::size_t>(m.col_start.back()) == m.value.size());
  for (std::size_t j = 0; j < n; j++) require(m.col_start[j] <= m.col_start[j + 1]);
  for (int i : m.row_index) require(i >= 0 && static_cast<std::size_t>(i) < rows);
  check_rows(m.lazy, columns);
  check_rows(m.cuts, columns);
  for (const lp::Indicator& ind : m.indicators) {
    require(ind.column >= 0 && ind.column < columns);
    require(ind.index.size() == ind.value.size());
    for (int j : ind.index) require(j >= 0 && j < columns);
  }
  for (const lp::SosSet& set : m.sos) {
    require(!set.members.empty() && set.members.size() == set.weights.size());
    for (int j : set.members) require(j >= 0 && j < columns);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The reader wants a zero byte after the text.
  std::vector<char> text(size + 1, '\0');
  // An empty input may come with a null data pointer, which memcpy must not get even for zero
  // bytes.
  if (size > 0) std::memcpy(text.data(), data, size);
  lp::Model model;
  const lp::ReadResult result = lp::read_lp(text.data(), size, "Simple", &model);
  if (result.ok) {
    check_model(model);
  } else {
    require(!result.error.empty() && result.error.find('\n') == std::string::npos);
  }
  require(result.warnings.size() <= lp::kMaxWarningsShown);
  // The count may exceed the capped list, but must not fall below it.
  require(result.warning_count >= result.warnings.size());
  for (const std::string& w : result.warnings) require(w.find('\n') == std::string::npos);
  return 0;
}
