// The end of a read: column types and bounds are settled only here, after
// the whole file is seen, so that the order of the sections never changes
// the model.
#include <algorithm>
#include <climits>
#include <cstring>

#include "lp_read_state.h"

namespace lp {

ReadState::ReadState(const char* file_text, std::size_t file_size)
    : text(file_text), size(file_size), columns(std::min<std::size_t>(file_size / 128, std::size_t{1} << 22)) {
  // A column or a row takes a few bytes of text at least: room for one per
  // 32 bytes is plenty for real files, and growing beyond it is still fine.
  std::size_t expected = file_size / 32 + 16;
  objective.reserve(expected);
  lower.reserve(expected);
  upper.reserve(expected);
  row_lower.reserve(expected);
  row_upper.reserve(expected);
  row_start.push_back(0);
}


namespace {

// Line and column of a place in the text, counted as the lexer counts them.
// Queries usually come in file order, so it walks on from the last one.
class Locator {
 public:
  Locator(const char* text, std::size_t size) : text_(text), end_(text + size) { restart(); }

  void locate(const char* at, std::size_t* line, std::size_t* column) {
    if (at < pos_) restart();
    for (; pos_ < at; ++pos_) {
      if (*pos_ == '\n' || (*pos_ == '\r' && !(pos_ + 1 < end_ && pos_[1] == '\n'))) {
        ++line_;
        line_begin_ = pos_ + 1;
      }
    }
    *line = line_;
    *column = static_cast<std::size_t>(at - line_begin_) + 1;
  }

 private:
  void restart() {
    pos_ = line_begin_ = text_;
    if (end_ - text_ >= 3 && static_cast<unsigned char>(text_[0]) == 0xEF &&
        static_cast<unsigned char>(text_[1]) == 0xBB && static_cast<unsigned char>(text_[2]) == 0xBF)
      pos_ = line_begin_ = text_ + 3;
    line_ = 1;
  }

