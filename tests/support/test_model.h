// Builds small lp::Model values by hand for the library's tests:
//   test_model::Builder b;
//   int x = b.col("x", 0, 10, lp::ColumnType::Integer, 3.0);
//   b.row("c1", -inf, 4, {{x, 1}, {y, 2}});
//   lp::Model m = b.build();
#ifndef SLV_TEST_MODEL_H
#define SLV_TEST_MODEL_H

#include <string>
#include <utility>
#include <vector>

#include "lp_model.h"

namespace test_model {

inline constexpr double inf = lp::kInfinity;

using Terms = std::vector<std::pair<int, double>>;

// Collects a model piece by piece. Columns, lazy rows, cuts, indicators and sets go straight into
// m_, while ordinary rows wait in rows_ until build() turns them into column-wise storage. Terms
// name columns by the index that col() returned, so a column is added before the rows that use it.
class Builder {
 public:
  Builder& maximize() {
    m_.sense = lp::ObjectiveSense::Maximize;
    return *this;
  }
  Builder& offset(double c) {
    m_.objective_offset = c;
    return *this;
  }

  int col(const std::string& name, double lower, double upper,
          lp::ColumnType type = lp::ColumnType::Continuous, double objective = 0.0) {
    // The offset is taken before the name is appended: columns "x" and "yy" get offsets 0 and 2 in
    // a store holding both names, each ended by a null character.
    m_.name_offset.push_back(m_.name_store.size());
    m_.name_store.insert(m_.name_store.end(), name.begin(), name.end());
    m_.name_store.push_back('\0');
    m_.objective.push_back(objective);
    m_.lower.push_back(lower);
    m_.upper.push_back(upper);
    m_.type.push_back(type);
    return m_.num_columns() - 1;
  }

  void row(const std::string& name, double lower, double upper, const Terms& terms) {
    rows_.push_back({name, lower, upper, terms});
  }
  void lazy(const std::string& name, double lower, double upper, const Terms& terms) {
    add_to(m_.lazy, name, lower, upper, terms);
  }
  void cut(const std::string& name, double lower, double upper, const Terms& terms) {
    add_to(m_.cuts, name, lower, upper, terms);
  }

  void indicator(const std::string& name, int column, int active, lp::IndicatorKind kind,
                 const Terms& terms, char sense, double rhs) {
    lp::Indicator ind;
    ind.name = name;
    ind.column = column;
    ind.active_value = active;
    ind.kind = kind;
    // Splits the pairs into two parallel arrays; entry k of index belongs to entry k of value.
    for (const auto& [j, a] : terms) {
      ind.index.push_back(j);
      ind.value.push_back(a);
    }
    ind.sense = sense;
    ind.rhs = rhs;
    m_.indicators.push_back(ind);
  }

  void sos(const std::string& name, int type, const Terms& members_and_weights) {
    lp::SosSet set;
    set.name = name;
    set.type = type;
    for (const auto& [j, w] : members_and_weights) {
      set.members.push_back(j);
      set.weights.push_back(w);
    }
    m_.sos.push_back(set);
  }

  // The model with its rows stored column-wise.
  lp::Model build() const {
    // Works on a copy, so the builder stays unchanged and can be extended and built again.
    lp::Model m = m_;
    const int n = m.num_columns();
    std::vector<std::vector<std::pair<int, double>>> columns(n);
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      m.row_names.push_back(rows_[r].name);
      m.row_lower.push_back(rows_[r].lower);
      m.row_upper.push_back(rows_[r].upper);
      // j must be an index below n. Rows are visited in order, so row indices ascend within each
      // column; a column named twice in a row yields two entries.
      for (const auto& [j, a] : rows_[r].terms) columns[j].emplace_back(static_cast<int>(r), a);
    }
    // Column j owns the entries from col_start[j] up to col_start[j + 1], so there is one more
    // start than columns. Rows {x: 1, y: 2} and {y: 3} give col_start 0, 1, 3, row_index 0, 0, 1
    // and value 1, 2, 3.
    m.col_start.assign(1, 0);
    for (const auto& column : columns) {
      for (const auto& [r, a] : column) {
        m.row_index.push_back(r);
        m.value.push_back(a);
      }
      m.col_start.push_back(static_cast<int>(m.row_index.size()));
    }
    return m;
  }

 private:
  struct Row {
    std::string name;
    double lower, upper;
    Terms terms;
  };

  static void add_to(lp::RowList& list, const std::string& name, double lower, double upper,
                     const Terms& terms) {
    list.names.push_back(name);
    list.lower.push_back(lower);
    list.upper.push_back(upper);
    for (const auto& [j, a] : terms) {
      list.index.push_back(j);
      list.value.push_back(a);
    }
    // Records where this row's terms end, which is also where the next row's begin.
    list.start.push_back(static_cast<int>(list.index.size()));
  }

  lp::Model m_;
  std::vector<Row> rows_;
};

}  // namespace test_model

#endif
