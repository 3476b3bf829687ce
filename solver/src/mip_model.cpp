/*
 * Turns an lp::Model into the column, row and set form that the engine loads. The model's own
 * columns and rows are copied first and keep their indices; semi-continuous columns, sets and
 * indicators are then expressed through appended binaries and rows. Coefficients gather as
 * triplets until the last step sorts them into a column-wise matrix. The big-M rows take their
 * coefficients from the working bounds, so semi-continuous columns have to be widened to include 0
 * before sets and indicators read them. The first failure leaves a sentence in the message and
 * ends the build.
 */
#include "mip_model.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace mip {

namespace {

using Terms = std::vector<std::pair<int, double>>;  // (column, coefficient)

// "column == value", a condition on a binary column.
struct Literal {
  int column;
  int value;
};

// The margin that stands for a strict inequality when the negation of a row
// cannot be rounded to whole numbers (see add_negation).
constexpr double kStrictMargin = 1e-6;

// A bound at or beyond lp::kInfinity in either direction counts as missing.
bool finite(double bound) { return std::fabs(bound) < lp::kInfinity; }

double clamp_bound(double bound) {
  return std::max(-lp::kInfinity, std::min(lp::kInfinity, bound));
}

std::string quoted(const std::string& name) { return "'" + name + "'"; }

// Holds references to the caller's model, output and message, so it must not outlive them. The
// objective, bounds and integer flags in m_ are parallel by column, and the three t_ vectors are
// parallel by entry; growing one without the others shifts the rest.
class Builder {
 public:
  Builder(const lp::Model& model, EngineModel* out, std::string* message)
      : model_(model), m_(*out), message_(*message) {}

  bool run();

 private:
  // Appended columns cost nothing, so the objective keeps its meaning however many switches are
  // added.
  int add_column(double lower, double upper, bool integer) {
    m_.objective.push_back(0.0);
    m_.lower.push_back(lower);
    m_.upper.push_back(upper);
    m_.integer.push_back(integer);
    return m_.num_columns() - 1;
  }
  int add_binary() { return add_column(0.0, 1.0, true); }

  // Takes the row's index before its bounds are pushed. A column may occur more than once in
  // terms, since finish() sums the entries.
  void add_row(double lower, double upper, const Terms& terms) {
    int row = m_.num_rows();
    m_.row_lower.push_back(lower);
    m_.row_upper.push_back(upper);
    for (const auto& [column, coefficient] : terms) {
      t_row_.push_back(row);
      t_col_.push_back(column);
      t_val_.push_back(coefficient);
    }
  }

  bool fail(std::string text) {
    message_ = std::move(text);
    return false;
  }
  std::string column_name(int j) const { return quoted(model_.column_name(j)); }
  bool valid_column(int j) const { return j >= 0 && j < model_.num_columns(); }

  bool check_shape();
  void add_model_rows();
  bool add_row_list(const lp::RowList& rows, const char* what);
  bool add_semicontinuous(int j);
  bool add_sos(const lp::SosSet& set);
  void add_sos1(const std::vector<int>& members);
  void add_sos2(const std::vector<int>& members);
  void link_to(int column, const Terms& switches);
  bool add_indicator(const lp::Indicator& ind);
  bool add_implication(const std::vector<Literal>& when, const Terms& terms, char sense,
                       double rhs, const std::string& name);
  bool add_negation(const Literal& when, const Terms& terms, char sense, double rhs,
                    const std::string& name);
  void finish();

