// The optimizer adapter: runs the branch-and-cut engine on a model. The
// engine runs in a child process, so whatever it prints, asserts or crashes
// on stays contained; its log comes back line by line through a sink.
#ifndef SLV_MIP_H
#define SLV_MIP_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lp_model.h"

namespace mip {

enum class Result {
  Optimal,             // proven optimal integer solution
  Infeasible,          // proven integer infeasible
  Unbounded,           // relaxation unbounded
  LimitWithSolution,   // stopped at a limit, incumbent kept
  LimitNoSolution,     // stopped at a limit before any integer solution
  Unsupported,         // the model cannot be given to the engine (see message)
  Failed,              // the engine died or misbehaved (see message)
};

enum class LineKind { Log, Warning };

// Receives every line of the engine's output, without its line end. An
// empty function means nobody listens, and the engine runs quietly.
using LineSink = std::function<void(LineKind, std::string_view)>;

// Limits for internal callers (tests, fuzzing); the defaults are unlimited.
struct Limits {
  long max_nodes = -1;       // < 0: no limit
  double max_seconds = -1;   // < 0: no limit
  bool test_abort_in_child = false;  // tests only: the engine aborts in the search
};

struct Outcome {
  Result result = Result::Failed;
  bool has_incumbent = false;
  double objective = 0.0;    // in the model's sense, offset included
  std::vector<double> x;     // one value per model column when has_incumbent
  std::string message;       // for Unsupported and Failed: one plain sentence
};

Outcome solve(const lp::Model& model, const Limits& limits, const LineSink& sink);

}  // namespace mip

#endif