  const char* text_;
  const char* end_;
  const char* pos_;
  const char* line_begin_;
  std::size_t line_;
};

std::string bounds_text(double lo, double up) {
  return "[" + format_number(lo) + ", " + format_number(up) + "]";
}

std::string_view column_name(const ReadState& st, std::size_t k) { return {st.name[k], st.name_length[k]}; }

// Settles the type and bounds of column j. False after an error.
bool resolve_column(ReadState& st, Diagnostics& diag, Locator& where, std::size_t k, ColumnType* type) {
  unsigned char f = st.flags[k];
  double& lo = st.lower[k];
  double& up = st.upper[k];
  if ((f & ~(kLowerGiven | kUpperGiven)) == 0 && lo <= up) {
    *type = ColumnType::Continuous;  // the common case, with nothing to report
    return true;
  }
  // Most typed columns get no message: the name and place are found only
  // for one that does.
  std::string name;
  std::size_t line = 0, column = 0;
  auto subject = [&] {
    name = quote(column_name(st, k));
    where.locate(st.name[k], &line, &column);
  };
  auto error = [&](const char* what, const std::string& rest) {
    subject();
    return diag.error(line, column, what + name + rest);
  };
  auto warning = [&](const std::string& what, const std::string& rest) {
    if (name.empty()) subject();
    diag.warning(line, what + name + rest);
  };

  if ((f & kBinary) && (f & kSemi)) return error("variable ", " is declared both binary and semi-continuous");
  if ((f & kIndicator) && !(f & kBinary)) {
    if (f & kSemi)
      return error("indicator variable ", std::string(" must be binary, but it is declared ") +
                                              ((f & kGeneral) ? "semi-integer" : "semi-continuous"));
    if (f & kGeneral) {
      if (lo < 0.0 || up > 1.0)
        return error("indicator variable ", " must be binary, but it is an integer in " + bounds_text(lo, up));
    } else {
      warning("indicator variable ", " is not declared binary; it is made binary");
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
      warning("bounds of binary variable ", " lie outside [0, 1]; they are tightened to " + bounds_text(lo, up));
  } else if (f & kSemi) {
    bool integer = (f & kGeneral) != 0;
    *type = integer ? ColumnType::SemiInteger : ColumnType::SemiContinuous;
    if (up >= kInfinity)
      warning(std::string(integer ? "semi-integer" : "semi-continuous") + " variable ", " has no upper bound");
  } else if (f & kGeneral) {
    *type = ColumnType::Integer;
  }

  if (lo > up) {
    // Open point: a negative upper bound alone keeps the default lower bound 0.
    if (!(f & kLowerGiven) && lo == 0.0)
      warning("upper bound " + format_number(up) + " of ",
              " is below its lower bound 0; the model is infeasible unless a lower bound is given");
    else
      warning("lower bound " + format_number(lo) + " of ",
              " is above its upper bound " + format_number(up) + "; the model is infeasible");
  }
  return true;
}

// Duplicate labels are legal but suspicious: one warning per repetition, in
// file order. The labels of model rows and of the other statements are
// merged into file order and put in a set of (hash bits, label number);
// only a label whose hash is already there is compared as text.
void check_labels(ReadState& st, Diagnostics& diag) {
  std::size_t rows = st.row_names.size(), others = st.labels.size();
  std::size_t count = others;
  for (std::size_t r = 0; r < rows; ++r) count += st.row_names[r].text != nullptr;
  if (count >= 2) {
    auto text_of = [&](std::size_t i) { return i < rows ? st.row_names[i].text : st.labels[i - rows].text; };
    auto key_of = [&](std::size_t i) { return i < rows ? st.row_names[i].value : st.labels[i - rows].key; };
    auto view = [&](std::size_t i) { return std::string_view(text_of(i), key_of(i) & 0xFF); };
    std::size_t capacity = 16;
    while (capacity < 2 * count) capacity *= 2;
    std::size_t mask = capacity - 1;
    PageArray<std::uint64_t> set;  // hash bits above, label number + 1 below; 0: empty
    set.allocate_zeroed(capacity, true);
    Locator where(st.text, st.size);
    std::size_t r = 0, k = 0;
    auto next_row = [&] {
      while (r < rows && !st.row_names[r].text) ++r;
    };
    next_row();
    while (r < rows || k < others) {
      std::size_t i;
      if (k == others || (r < rows && st.row_names[r].text < st.labels[k].text)) {
        i = r++;
        next_row();
      } else {
        i = rows + k++;
      }
      std::uint64_t key = key_of(i);
      std::uint64_t tag = key & ~std::uint64_t{0xFFFFFFFF};
      for (std::size_t at = static_cast<std::size_t>(key >> 8) & mask;; at = (at + 1) & mask) {
        std::uint64_t slot = set[at];
        if (slot == 0) {
          set[at] = tag | (i + 1);
          break;
        }
        std::size_t other = static_cast<std::size_t>(slot & 0xFFFFFFFF) - 1;
        if ((slot & ~std::uint64_t{0xFFFFFFFF}) == tag && key_of(other) == key && view(other) == view(i)) {
          std::size_t line, column;
          where.locate(text_of(i), &line, &column);
          diag.warning(line, "constraint label " + quote(view(i)) + " is used more than once; both constraints are kept");
          break;
        }
      }
    }
  }
  st.labels.release();
}

// The column-wise matrix from the row-wise entries: one counting pass, then
// a few scatter passes, each over a range of columns. A pass moves the
// entries of its range into the model and packs the others to the front, so
// that the row-wise copy shrinks as the column-wise one grows and the two
// never exist whole together.
void build_matrix(ReadState& st, Model* m) {
  std::size_t n = m->name_offset.size();
  std::size_t nnz = st.entry_column.size();
  std::size_t rows = st.row_start.size() - 1;
  std::vector<int>& start = m->col_start;
  start.assign(n + 1, 0);
  for (std::size_t i = 0; i < nnz; ++i) ++start[static_cast<std::size_t>(st.entry_column[i])];
  int sum = 0;
  for (std::size_t j = 0; j <= n; ++j) {
    int c = start[j];
    start[j] = sum;
    sum += c;
  }
  // start[j] now is the first place of column j and serves as its cursor;
  // after the scatter it is the first place of column j + 1.
  m->row_index.reserve(nnz);
  m->value.reserve(nnz);
  pages::advise_large(m->row_index.data(), nnz * sizeof(int));
  pages::advise_large(m->value.data(), nnz * sizeof(double));
  constexpr std::size_t kPasses = 2;
  std::size_t passes = nnz < (std::size_t{1} << 16) ? 1 : kPasses;
  std::size_t first = 0;  // first column of the pass
  for (std::size_t p = 1; p <= passes; ++p) {
    std::size_t goal = nnz * p / passes;
    std::size_t last = first;  // one past the last column of the pass
    while (last < n && static_cast<std::size_t>(start[last]) < goal) ++last;
    if (p == passes) last = n;
    std::size_t until = last < n ? static_cast<std::size_t>(start[last]) : nnz;
    std::size_t from = m->row_index.size();
    pages::populate(m->row_index.data() + from, (until - from) * sizeof(int));
    pages::populate(m->value.data() + from, (until - from) * sizeof(double));
    m->row_index.resize(until);
    m->value.resize(until);
    int lo = static_cast<int>(first), hi = static_cast<int>(last);
    std::size_t kept = 0;
    std::size_t begin = 0;
    for (std::size_t r = 0; r < rows; ++r) {
      std::size_t end = static_cast<std::size_t>(st.row_start[r + 1]);
      st.row_start[r] = static_cast<int>(kept);
      for (std::size_t i = begin; i < end; ++i) {
        int j = st.entry_column[i];
        double v = st.entry_value[i];
        if (j >= lo && j < hi) {
          std::size_t pos = static_cast<std::size_t>(start[static_cast<std::size_t>(j)]++);
          m->row_index[pos] = static_cast<int>(r);
          m->value[pos] = v;
        } else {
          st.entry_column[kept] = j;
          st.entry_value[kept] = v;
          ++kept;
        }
      }
      begin = end;
    }
    st.row_start[rows] = static_cast<int>(kept);
    st.entry_column.shrink_to(kept);
    st.entry_value.shrink_to(kept);
    first = last;
  }
  for (std::size_t j = n; j > 0; --j) start[j] = start[j - 1];
  start[0] = 0;
  st.entry_column.release();
  st.entry_value.release();
  st.row_start.release();
}

}  // namespace

bool finish_model(ReadState& st, Diagnostics& diag, Model* m) {
  st.columns.release();
  std::size_t n = st.name.size();
  m->type.assign(n, ColumnType::Continuous);
  {
    Locator where(st.text, st.size);
    for (std::size_t k = 0; k < n; ++k)
      if (!resolve_column(st, diag, where, k, &m->type[k])) return false;
  }
  st.flags.release();

  check_labels(st, diag);

  std::size_t bytes = 0;
  for (std::size_t k = 0; k < n; ++k) bytes += st.name_length[k] + std::size_t{1};
  m->name_store.reserve(bytes);
  m->name_offset.reserve(n);
  pages::populate(m->name_store.data(), bytes);
  pages::populate(m->name_offset.data(), n * sizeof(std::size_t));
  m->name_store.resize(bytes);
  m->name_offset.resize(n);
  std::size_t at = 0;
  for (std::size_t k = 0; k < n; ++k) {
    m->name_offset[k] = at;
    std::memcpy(m->name_store.data() + at, st.name[k], st.name_length[k]);
    at += st.name_length[k];
    m->name_store[at++] = '\0';
  }
  st.name.release();
  st.name_length.release();

  m->objective = std::move(st.objective);
  m->lower = std::move(st.lower);
  m->upper = std::move(st.upper);

  std::size_t rows = st.row_names.size();
  m->row_names.reserve(rows);
  pages::advise_large(m->row_names.data(), rows * sizeof(std::string));
  pages::populate(m->row_names.data(), rows * sizeof(std::string));
  for (std::size_t r = 0; r < rows; ++r) {
    const RowName& name = st.row_names[r];
    if (name.text)
      m->row_names.emplace_back(name.text, name.value & 0xFF);
    else
      m->row_names.push_back("c" + std::to_string(name.value));
  }
  st.row_names.release();
  m->row_lower = std::move(st.row_lower);
  m->row_upper = std::move(st.row_upper);

  build_matrix(st, m);
  return true;
}

}  // namespace lp
