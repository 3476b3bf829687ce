// The plain model that the LP reader delivers and the problem object keeps.
// It owns everything by value, so a problem object can take it over with one
// move once a read has succeeded.
#ifndef SLV_LP_MODEL_H
#define SLV_LP_MODEL_H

#include <cstddef>
#include <string>
#include <vector>

namespace lp {

inline constexpr double kInfinity = 1e20;  // |bound| >= this is infinite

enum class ObjectiveSense { Minimize, Maximize };

enum class ColumnType : unsigned char {
  Continuous,
  Integer,
  Binary,
  SemiContinuous,  // 0 or lower..upper
  SemiInteger,     // 0 or an integer in lower..upper
};

// Linear constraints lower <= a.x <= upper stored row by row (lazy
// constraints and user cuts: few, and the engine adds them as rows).
struct RowList {
  std::vector<std::string> names;
  std::vector<double> lower, upper;  // +-kInfinity where a side is absent
  std::vector<int> start{0};         // size() + 1 entries into index/value
  std::vector<int> index;            // column numbers
  std::vector<double> value;
  int size() const { return static_cast<int>(names.size()); }
};

enum class IndicatorKind { Implies, Equivalent, ImpliedBy };  // ->  <->  <-

// if column == active_value then  sum value[k] x[index[k]]  sense  rhs
struct Indicator {
  std::string name;
  int column = -1;
  int active_value = 1;
  IndicatorKind kind = IndicatorKind::Implies;
  std::vector<int> index;
  std::vector<double> value;
  char sense = 'L';  // 'L' <=, 'G' >=, 'E' =
  double rhs = 0.0;
};

struct SosSet {
  std::string name;
  int type = 1;                 // 1 or 2
  std::vector<int> members;     // column numbers, in file order
  std::vector<double> weights;  // parallel to members, distinct
};

struct Model {
  ObjectiveSense sense = ObjectiveSense::Minimize;
  std::string objective_name = "obj";
  double objective_offset = 0.0;  // constant term of the objective

  // Columns, in order of first appearance in the file. The names stand back
  // to back in name_store, each followed by a zero byte, which is the layout
  // the column-name query hands out.
  std::vector<char> name_store;
  std::vector<std::size_t> name_offset;  // per column, into name_store
  std::vector<double> objective;         // per column
  std::vector<double> lower, upper;      // per column, +-kInfinity if unbounded
  std::vector<ColumnType> type;          // per column

  // Model rows (Subject To), in file order: row_lower <= a.x <= row_upper,
  // the matrix column-wise (col_start has num_columns() + 1 entries).
  std::vector<std::string> row_names;
  std::vector<double> row_lower, row_upper;
  std::vector<int> col_start{0};
  std::vector<int> row_index;
  std::vector<double> value;

  RowList lazy;  // Lazy Constraints
  RowList cuts;  // User Cuts
  std::vector<Indicator> indicators;
  std::vector<SosSet> sos;

  int num_columns() const { return static_cast<int>(name_offset.size()); }
  int num_rows() const { return static_cast<int>(row_names.size()); }
  const char* column_name(int j) const { return name_store.data() + name_offset[j]; }

  // A MIP has an integer, binary, semi-continuous or semi-integer column, or
  // an SOS, indicator, lazy constraint or user cut; else it is continuous.
  bool is_mip() const {
    for (ColumnType t : type)
      if (t != ColumnType::Continuous) return true;
    return !sos.empty() || !indicators.empty() || lazy.size() > 0 || cuts.size() > 0;
  }
};

}  // namespace lp

#endif
