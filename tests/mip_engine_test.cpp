// The optimizer adapter on small models built by hand, each with an optimum
// worked out by hand; the refusals, the limits, the crash path and the log.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "mip.h"
#include "test_model.h"

namespace {

using lp::ColumnType;
using lp::IndicatorKind;
using mip::Result;
using test_model::Builder;
using test_model::inf;

// A default-constructed sink, passed wherever a test judges only the outcome and has no use for
// the log lines.
const mip::LineSink kQuiet;

// Four binaries a..d worth 10, 13, 7, 8 and weighing 3, 4, 2, 3 in a
// knapsack of 7: {a, b} is best (23); the relaxation gives 23.5.
Builder knapsack() {
  // The relaxation fills by value per weight: c (3.5), a (3.33), then half of b, so 7 + 10 + 6.5 =
  // 23.5. Columns are numbered in the order they are added, and the lazy and cut cases rely on
  // that when they write 0 to 3 for a to d.
  Builder b;
  b.maximize();
  int a = b.col("a", 0, 1, ColumnType::Binary, 10);
  int bb = b.col("b", 0, 1, ColumnType::Binary, 13);
  int c = b.col("c", 0, 1, ColumnType::Binary, 7);
  int d = b.col("d", 0, 1, ColumnType::Binary, 8);
  b.row("cap", -inf, 7, {{a, 3}, {bb, 4}, {c, 2}, {d, 3}});
  return b;
}

// max 2x + 3y + 10 with x + y <= 4.5, x - y <= 1, x and y whole: y = 4, 22.
Builder maximum_with_constant() {
  // With whole x and y the sum row allows at most 4, so (0, 4) gives 12 + 10 = 22 and the
  // runner-up (1, 3) gives 21. An answer of 12 would mean the constant was lost.
  Builder b;
  b.maximize().offset(10);
  int x = b.col("x", 0, 10, ColumnType::Integer, 2);
  int y = b.col("y", 0, 10, ColumnType::Integer, 3);
  b.row("sum", -inf, 4.5, {{x, 1}, {y, 1}});
  b.row("gap", -inf, 1, {{x, 1}, {y, -1}});
  return b;
}

// Random binary programs from a fixed seed that the root node cannot settle:
// a market split (equations at half the row sums; no solution turns up
// early) and a multi-row knapsack (solutions at once, proof takes nodes).
Builder hard_binary_program(bool market_split) {
  unsigned seed = 12345;
  // Unsigned arithmetic wraps, so the sequence is the same on every run; the shift drops the low
  // bits, which repeat quickly in such a generator. The first step gives 54236 after the shift:
  // next(100) yields 36, next(90) yields 56.
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  Builder b;
  const int n = market_split ? 30 : 40, m = market_split ? 4 : 5;
  if (!market_split) b.maximize();
  // In the market split next is not called here, so its row coefficients start at the first draw;
  // the knapsack spends its first 40 draws on objective values from 10 to 99. Adding, removing or
  // reordering a draw changes both the model and how hard it is.
  for (int j = 0; j < n; ++j)
    b.col("x" + std::to_string(j), 0, 1, ColumnType::Binary, market_split ? 0 : 10 + next(90));
  for (int i = 0; i < m; ++i) {
    test_model::Terms terms;
    int sum = 0;
    for (int j = 0; j < n; ++j) {
      int a = next(100);
      terms.emplace_back(j, a);
      sum += a;
    }
    // The integer division keeps the right-hand side whole when the sum is odd. Coefficients are
    // never negative, so in the knapsack the all-zero point is always feasible, while the market
    // split has to hit each half exactly.
    b.row("r" + std::to_string(i), market_split ? sum / 2 : -inf, sum / 2, terms);
  }
  return b;
}

// min s + cost*y with s + y >= need, s of the given type in 2..8, y in 0..10.
Builder demand(ColumnType s_type, double cost, double need) {
  // With cost 2 and need 1.5, s = 2 costs 2 while s = 0 with y = 1.5 costs 3; a plain column from
  // 0 would give 1.5. With cost 3 and need 2.5, s = 3 costs 3, against 3.5 for s = 2 with y = 0.5;
  // without the whole-number rule 2.5 would win.
  Builder b;
  int s = b.col("s", 2, 8, s_type, 1);
  int y = b.col("y", 0, 10, ColumnType::Continuous, cost);
  b.row("demand", need, inf, {{s, 1}, {y, 1}});
  return b;
}

// min 9w - x, x in 0..10 of the given type, one indicator on w over x.
Builder one_indicator(ColumnType x_type, int active, IndicatorKind kind, char sense, double rhs) {
  // Setting w = 1 costs 9 and gains at most 10 from x, so it never gets below -1. The indicator
  // therefore decides the result by how far x can go while w = 0: up to 2 gives -2, up to 4 gives
  // -4.
  Builder b;
  int w = b.col("w", 0, 1, ColumnType::Binary, 9);
  int x = b.col("x", 0, 10, x_type, -1);
  b.indicator("ind", w, active, kind, {{x, 1}}, sense, rhs);
  return b;
}

// The model is a function, so each builder is made only when its case runs.
struct Case {
  const char* name;
  std::function<Builder()> model;
  Result result;
  double objective;       // checked when an incumbent is expected
  // In the order the columns were added. Left empty where several points share the optimum, since
  // the engine may then return any of them.
  std::vector<double> x;  // checked when not empty
};

std::vector<Case> cases() {
  return {
      {"knapsack", knapsack, Result::Optimal, 23, {1, 1, 0, 0}},
      {"maximum with a constant", maximum_with_constant, Result::Optimal, 22, {0, 4}},
      {"negative integer and free column: x = -5, y = max(2x + 3.5, -x - 10) = -5",
       [] {
         // At x = -5 the rows ask for y >= -6.5 and y >= -5, so the second one binds and the total
         // is -10. At x = -4 the first binds at -4.5 and the total is only -8.5.
         Builder b;
         int x = b.col("x", -5, -1, ColumnType::Integer, 1);
         int y = b.col("y", -inf, inf, ColumnType::Continuous, 1);
         b.row("r1", 3.5, inf, {{x, -2}, {y, 1}});
         b.row("r2", -10, inf, {{x, 1}, {y, 1}});
         return b;
       },
       Result::Optimal, -10, {-5, -5}},
      {"integer infeasible: two integers summing to 1.5",
       [] {
         // Fractions such as 0.75 + 0.75 satisfy the row, so only the integer requirement makes
         // this infeasible.
         Builder b;
         int x = b.col("x", 0, 5, ColumnType::Integer, 1);
         int y = b.col("y", 0, 5, ColumnType::Integer, 1);
         b.row("odd", 1.5, 1.5, {{x, 1}, {y, 1}});
         return b;
       },
       Result::Infeasible, 0, {}},
      {"unbounded",
       [] {
         // The row only keeps x within 2 of y, so both can grow together without end.
         Builder b;
         b.maximize();
         int x = b.col("x", 0, inf, ColumnType::Integer, 1);
         int y = b.col("y", 0, inf, ColumnType::Continuous, 1);
         b.row("r", -inf, 2, {{x, 1}, {y, -1}});
         return b;
       },
       Result::Unbounded, 0, {}},
      {"semi-continuous: s = 0 or 2..8 meets 1.5 cheaper than y",
       [] { return demand(ColumnType::SemiContinuous, 2, 1.5); }, Result::Optimal, 2, {2, 0}},
      {"semi-integer: s = 0 or 2..8 whole meets 2.5 with 3",
       [] { return demand(ColumnType::SemiInteger, 3, 2.5); }, Result::Optimal, 3, {3, 0}},
      {"semi-continuous from 0 with no upper bound is a plain column",
       [] {
         // From 0 upward there is no gap between zero and the lower bound, so the missing upper
         // bound does no harm; from 2 or 1 it is refused, as the refusal test checks. Both (3.5,
         // 0) and (2.5, 1) reach 3.5, hence no expected point.
         Builder b;
         b.maximize();
         int s = b.col("s", 0, inf, ColumnType::SemiContinuous, 1);
         int z = b.col("z", 0, 1, ColumnType::Binary, 1);
         b.row("cap", -inf, 3.5, {{s, 1}, {z, 1}});
         return b;
       },
       Result::Optimal, 3.5, {}},
      {"SOS1 with finite bounds: only x3 = 4",
       [] {
         // Without the set, x3 = 4 and x2 = 2 would give 16. The members are deliberately not
         // listed in the order of their numbers.
         Builder b;
         b.maximize();
         int x1 = b.col("x1", 0, 4, ColumnType::Continuous, 1);
         int x2 = b.col("x2", 0, 4, ColumnType::Continuous, 2);
         int x3 = b.col("x3", 0, 4, ColumnType::Continuous, 3);
         b.row("sum", -inf, 6, {{x1, 1}, {x2, 1}, {x3, 1}});
         b.sos("s1", 1, {{x3, 3}, {x1, 1}, {x2, 2}});
         return b;
       },
       Result::Optimal, 12, {0, 0, 4}},
      {"SOS2 with finite bounds: neighbours x2 = 2, x3 = 4, not x1 with x3",
       [] {
         // Without the set, x3 = 4 and x1 = 2 would give 16. Only neighbours may both be nonzero,
         // so x2 takes the remaining 2 for 12 + 2 = 14.
         Builder b;
         b.maximize();
         int x1 = b.col("x1", 0, 4, ColumnType::Continuous, 2);
         int x2 = b.col("x2", 0, 4, ColumnType::Continuous, 1);
         int x3 = b.col("x3", 0, 4, ColumnType::Continuous, 3);
         int x4 = b.col("x4", 0, 4, ColumnType::Integer, 0);
         b.row("sum", -inf, 6, {{x1, 1}, {x2, 1}, {x3, 1}, {x4, 1}});
         b.sos("s2", 2, {{x1, 1}, {x2, 2}, {x3, 3}, {x4, 4}});
         return b;
       },
       Result::Optimal, 14, {0, 2, 4, 0}},
      {"SOS1 with an unbounded member, beside an integer: x1 = 5 alone, y = 2",
       [] {
         // x1 is limited only through the sum row, not by a bound of its own. Alone it earns 10
         // against 9 for x2 = 3, and y adds 2 because 2.5 rounds down; without the set the total
         // would be 15.
         Builder b;
         b.maximize();
         int x1 = b.col("x1", 0, inf, ColumnType::Continuous, 2);
         int x2 = b.col("x2", 0, 3, ColumnType::Continuous, 3);
         int x3 = b.col("x3", 0, 3, ColumnType::Continuous, 1);
         int y = b.col("y", 0, 3, ColumnType::Integer, 1);
         b.row("sum", -inf, 5, {{x1, 1}, {x2, 1}, {x3, 1}});
         b.row("ycap", -inf, 2.5, {{y, 1}});
         b.sos("s1", 1, {{x1, 1}, {x2, 2}, {x3, 3}});
         return b;
       },
       Result::Optimal, 12, {5, 0, 0, 2}},
      // Found by fuzzing: the engine's preprocessing aborted on an SOS once
      // no row was left.
      {"SOS1 without rows beside an unused binary: x = y = 0",
       [] {
         // y and b cost nothing, so other values of them are optimal too; the expected zeros ask
         // for more than the objective does.
         Builder b;
         int x = b.col("x", 0, inf, ColumnType::Continuous, 1);
         int y = b.col("y", 0, inf, ColumnType::Continuous, 0);
         b.col("b", 0, 1, ColumnType::Binary, 0);
         b.sos("s1", 1, {{x, 1}, {y, 2}});
         return b;
       },
       Result::Optimal, 0, {0, 0, 0}},
      {"indicator w = 0 -> x <= 2 makes w = 1 too dear",
       [] { return one_indicator(ColumnType::Continuous, 0, IndicatorKind::Implies, 'L', 2); },
       Result::Optimal, -2, {0, 2}},
      {"indicator w = 1 <- x >= 5: x <= 4 keeps w = 0",
       [] { return one_indicator(ColumnType::Integer, 1, IndicatorKind::ImpliedBy, 'G', 5); },
       Result::Optimal, -4, {0, 4}},
      {"indicator w = 1 <-> x = 3 under x <= 3: w = 0 forbids x = 3",
       [] {
         // x = 3 would force w = 1 and give 3 - 5 = -2, so x = 2 with w = 0 wins. This needs the
         // reverse direction of the equivalence: w = 0 must exclude a value in the middle of the
         // range of x.
         Builder b;
         b.maximize();
         int w = b.col("w", 0, 1, ColumnType::Binary, -5);
         int x = b.col("x", 0, 10, ColumnType::Integer, 1);
         b.row("cap", -inf, 3, {{x, 1}});
         b.indicator("iff", w, 1, IndicatorKind::Equivalent, {{x, 1}}, 'E', 3);
         return b;
       },
       Result::Optimal, 2, {0, 2}},
      {"lazy constraint a + b <= 1 in the knapsack: {b, d}",
       [] {
         // This cuts off the best pair {a, b}. Of the pairs left, {b, d} is worth 21 and {b, c}
         // 20, so an ignored lazy row would show up as 23.
         Builder b = knapsack();
         b.lazy("ab", -inf, 1, {{0, 1}, {1, 1}});
         return b;
       },
       Result::Optimal, 21, {0, 1, 0, 1}},
      {"user cut: no three items fit",
       [] {
         // Even the lightest three, a, c and d, weigh 8. The cut follows from the knapsack row and
         // must leave the optimum as it was.
         Builder b = knapsack();
         b.cut("three", -inf, 2, {{0, 1}, {1, 1}, {2, 1}, {3, 1}});
         return b;
       },
       Result::Optimal, 23, {1, 1, 0, 0}},
      {"continuous columns with a lazy row",
       [] {
         // No column is integer here, so the lazy row must also hold in a purely continuous model:
         // ignoring it gives -6 instead of -4. Any split of 4 within the bounds is optimal, so no
         // point is expected.
         Builder b;
         int x = b.col("x", 0, 3, ColumnType::Continuous, -1);
         int y = b.col("y", 0, 3, ColumnType::Continuous, -1);
         b.lazy("l", -inf, 4, {{x, 1}, {y, 1}});
         return b;
       },
       Result::Optimal, -4, {}},
  };
}

TEST(MipEngine, SolvesSmallModelsToTheirHandComputedOptima) {
  for (const Case& c : cases()) {
    // Puts the case name into any failure message. A failing ASSERT leaves the whole test, so the
    // cases after it do not run.
    SCOPED_TRACE(c.name);
    lp::Model model = c.model().build();
    mip::Outcome out = mip::solve(model, {}, kQuiet);
    ASSERT_EQ(out.result, c.result) << out.message;
    bool incumbent = c.result == Result::Optimal;
    ASSERT_EQ(out.has_incumbent, incumbent);
    if (!incumbent) continue;
    EXPECT_NEAR(out.objective, c.objective, 1e-6);
    // The point must have one value for each column of the caller's model, no more and no fewer.
    ASSERT_EQ(out.x.size(), static_cast<std::size_t>(model.num_columns()));
    for (std::size_t j = 0; j < c.x.size(); ++j) EXPECT_NEAR(out.x[j], c.x[j], 1e-6) << "column " << j;
  }
}

TEST(MipEngine, RefusesWhatCannotBeReformulatedNamingIt) {
  struct Refusal {
    const char* name;
    std::function<Builder()> model;
    const char* named;  // the column or constraint the message names
  };
  const Refusal refusals[] = {
      {"semi-continuous from 2 without upper bound",
       [] {
         // Switching between 0 and a range takes a finite upper bound to multiply the switch by,
         // and s has none.
         Builder b;
         b.col("s", 2, inf, ColumnType::SemiContinuous, 1);
         return b;
       },
       "'s'"},
      {"semi-integer from 1 without upper bound",
       [] {
         // The plain column comes first, so the message has to pick out the right column and not
         // merely the first.
         Builder b;
         b.col("x", 0, 3, ColumnType::Integer, 1);
         b.col("t", 1, inf, ColumnType::SemiInteger, 1);
         return b;
       },
       "'t'"},
      {"indicator over a column without upper bound",
       [] {
         // While w = 0 the rule x <= 2 must be lifted, but x has no largest value, so no finite
         // constant could relax the row enough.
         Builder b;
         int w = b.col("w", 0, 1, ColumnType::Binary, 1);
         int x = b.col("x", 0, inf, ColumnType::Continuous, -1);
         b.indicator("link", w, 1, IndicatorKind::Implies, {{x, 1}}, 'L', 2);
         return b;
       },
       "'link'"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    mip::Outcome out = mip::solve(r.model().build(), {}, kQuiet);
    EXPECT_EQ(out.result, Result::Unsupported);
    EXPECT_FALSE(out.has_incumbent);
    EXPECT_NE(out.message.find(r.named), std::string::npos) << out.message;
    // A message is a single line that ends in a full stop.
    EXPECT_EQ(out.message.find('\n'), std::string::npos);
    EXPECT_EQ(out.message.back(), '.');
  }
}

TEST(MipEngine, NodeLimitStopsWithOrWithoutIncumbent) {
  mip::Limits one_node;
  one_node.max_nodes = 1;
  // The equations leave a single node without any solution, so the limit must be reported without
  // an incumbent.
  mip::Outcome none = mip::solve(hard_binary_program(true).build(), one_node, kQuiet);
  EXPECT_EQ(none.result, Result::LimitNoSolution) << none.message;
  EXPECT_FALSE(none.has_incumbent);

  // The model is kept in a variable because its objective is needed again below to check the
  // reported value.
  lp::Model knapsacks = hard_binary_program(false).build();
  mip::Outcome some = mip::solve(knapsacks, one_node, kQuiet);
  ASSERT_EQ(some.result, Result::LimitWithSolution) << some.message;
  ASSERT_TRUE(some.has_incumbent);
  ASSERT_EQ(some.x.size(), 40u);
  double objective = 0;  // the reported objective is the incumbent's
  // The model has no constant, so the plain sum of products is the full objective. A bound
  // reported in place of the incumbent's value would fail here.
  for (int j = 0; j < 40; ++j) objective += knapsacks.objective[j] * some.x[j];
  EXPECT_NEAR(some.objective, objective, 1e-6);
}

TEST(MipEngine, EngineAbortIsAFailureAndTheProcessGoesOn) {
  mip::Limits abort_in_search;
  abort_in_search.test_abort_in_child = true;
  std::vector<std::string> lines;
  mip::Outcome out = mip::solve(knapsack().build(), abort_in_search,
                                [&](mip::LineKind, std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(out.result, Result::Failed);
  EXPECT_FALSE(out.has_incumbent);
  // Signal 6 is SIGABRT on Linux, the signal raised by abort().
  EXPECT_NE(out.message.find("signal 6"), std::string::npos) << out.message;
  // What the engine printed before it died still arrived.
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("CBC"), std::string::npos) << lines.front();
  bool preprocessed = false;  // the abort comes after preprocessing
  for (const std::string& line : lines) preprocessed |= line.find("processed model") != std::string::npos;
  EXPECT_TRUE(preprocessed);

  // A normal solve in the same process must still work after the crash.
  EXPECT_EQ(mip::solve(knapsack().build(), {}, kQuiet).result, Result::Optimal);
}

TEST(MipEngine, LogLinesReachTheSinkOneByOne) {
  std::vector<std::string> lines;
  int warnings = 0;
  mip::Outcome out = mip::solve(maximum_with_constant().build(), {},
                                [&](mip::LineKind kind, std::string_view line) {
                                  warnings += kind == mip::LineKind::Warning;
                                  lines.emplace_back(line);
                                });
  ASSERT_EQ(out.result, Result::Optimal);
  // Compares whole lines, so the spacing in the expected text counts as well.
  auto has = [&](const std::string& text) {
    for (const std::string& line : lines)
      if (line == text) return true;
    return false;
  };
  EXPECT_TRUE(has("Result - Optimal solution found"));
  // The engine's own report is in the model's sense, constant included.
  EXPECT_TRUE(has("Objective value:                22.00000000"));
  EXPECT_EQ(warnings, 0);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find('\x01'), std::string::npos);
  }
}

// Runs f with fd 1 and 2 sent to files; returns what reached them.
std::string captured_output(const std::function<void()>& f) {
  // Empties the stdio buffers first, so that text printed earlier does not end up in the file.
  std::fflush(nullptr);
  // mkstemp writes the final name over the X characters, so this has to be a writable array.
  char path[] = "/tmp/mip_engine_quiet_XXXXXX";
  int file = mkstemp(path);
  EXPECT_GE(file, 0);
  int saved_out = dup(1), saved_err = dup(2);
  // Redirecting the descriptors, not the C++ streams, also catches output from C code and from
  // child processes that inherit them. Both share one file offset, so neither overwrites the
  // other.
  dup2(file, 1);
  dup2(file, 2);
  f();
  // Must come before the descriptors are restored, or text still buffered from f would go to the
  // real output and be missed.
  std::fflush(nullptr);
  dup2(saved_out, 1);
  dup2(saved_err, 2);
  close(saved_out);
  close(saved_err);
  close(file);
  // A fresh open reads from the start, whereas the offset of the first descriptor stands behind
  // the last byte written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  unlink(path);
  return text.str();
}

TEST(MipEngine, QuietRunWritesNothingToStandardOutputOrError) {
  mip::Limits abort_in_search;
  abort_in_search.test_abort_in_child = true;
  // Each starts at the opposite of the expected result, so a solve that did not run cannot pass.
  // They are checked after the capture, because a failure message printed inside it would go into
  // the file.
  Result solved = Result::Failed, crashed = Result::Optimal;
  std::string output = captured_output([&] {
    solved = mip::solve(knapsack().build(), {}, kQuiet).result;
    // The crash path must stay silent too: the failure is reported through the result alone.
    crashed = mip::solve(knapsack().build(), abort_in_search, kQuiet).result;
  });
  EXPECT_EQ(solved, Result::Optimal);
  EXPECT_EQ(crashed, Result::Failed);
  EXPECT_EQ(output, "");
}

}  // namespace
