// The end of a read: column types and bounds are settled only here, after
// the whole file is seen, so that the order of the sections never changes
// the model.
#include <algorithm>

#include "lp_read_state.h"

namespace lp {

ReadState::ReadState(std::size_t file_size)
    : columns(std::min<std::size_t>(file_size / 128, std::size_t{1} << 22)) {}

int ReadState::add_column(std::string_view name, std::size_t line, std::size_t column) {
  bool added = false;
  int j = columns.intern(name, &added);
  if (added) {
    objective.push_back(0.0);
    lower.push_back(0.0);
    upper.push_back(kInfinity);
    flags.push_back(0);
    first_line.push_back(static_cast<std::uint32_t>(std::min<std::size_t>(line, UINT32_MAX)));
    first_column.push_back(static_cast<std::uint32_t>(std::min<std::size_t>(column, UINT32_MAX)));
  }
  return j;
}

namespace {

std::string bounds_text(double lo, double up) {
  return "[" + format_number(lo) + ", " + format_number(up) + "]";
}

// Settles the type and bounds of column j. False after an error.
bool resolve_column(ReadState& st, Diagnostics& diag, int j, ColumnType* type) {
  std::size_t k = static_cast<std::size_t>(j);
  unsigned char f = st.flags[k];
  double& lo = st.lower[k];
  double& up = st.upper[k];
  std::size_t line = st.first_line[k];
  if ((f & ~(kLowerGiven | kUpperGiven)) == 0 && lo <= up) {
    *type = ColumnType::Continuous;  // the common case, with nothing to report
    return true;
  }
  std::string name = quote(st.columns.name(j));

  if ((f & kBinary) && (f & kSemi))
    return diag.error(line, st.first_column[k],
                      "variable " + name + " is declared both binary and semi-continuous");
  if ((f & kIndicator) && !(f & kBinary)) {
    if (f & kSemi)
      return diag.error(line, st.first_column[k],
                        "indicator variable " + name + " must be binary, but it is declared " +
                            ((f & kGeneral) ? "semi-integer" : "semi-continuous"));
    if (f & kGeneral) {
      if (lo < 0.0 || up > 1.0)
        return diag.error(line, st.first_column[k],
                          "indicator variable " + name + " must be binary, but it is an integer in " +
                              bounds_text(lo, up));
    } else {
      diag.warning(line, "indicator variable " + name + " is not declared binary; it is made binary");
      f |= kBinary;
    }
  }

  *type = ColumnType::Continuous;
  if (f & kBinary) {
    *type = ColumnType::Binary;
    bool outside = ((f & kLowerGiven) && (lo < 0.0 || lo > 1.0)) ||
                   ((f & kUpperGiven) && (up < 0.0 || up > 1.0));
    lo = (f & kLowerGiven) ? std::max(0.0, lo) : 0.0;
    up = (f & kUpperGiven) ? std::min(1.0, up) : 1.0;
    if (outside)
      diag.warning(line, "bounds of binary variable " + name + " lie outside [0, 1]; they are tightened to " +
                             bounds_text(lo, up));
  } else if (f & kSemi) {
    bool integer = (f & kGeneral) != 0;
    *type = integer ? ColumnType::SemiInteger : ColumnType::SemiContinuous;
    if (up >= kInfinity)
      diag.warning(line, std::string(integer ? "semi-integer" : "semi-continuous") + " variable " + name +
                             " has no upper bound");
  } else if (f & kGeneral) {
    *type = ColumnType::Integer;
  }

  if (lo > up) {
    // Open point: a negative upper bound alone keeps the default lower bound 0.
    if (!(f & kLowerGiven) && lo == 0.0)
      diag.warning(line, "upper bound " + format_number(up) + " of " + name +
                             " is below its lower bound 0; the model is infeasible unless a lower bound is given");
    else
      diag.warning(line, "lower bound " + format_number(lo) + " of " + name + " is above its upper bound " +
                             format_number(up) + "; the model is infeasible");
  }
  return true;
}

// One counting pass, then a scatter that releases each row-wise block as
// soon as it is consumed.
void build_matrix(ReadState& st, Model* m) {
  std::size_t n = static_cast<std::size_t>(st.columns.size());
  std::size_t nnz = st.entries.size();
  m->col_start.assign(n + 1, 0);
  for (std::size_t i = 0; i < nnz; ++i) ++m->col_start[static_cast<std::size_t>(st.entries.column(i)) + 1];
  for (std::size_t j = 0; j < n; ++j) m->col_start[j + 1] += m->col_start[j];
  std::vector<int> next(m->col_start.begin(), m->col_start.end() - 1);
  m->row_index.resize(nnz);
  m->value.resize(nnz);
  std::size_t rows = st.row_start.size() - 1;
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t i = static_cast<std::size_t>(st.row_start[r]); i < static_cast<std::size_t>(st.row_start[r + 1]);
         ++i) {
      std::size_t pos = static_cast<std::size_t>(next[static_cast<std::size_t>(st.entries.column(i))]++);
      m->row_index[pos] = static_cast<int>(r);
      m->value[pos] = st.entries.value(i);
      if (((i + 1) & (EntryBlocks::kBlockSize - 1)) == 0) st.entries.release_block_of(i);
    }
  }
  if (nnz > 0) st.entries.release_block_of(nnz - 1);
}

// Duplicate labels are legal but suspicious: one warning per repetition,
// in file order.
void check_labels(ReadState& st, Diagnostics& diag) {
  std::vector<ReadState::Label>& labels = st.labels;
  std::sort(labels.begin(), labels.end(), [](const ReadState::Label& a, const ReadState::Label& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.name != b.name ? a.name < b.name : a.line < b.line;
  });
  std::vector<std::pair<std::uint32_t, std::string_view>> repeated;
  for (std::size_t k = 1; k < labels.size(); ++k)
    if (labels[k].hash == labels[k - 1].hash && labels[k].name == labels[k - 1].name)
      repeated.emplace_back(labels[k].line, labels[k].name);
  std::sort(repeated.begin(), repeated.end());
  for (const auto& r : repeated)
    diag.warning(r.first, "constraint label " + quote(r.second) + " is used more than once; both constraints are kept");
  std::vector<ReadState::Label>().swap(labels);
}

}  // namespace

bool finish_model(ReadState& st, Diagnostics& diag, Model* m) {
  int n = st.columns.size();
  m->type.assign(static_cast<std::size_t>(n), ColumnType::Continuous);
  for (int j = 0; j < n; ++j)
    if (!resolve_column(st, diag, j, &m->type[static_cast<std::size_t>(j)])) return false;

  check_labels(st, diag);

  std::size_t bytes = 0;
  for (int j = 0; j < n; ++j) bytes += st.columns.name(j).size() + 1;
  m->name_store.clear();
  m->name_store.reserve(bytes);
  m->name_offset.resize(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) {
    std::string_view s = st.columns.name(j);
    m->name_offset[static_cast<std::size_t>(j)] = m->name_store.size();
    m->name_store.insert(m->name_store.end(), s.begin(), s.end());
    m->name_store.push_back('\0');
  }

  st.columns.release();
  m->objective = std::move(st.objective);
  m->lower = std::move(st.lower);
  m->upper = std::move(st.upper);
  build_matrix(st, m);
  return true;
}

}  // namespace lp
