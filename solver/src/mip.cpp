// The one file that talks to the CBC engine. The search runs in a child
// process (child_run.h) on the reformulated model (mip_model.h); here is only
// what needs the engine's own headers.
#include "mip.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <CbcModel.hpp>
#include <CbcOrClpParam.hpp>
#include <CbcSOS.hpp>
#include <CbcSolver.hpp>
#include <CoinError.hpp>
#include <CoinMessageHandler.hpp>
#include <OsiClpSolverInterface.hpp>

#include "child_run.h"
#include "mip_model.h"

namespace mip {

namespace {

// Starts a line that the child's handler tagged as a warning; the parent
// strips it. A control byte, so no engine text begins with it.
constexpr char kWarningTag = '\x01';

// What the child hands back; the incumbent's values follow it in the
// shared memory.
struct SharedHead {
  int done;  // 0 when the child never got to write its outcome
  int result;
  int has_incumbent;
  double objective;
  char message[256];
};

// Writes each engine message as lines on the child's stdout, so they share
// one stream (and one order) with what the engine prints by itself.
class LineHandler : public CoinMessageHandler {
 public:
  int print() override {
    char severity = currentMessage().severity();
    bool warning = severity == 'W' || severity == 'E' || severity == 'S';
    // The engine turns the prefixes off in the handlers it is given; put
    // them back as its own command line shows them (its general messages,
    // Clp's number 1000, go without).
    char prefix[32] = "";
    const int number = currentMessage().externalNumber();
    if (!this->prefix() && !(number == 1000 && currentSource() == "Clp"))
      std::snprintf(prefix, sizeof prefix, "%.8s%04d%c ", currentSource().c_str(), number, severity);
    const char* text = messageBuffer();
    for (;;) {
      const char* end = std::strchr(text, '\n');
      std::size_t length = end ? static_cast<std::size_t>(end - text) : std::strlen(text);
      if (warning) std::fputc(kWarningTag, stdout);
      std::fputs(prefix, stdout);
      prefix[0] = '\0';
      std::fwrite(text, 1, length, stdout);
      std::fputc('\n', stdout);
      if (!end) break;
      text = end + 1;
    }
    return 0;
  }
  CoinMessageHandler* clone() const override { return new LineHandler(*this); }
};

bool g_abort_in_search = false;  // the child's copy of Limits::test_abort_in_child

// whereFrom 3: preprocessing is done and the branch-and-cut is starting.
int search_callback(CbcModel*, int where_from) {
  if (g_abort_in_search && where_from == 3) std::abort();
  return 0;
}

std::vector<double> engine_bounds(const std::vector<double>& bounds, double infinity) {
  std::vector<double> out(bounds);
  for (double& b : out) {
    if (b >= lp::kInfinity) b = infinity;
    if (b <= -lp::kInfinity) b = -infinity;
  }
  return out;
}

void set_message(SharedHead* head, const std::string& text) {
  std::snprintf(head->message, sizeof head->message, "%s", text.c_str());
}

// Result of a finished search, mapped in one place.
Result classify(const CbcModel& model) {
  if (model.isProvenOptimal() && model.bestSolution()) return Result::Optimal;
  if (model.isContinuousUnbounded()) return Result::Unbounded;
  if (model.isProvenInfeasible()) return Result::Infeasible;
  if (model.status() == 1)
    return model.bestSolution() ? Result::LimitWithSolution : Result::LimitNoSolution;
  return Result::Failed;
}

void run_search(const EngineModel& em, const Limits& limits, bool logging, SharedHead* head,
                double* x) {
  OsiClpSolverInterface solver;
  const double inf = solver.getInfinity();
  std::vector<double> lower = engine_bounds(em.lower, inf), upper = engine_bounds(em.upper, inf);
  std::vector<double> row_lower = engine_bounds(em.row_lower, inf);
  std::vector<double> row_upper = engine_bounds(em.row_upper, inf);
  solver.loadProblem(em.num_columns(), em.num_rows(), em.col_start.data(), em.row_index.data(),
                     em.value.data(), lower.data(), upper.data(), em.objective.data(),
                     row_lower.data(), row_upper.data());
  for (int j = 0; j < em.num_columns(); ++j)
    if (em.integer[j]) solver.setInteger(j);
  solver.setObjSense(em.maximize ? -1.0 : 1.0);
  solver.setDblParam(OsiObjOffset, -em.offset);  // Clp subtracts its offset

  CbcModel model(solver);
  // Two handlers: heuristics silence the solver's handler now and then, which
  // would silence the model's log too if they shared one.
  LineHandler model_handler, solver_handler;
  model.passInMessageHandler(&model_handler);
  model.solver()->passInMessageHandler(&solver_handler);
  if (!em.sos.empty()) {
    std::vector<CbcObject*> objects;
    for (std::size_t k = 0; k < em.sos.size(); ++k) {
      const EngineSos& set = em.sos[k];
      objects.push_back(new CbcSOS(&model, static_cast<int>(set.members.size()), set.members.data(),
                                   set.weights.data(), static_cast<int>(k), set.type));
    }
    model.addObjects(static_cast<int>(objects.size()), objects.data());
    for (CbcObject* object : objects) delete object;
  }

  CbcSolverUsefulData data;
  data.noPrinting_ = !logging;
  data.useSignalHandler_ = false;
  CbcMain0(model, data);
  // CbcMain0 resets the log levels.
  const int level = logging ? 1 : 0;
  model.setLogLevel(level);
  model.solver()->messageHandler()->setLogLevel(level);
  setCbcOrClpPrinting(false);

  // "-log" must come first; without "-quit" the engine goes on to read
  // standard input.
  std::vector<std::string> args{"simple-mip", "-log", std::to_string(level)};
  // With sets the engine's defaults crash: its pseudo-cost trust, and its
  // preprocessing once no row is left (an assertion in the set bookkeeping).
  if (!em.sos.empty()) args.insert(args.end(), {"-trust", "0", "-preprocess", "off"});
  if (limits.max_nodes >= 0) args.insert(args.end(), {"-maxNodes", std::to_string(limits.max_nodes)});
  if (limits.max_seconds >= 0) args.insert(args.end(), {"-seconds", std::to_string(limits.max_seconds)});
  args.insert(args.end(), {"-solve", "-quit"});
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  g_abort_in_search = limits.test_abort_in_child;
  CbcMain1(static_cast<int>(argv.size()), argv.data(), model, search_callback, data);

  Result result = classify(model);
  const double* best = model.bestSolution();
  if (result == Result::Failed) {
    set_message(head, "The engine ended with status " + std::to_string(model.status()) +
                          " (secondary status " + std::to_string(model.secondaryStatus()) + ").");
  } else if (best && model.getNumCols() < em.model_columns) {
    result = Result::Failed;
    set_message(head, "The engine returned fewer columns than the model has.");
  } else if (best) {
    // The objective is taken from the values, in the model's sense: the
    // added binaries cost nothing.
    double objective = em.offset;
    for (int j = 0; j < em.model_columns; ++j) {
      x[j] = best[j];
      objective += em.objective[j] * best[j];
    }
    head->has_incumbent = 1;
    head->objective = objective;
  }
  head->result = static_cast<int>(result);
  head->done = 1;
}

}  // namespace

Outcome solve(const lp::Model& model, const Limits& limits, const LineSink& sink) {
  Outcome outcome;
  EngineModel em;
  if (!reformulate(model, &em, &outcome.message)) {
    outcome.result = Result::Unsupported;
    return outcome;
  }
  const std::size_t bytes = sizeof(SharedHead) + sizeof(double) * em.model_columns;
  std::vector<unsigned char> shared(bytes, 0);
  auto work = [&](void* memory) {
    auto* head = static_cast<SharedHead*>(memory);
    auto* x = reinterpret_cast<double*>(static_cast<unsigned char*>(memory) + sizeof(SharedHead));
    try {
      run_search(em, limits, static_cast<bool>(sink), head, x);
    } catch (const CoinError& e) {
      head->result = static_cast<int>(Result::Failed);
      set_message(head, "The engine reported an error: " + e.message() + ".");
      head->done = 1;
    }
  };
  std::function<void(std::string_view)> on_line;
  if (sink) {
    on_line = [&](std::string_view line) {
      if (!line.empty() && line.front() == kWarningTag)
        sink(LineKind::Warning, line.substr(1));
      else
        sink(LineKind::Log, line);
    };
  }
  child::Report report = child::run(shared.data(), bytes, work, on_line);
  if (report.end != child::End::Finished) {
    outcome.result = Result::Failed;
    outcome.message = report.message;
    return outcome;
  }
  SharedHead head;
  std::memcpy(&head, shared.data(), sizeof head);
  if (!head.done) {
    outcome.result = Result::Failed;
    outcome.message = "The engine ended without a result.";
    return outcome;
  }
  head.message[sizeof head.message - 1] = '\0';
  outcome.result = static_cast<Result>(head.result);
  outcome.message = head.message;
  if (head.has_incumbent) {
    outcome.has_incumbent = true;
    outcome.objective = head.objective;
    outcome.x.resize(em.model_columns);
    if (em.model_columns > 0)
      std::memcpy(outcome.x.data(), shared.data() + sizeof(SharedHead), sizeof(double) * em.model_columns);
  }
  return outcome;
}

}  // namespace mip
