// The reformulation alone: which binaries and rows each feature adds, and
// the big-M rows of an indicator.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mip_model.h"
#include "test_model.h"

namespace {

using lp::ColumnType;
using lp::IndicatorKind;
using test_model::Builder;
using test_model::inf;

// Row r of an engine model as (column, coefficient) pairs.
test_model::Terms row_terms(const mip::EngineModel& m, int r) {
  test_model::Terms terms;
  for (int j = 0; j < m.num_columns(); ++j)
    for (int k = m.col_start[j]; k < m.col_start[j + 1]; ++k)
      if (m.row_index[k] == r) terms.emplace_back(j, m.value[k]);
  return terms;
}

TEST(MipModel, EachFeatureAddsItsBinariesAndRows) {
  struct Case {
    const char* name;
    std::function<void(Builder&, int x, int y, int z)> add;  // x, y, z continuous in [0, 4]
    int added_columns, added_rows, engine_sets;
  };
  const Case cases[] = {
      {"semi-continuous 1..4: one binary, two rows",
       [](Builder& b, int, int, int) { b.col("s", 1, 4, ColumnType::SemiContinuous); }, 1, 2, 0},
      {"semi-continuous from 0 needs nothing",
       [](Builder& b, int, int, int) { b.col("s", 0, inf, ColumnType::SemiContinuous); }, 0, 0, 0},
      {"SOS1 of three: a binary and a row each, one choice row",
       [](Builder& b, int x, int y, int z) { b.sos("s", 1, {{x, 1}, {y, 2}, {z, 3}}); }, 3, 4, 0},
      {"SOS1 of binaries: only the choice row",
       [](Builder& b, int, int, int) {
         int p = b.col("p", 0, 1, ColumnType::Binary), q = b.col("q", 0, 1, ColumnType::Binary);
         b.sos("s", 1, {{p, 1}, {q, 2}});
       },
       0, 1, 0},
      {"SOS2 of three: two segments, a row each member, one choice row",
       [](Builder& b, int x, int y, int z) { b.sos("s", 2, {{x, 1}, {y, 2}, {z, 3}}); }, 2, 4, 0},
      {"SOS2 of two restricts nothing",
       [](Builder& b, int x, int y, int) { b.sos("s", 2, {{x, 1}, {y, 2}}); }, 0, 0, 0},
      {"SOS with an unbounded member stays a set",
       [](Builder& b, int x, int y, int) {
         int u = b.col("u", 0, inf);
         b.sos("s", 1, {{u, 2}, {x, 3}, {y, 1}});
       },
       0, 0, 1},
      {"indicator ->: one row", [](Builder& b, int x, int, int) {
         int w = b.col("w", 0, 1, ColumnType::Binary);
         b.indicator("i", w, 1, IndicatorKind::Implies, {{x, 1}}, 'L', 2);
       }, 0, 1, 0},
      {"indicator -> with a row that always holds adds nothing", [](Builder& b, int x, int, int) {
         int w = b.col("w", 0, 1, ColumnType::Binary);
         b.indicator("i", w, 1, IndicatorKind::Implies, {{x, 1}}, 'L', 9);
       }, 0, 0, 0},
      {"indicator <-> on an equation: two rows each way, one binary for the side",
       [](Builder& b, int x, int, int) {
         int w = b.col("w", 0, 1, ColumnType::Binary);
         b.indicator("i", w, 1, IndicatorKind::Equivalent, {{x, 1}}, 'E', 2);
       },
       1, 4, 0},
      {"lazy constraint and user cut: a row each", [](Builder& b, int x, int y, int) {
         b.lazy("l", -inf, 5, {{x, 1}, {y, 1}});
         b.cut("c", -inf, 6, {{x, 1}, {y, 1}});
       }, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Builder b;
    int x = b.col("x", 0, 4), y = b.col("y", 0, 4), z = b.col("z", 0, 4);
    b.row("r", -inf, 10, {{x, 1}, {y, 1}, {z, 1}});
    c.add(b, x, y, z);
    lp::Model model = b.build();
    mip::EngineModel m;
    std::string message;
    ASSERT_TRUE(mip::reformulate(model, &m, &message)) << message;
    EXPECT_EQ(m.model_columns, model.num_columns());
    EXPECT_EQ(m.num_columns() - model.num_columns(), c.added_columns);
    EXPECT_EQ(m.num_rows() - 1, c.added_rows);
    ASSERT_EQ(static_cast<int>(m.sos.size()), c.engine_sets);
    for (int j = model.num_columns(); j < m.num_columns(); ++j) {
      EXPECT_TRUE(m.integer[j]);
      EXPECT_EQ(m.lower[j], 0.0);
      EXPECT_EQ(m.upper[j], 1.0);
    }
  }
}

TEST(MipModel, EngineSetMembersAreInWeightOrder) {
  Builder b;
  int u = b.col("u", 0, inf), x = b.col("x", 0, 4), y = b.col("y", 0, 4);
  b.sos("s", 2, {{u, 2}, {x, 3}, {y, 1}});
  mip::EngineModel m;
  std::string message;
  ASSERT_TRUE(mip::reformulate(b.build(), &m, &message));
  ASSERT_EQ(m.sos.size(), 1u);
  EXPECT_EQ(m.sos[0].type, 2);
  EXPECT_EQ(m.sos[0].members, (std::vector<int>{y, u, x}));
  EXPECT_EQ(m.sos[0].weights, (std::vector<double>{1, 2, 3}));
}

TEST(MipModel, IndicatorBigMComesFromTheBoundsAndMergesItsOwnColumn) {
  // w = 0 -> x + w <= 2 with x in [0, 10]: max activity 11, M = 9, so
  // x + w - 9 w <= 2, the two w entries summed into one.
  Builder b;
  int w = b.col("w", 0, 1, ColumnType::Binary), x = b.col("x", 0, 10);
  b.indicator("i", w, 0, IndicatorKind::Implies, {{x, 1}, {w, 1}}, 'L', 2);
  mip::EngineModel m;
  std::string message;
  ASSERT_TRUE(mip::reformulate(b.build(), &m, &message));
  ASSERT_EQ(m.num_rows(), 1);
  EXPECT_EQ(row_terms(m, 0), (test_model::Terms{{w, -8}, {x, 1}}));
  EXPECT_EQ(m.row_upper[0], 2);
  EXPECT_LE(m.row_lower[0], -inf);
}

TEST(MipModel, SemiContinuousBoundsTakeInZero) {
  Builder b;
  int s = b.col("s", -6, -2, ColumnType::SemiInteger);
  mip::EngineModel m;
  std::string message;
  ASSERT_TRUE(mip::reformulate(b.build(), &m, &message));
  EXPECT_EQ(m.lower[s], -6);
  EXPECT_EQ(m.upper[s], 0);
  EXPECT_TRUE(m.integer[s]);
  ASSERT_EQ(m.num_columns(), 2);
  EXPECT_EQ(row_terms(m, 0), (test_model::Terms{{s, 1}, {1, 2}}));   // s <= -2 z
  EXPECT_EQ(row_terms(m, 1), (test_model::Terms{{s, 1}, {1, 6}}));   // s >= -6 z
}

TEST(MipModel, RefusalsNameWhatCannotBeModelled) {
  struct Refusal {
    const char* name;
    std::function<void(Builder&)> add;
    const char* message;
  };
  const Refusal refusals[] = {
      {"semi-continuous up to infinity",
       [](Builder& b) { b.col("s", 3, inf, ColumnType::SemiContinuous); },
       "Semi-continuous column 's' has no finite upper bound, which the engine needs to model it."},
      {"semi-integer from minus infinity below 0",
       [](Builder& b) { b.col("t", -inf, -1, ColumnType::SemiInteger); },
       "Semi-integer column 't' has no finite lower bound, which the engine needs to model it."},
      {"indicator >= over a free column",
       [](Builder& b) {
         int w = b.col("w", 0, 1, ColumnType::Binary), f = b.col("f", -inf, inf);
         b.indicator("ind", w, 1, IndicatorKind::Implies, {{f, 1}}, 'G', 0);
       },
       "Indicator constraint 'ind' needs a finite lower bound on column 'f' for the engine to model it."},
      {"indicator on a column that is not binary",
       [](Builder& b) {
         int v = b.col("v", 0, 1), x = b.col("x", 0, 1);
         b.indicator("ind", v, 1, IndicatorKind::Implies, {{x, 1}}, 'L', 0);
       },
       "Indicator constraint 'ind' has column 'v' as its condition, which is not binary."},
      {"lazy row with a column that does not exist",
       [](Builder& b) {
         b.col("x", 0, 1);
         b.lazy("l", -inf, 1, {{7, 1}});
       },
       "The lazy constraint 'l' refers to a column that does not exist."},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    Builder b;
    r.add(b);
    mip::EngineModel m;
    std::string message;
    EXPECT_FALSE(mip::reformulate(b.build(), &m, &message));
    EXPECT_EQ(message, r.message);
  }
}

}  // namespace