  const lp::Model& model_;
  EngineModel& m_;
  std::string& message_;
  std::vector<int> t_row_, t_col_;  // added and model rows as triplets
  std::vector<double> t_val_;
};

// The tests are ordered so that col_start is known to be non-empty before front() reads it. A
// start of 0, offsets that never fall and a back() equal to the entry count together keep the
// index k in add_model_rows() within range.
bool Builder::check_shape() {
  const int n = model_.num_columns();
  const auto un = static_cast<std::size_t>(n);
  bool ok = model_.objective.size() == un && model_.lower.size() == un &&
            model_.upper.size() == un && model_.type.size() == un &&
            model_.col_start.size() == un + 1 && model_.col_start.front() == 0 &&
            model_.row_lower.size() == model_.row_names.size() &&
            model_.row_upper.size() == model_.row_names.size() &&
            model_.row_index.size() == model_.value.size() &&
            static_cast<std::size_t>(model_.col_start.back()) == model_.row_index.size();
  for (int j = 0; ok && j < n; ++j) {
    ok = model_.col_start[j] <= model_.col_start[j + 1] &&
         model_.name_offset[j] < model_.name_store.size();
  }
  for (int r : model_.row_index) ok = ok && r >= 0 && r < model_.num_rows();
  return ok || fail("The model handed to the engine is inconsistent.");
}

// Has to run before the first add_row(): the model's rows then keep their numbers, and row_index
// can be copied without a shift.
void Builder::add_model_rows() {
  for (int r = 0; r < model_.num_rows(); ++r) {
    m_.row_lower.push_back(model_.row_lower[r]);
    m_.row_upper.push_back(model_.row_upper[r]);
  }
  for (int j = 0; j < model_.num_columns(); ++j) {
    for (int k = model_.col_start[j]; k < model_.col_start[j + 1]; ++k) {
      t_row_.push_back(model_.row_index[k]);
      t_col_.push_back(j);
      t_val_.push_back(model_.value[k]);
    }
  }
}

// Lazy constraints and user cuts become ordinary rows, present from the start of the search.
// `what` is the singular noun for messages; the shape message adds the plural s itself.
bool Builder::add_row_list(const lp::RowList& rows, const char* what) {
  const auto count = static_cast<std::size_t>(rows.size());
  bool ok = rows.lower.size() == count && rows.upper.size() == count &&
            rows.start.size() == count + 1 && rows.start.front() == 0 &&
            rows.index.size() == rows.value.size() &&
            static_cast<std::size_t>(rows.start.back()) == rows.index.size();
  for (std::size_t i = 0; ok && i < count; ++i) ok = rows.start[i] <= rows.start[i + 1];
  if (!ok) return fail(std::string("The ") + what + "s handed to the engine are inconsistent.");
  for (int i = 0; i < rows.size(); ++i) {
    Terms terms;
    for (int k = rows.start[i]; k < rows.start[i + 1]; ++k) {
      if (!valid_column(rows.index[k]))
        return fail(std::string("The ") + what + " " + quoted(rows.names[i]) +
                    " refers to a column that does not exist.");
      terms.emplace_back(rows.index[k], rows.value[k]);
    }
    add_row(rows.lower[i], rows.upper[i], terms);
  }
  return true;
}

// x = 0 or lo <= x <= hi becomes lo*z <= x <= hi*z with a binary z, x's
// bounds widened to take in 0.
bool Builder::add_semicontinuous(int j) {
  const double lo = m_.lower[j], hi = m_.upper[j];
  if (lo <= 0.0 && hi >= 0.0) return true;  // 0 lies in [lo, hi]: nothing to add
  const char* kind = model_.type[j] == lp::ColumnType::SemiInteger ? "Semi-integer" : "Semi-continuous";
  // Reached only when 0 lies outside the bounds: a missing upper bound fails for lo = 3, but has
  // already passed for lo = 0.
  if (!finite(hi))
    return fail(std::string(kind) + " column " + column_name(j) +
                " has no finite upper bound, which the engine needs to model it.");
  if (!finite(lo))
    return fail(std::string(kind) + " column " + column_name(j) +
                " has no finite lower bound, which the engine needs to model it.");
  int z = add_binary();
  // The rows below use the saved lo and hi, while later steps see the widened bounds. For bounds 2
  // and 10 the rows are x - 10z <= 0 and x - 2z >= 0, so z = 1 gives 2 <= x <= 10 and z = 0 forces
  // x to 0.
  m_.lower[j] = std::min(0.0, lo);
  m_.upper[j] = std::max(0.0, hi);
  add_row(-lp::kInfinity, 0.0, {{j, 1.0}, {z, -hi}});
  add_row(0.0, lp::kInfinity, {{j, 1.0}, {z, -lo}});
  return true;
}

// Lets `column` be non-zero only when one of the binaries in `switches` is 1
// (each listed with coefficient 1): lo*sum(s) <= x <= hi*sum(s). Needs x's
// finite bounds; a bound of the far sign of 0 needs no row.
void Builder::link_to(int column, const Terms& switches) {
  const double lo = m_.lower[column], hi = m_.upper[column];
  // Builds x - coefficient*sum(s). With bounds -2 and 5 and switches s and t, the rows are x - 5s
  // - 5t <= 0 and x + 2s + 2t >= 0, so x is 0 when both switches are 0.
  auto row = [&](double coefficient) {
    Terms terms{{column, 1.0}};
    for (const auto& [s, one] : switches) terms.emplace_back(s, -coefficient * one);
    return terms;
  };
  if (hi > 0.0) add_row(-lp::kInfinity, 0.0, row(hi));
  if (lo < 0.0) add_row(0.0, lp::kInfinity, row(lo));
}

void Builder::add_sos1(const std::vector<int>& members) {
  Terms choice;  // one binary per member, at most one of them 1
  for (int x : members) {
    if (m_.integer[x] && m_.lower[x] >= 0.0 && m_.upper[x] <= 1.0) {
      choice.emplace_back(x, 1.0);  // a binary member is its own switch
      continue;
    }
    int y = add_binary();
    link_to(x, {{y, 1.0}});
    choice.emplace_back(y, 1.0);
  }
  // For a binary member a and a member b with bounds 0 and 7, this gives a + y <= 1 beside b - 7y
  // <= 0, so a non-zero b forces a to 0.
  add_row(-lp::kInfinity, 1.0, choice);
}

// One binary per segment between neighbours, at most one segment chosen; a
// member may be non-zero only next to the chosen segment.
void Builder::add_sos2(const std::vector<int>& members) {
  // add_sos() passes on sets of three or more members, so there are at least two segments here.
  const int n = static_cast<int>(members.size());
  std::vector<int> segment(n - 1);
  Terms choice;
  for (int& s : segment) {
    s = add_binary();
    choice.emplace_back(s, 1.0);
  }
  add_row(-lp::kInfinity, 1.0, choice);
  // With members a, b, c and segments s0, s1, a is tied to s0, b to s0 + s1 and c to s1. Choosing
  // s1 keeps a at 0 while b and c may both be non-zero.
  for (int k = 0; k < n; ++k) {
    Terms switches;
    if (k > 0) switches.emplace_back(segment[k - 1], 1.0);
    if (k < n - 1) switches.emplace_back(segment[k], 1.0);
    link_to(members[k], switches);
  }
}

bool Builder::add_sos(const lp::SosSet& set) {
  const std::size_t n = set.members.size();
  if ((set.type != 1 && set.type != 2) || set.weights.size() != n)
    return fail("Special ordered set " + quoted(set.name) + " is malformed.");
  // Sorts positions rather than members, so that members and weights are reordered together. Equal
  // weights keep their listed order, and for type 2 this order decides which members are
  // neighbours.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return set.weights[a] < set.weights[b]; });
  EngineSos sorted;
  sorted.type = set.type;
  bool bounded = true;
  for (std::size_t k : order) {
    int x = set.members[k];
    if (!valid_column(x))
      return fail("Special ordered set " + quoted(set.name) + " refers to a column that does not exist.");
    bounded = bounded && finite(m_.lower[x]) && finite(m_.upper[x]);
    sorted.members.push_back(x);
    sorted.weights.push_back(set.weights[k]);
  }
  // Comes after the loop, so that a small set naming a column that does not exist is still
  // reported.
  if (static_cast<int>(n) <= set.type) return true;  // no member can be too many
  // A single member without finite bounds sends the whole set this way, because link_to() uses the
  // bounds as coefficients.
  if (!bounded) {
    m_.sos.push_back(std::move(sorted));  // left to the engine's own branching
  } else if (set.type == 1) {
    add_sos1(sorted.members);
  } else {
    add_sos2(sorted.members);
  }
  return true;
}

// Adds rows that make `terms sense rhs` hold whenever every literal holds:
// a big-M for each side, taken from the columns' bounds.
bool Builder::add_implication(const std::vector<Literal>& when, const Terms& terms, char sense,
                              double rhs, const std::string& name) {
  // An equation is its two inequalities, each with a big-M of its own.
  if (sense == 'E')
    return add_implication(when, terms, 'L', rhs, name) && add_implication(when, terms, 'G', rhs, name);
  const bool upper_side = sense == 'L';  // bound the activity from above
  double extreme = 0.0;                  // the activity's largest (L) or least (G) value
  for (const auto& [x, a] : terms) {
    // Picks the bound that pushes the activity furthest towards breaking the row. For 3x - 2y <= 4
    // with x up to 5 and y from 1, that is 15 - 2 = 13.
    double bound = (a > 0) == upper_side ? m_.upper[x] : m_.lower[x];
    if (!finite(bound))
      return fail("Indicator constraint " + quoted(name) + " needs a finite " +
                  (bound > 0 ? "upper" : "lower") + " bound on column " + column_name(x) +
                  " for the engine to model it.");
    extreme += a * bound;
  }
  // The most by which the row can be broken: 13 - 4 = 9 in that example. Without terms the
  // activity is 0, so 0 <= -2 gives 2, and the row built below then forbids the condition itself.
  const double big_m = upper_side ? extreme - rhs : rhs - extreme;
  // The tolerance grows with rhs, so that rounding in the sum does not produce a row with a tiny
  // big-M.
  if (big_m <= 1e-9 * std::max(1.0, std::fabs(rhs))) return true;  // holds anyway
  Terms row = terms;
  int positive = 0;
  // The row is relaxed by big_m for each literal that fails, so one failure is enough to switch it
  // off. A literal with value 1 also leaves a constant, which `positive` counts for the right-hand
  // side. With b == 1 the example becomes 3x - 2y + 9b <= 13: at most 4 when b is 1, at most 13
  // when b is 0.
  for (const Literal& lit : when) {
    // (1 - lit) is 1 - y for "y == 1" and y for "y == 0".
    double coefficient = lit.value == 1 ? big_m : -big_m;
    row.emplace_back(lit.column, upper_side ? coefficient : -coefficient);
    positive += lit.value == 1;
  }
  if (upper_side)
    add_row(-lp::kInfinity, rhs + big_m * positive, row);
  else
    add_row(rhs - big_m * positive, lp::kInfinity, row);
  return true;
}

// Adds rows that make `terms sense rhs` fail whenever `when` holds. A strict
// inequality becomes a step of 1 when the activity can only take whole
// numbers, else a small margin.
bool Builder::add_negation(const Literal& when, const Terms& terms, char sense, double rhs,
                           const std::string& name) {
  // x + y <= 3 over integer columns is broken from x + y >= 4 on. With a continuous column, or a
  // fraction in a coefficient or in rhs, the limit is rhs + 0.000001 instead.
  bool whole = std::floor(rhs) == rhs;
  for (const auto& [x, a] : terms) whole = whole && m_.integer[x] && std::floor(a) == a;
  const double step = whole ? 1.0 : kStrictMargin;
  if (sense == 'L') return add_implication({when}, terms, 'G', rhs + step, name);
  if (sense == 'G') return add_implication({when}, terms, 'L', rhs - step, name);
  // For x = 3 over an integer column, side = 1 asks for x >= 4 and side = 0 for x <= 2, so one of
  // them applies while `when` holds. When it fails, both rows are relaxed.
  int side = add_binary();  // which side of the equation is broken
  return add_implication({when, {side, 1}}, terms, 'G', rhs + step, name) &&
         add_implication({when, {side, 0}}, terms, 'L', rhs - step, name);
}

bool Builder::add_indicator(const lp::Indicator& ind) {
  const int y = ind.column;
  if (!valid_column(y) || ind.index.size() != ind.value.size() ||
      (ind.sense != 'L' && ind.sense != 'G' && ind.sense != 'E') ||
      (ind.active_value != 0 && ind.active_value != 1))
    return fail("Indicator constraint " + quoted(ind.name) + " is malformed.");
  // Tests the working column, not its declared type, so an integer column with bounds inside 0 and
  // 1 is accepted too.
  if (!m_.integer[y] || m_.lower[y] < 0.0 || m_.upper[y] > 1.0)
    return fail("Indicator constraint " + quoted(ind.name) + " has column " + column_name(y) +
                " as its condition, which is not binary.");
  Terms terms;
  for (std::size_t k = 0; k < ind.index.size(); ++k) {
    if (!valid_column(ind.index[k]))
      return fail("Indicator constraint " + quoted(ind.name) + " refers to a column that does not exist.");
    terms.emplace_back(ind.index[k], ind.value[k]);
  }
  // "The row implies the condition" is modelled by its contrapositive: while the column has its
  // inactive value, the row must be broken. A kind that is neither Implies nor ImpliedBy gets both
  // directions.
  const Literal active{y, ind.active_value}, inactive{y, 1 - ind.active_value};
  if (ind.kind != lp::IndicatorKind::ImpliedBy &&
      !add_implication({active}, terms, ind.sense, ind.rhs, ind.name))
    return false;
  if (ind.kind != lp::IndicatorKind::Implies &&
      !add_negation(inactive, terms, ind.sense, ind.rhs, ind.name))
    return false;
  return true;
}

// Column-wise matrix from the triplets, entries of one row and column summed
// (a column may appear in a row it also switches), zeros left out.
void Builder::finish() {
  const int n = m_.num_columns();
  // Counting sort by column: counts go one place to the right, so the running sum turns them into
  // start offsets. Entries in columns 0, 2, 0 of three give 0, 2, 2, 3.
  std::vector<int> count(n + 1, 0);
  for (int c : t_col_) ++count[c + 1];
  std::partial_sum(count.begin(), count.end(), count.begin());
  std::vector<std::pair<int, double>> entries(t_col_.size());
  // A moving write position per column; count itself stays intact, as the loop below needs it for
  // the column limits.
  std::vector<int> next(count.begin(), count.end() - 1);
  for (std::size_t k = 0; k < t_col_.size(); ++k) entries[next[t_col_[k]]++] = {t_row_[k], t_val_[k]};
  m_.col_start.assign(1, 0);
  m_.row_index.clear();
  m_.value.clear();
  for (int j = 0; j < n; ++j) {
    auto first = entries.begin() + count[j], last = entries.begin() + count[j + 1];
    // Brings entries of the same row together, which the summing loop relies on.
    std::sort(first, last, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = first; it != last;) {
      int row = it->first;
      double sum = 0.0;
      for (; it != last && it->first == row; ++it) sum += it->second;
      // Entries that cancel exactly, such as 3 and -3, leave nothing in the matrix.
      if (sum != 0.0) {
        m_.row_index.push_back(row);
        m_.value.push_back(sum);
      }
    }
    // Pushed for empty columns as well, so col_start ends with n + 1 offsets.
    m_.col_start.push_back(static_cast<int>(m_.row_index.size()));
  }
}

bool Builder::run() {
  if (!check_shape()) return false;
  const int n = model_.num_columns();
  // Follows the shape check, so an inconsistent model leaves the caller's output untouched.
  m_ = EngineModel();
  m_.model_columns = n;
  m_.maximize = model_.sense == lp::ObjectiveSense::Maximize;
  m_.offset = model_.objective_offset;
  for (int j = 0; j < n; ++j) {
    lp::ColumnType t = model_.type[j];
    m_.objective.push_back(model_.objective[j]);
    m_.lower.push_back(clamp_bound(model_.lower[j]));
    m_.upper.push_back(clamp_bound(model_.upper[j]));
    // Binary columns only become integer here; their bounds stay as the model gives them.
    m_.integer.push_back(t == lp::ColumnType::Integer || t == lp::ColumnType::Binary ||
                         t == lp::ColumnType::SemiInteger);
  }
  add_model_rows();
  // n stays at the model's column count, so the binaries appended during this loop are not
  // visited.
  for (int j = 0; j < n; ++j) {
    lp::ColumnType t = model_.type[j];
    if ((t == lp::ColumnType::SemiContinuous || t == lp::ColumnType::SemiInteger) &&
        !add_semicontinuous(j))
      return false;
  }
  if (!add_row_list(model_.lazy, "lazy constraint") || !add_row_list(model_.cuts, "user cut"))
    return false;
  for (const lp::SosSet& set : model_.sos)
    if (!add_sos(set)) return false;
  for (const lp::Indicator& ind : model_.indicators)
    if (!add_indicator(ind)) return false;
  finish();
  return true;
}

}  // namespace

// On false, *message holds the reason and *out may be partly filled.
bool reformulate(const lp::Model& model, EngineModel* out, std::string* message) {
  return Builder(model, out, message).run();
}

}  // namespace mip
