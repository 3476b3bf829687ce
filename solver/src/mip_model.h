// The model as the engine takes it: only columns (continuous or integer),
// bounds and linear rows, plus the special ordered sets that are left to the
// engine's own branching. Semi-continuous columns, special ordered sets with
// finite member bounds and indicator constraints become binaries and rows
// here; lazy constraints and user cuts become ordinary rows. No engine
// header is needed, so the reformulation can be tested alone.
#ifndef SLV_MIP_MODEL_H
#define SLV_MIP_MODEL_H

#include <string>
#include <vector>

#include "lp_model.h"

namespace mip {

struct EngineSos {
  int type = 1;
  std::vector<int> members;     // engine columns, in increasing weight
  std::vector<double> weights;  // increasing
};

struct EngineModel {
  int model_columns = 0;  // the first model_columns columns are the model's own
  bool maximize = false;
  double offset = 0.0;
  // Per column; |bound| >= lp::kInfinity is infinite.
  std::vector<double> objective, lower, upper;
  std::vector<char> integer;
  // Rows lower <= a.x <= upper, the matrix column-wise.
  std::vector<double> row_lower, row_upper;
  std::vector<int> col_start{0};
  std::vector<int> row_index;
  std::vector<double> value;
  std::vector<EngineSos> sos;  // sets with a member of infinite bound

  int num_columns() const { return static_cast<int>(objective.size()); }
  int num_rows() const { return static_cast<int>(row_lower.size()); }
};

// Turns a model into an engine model. On failure returns false and sets
// *message to one plain sentence naming the column or constraint that cannot
// be modelled; *out is then unspecified.
bool reformulate(const lp::Model& model, EngineModel* out, std::string* message);

}  // namespace mip

#endif
