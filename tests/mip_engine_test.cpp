#include <gtest/gtest.h>

#include <cstdio>

#include "mip.h"
#include "test_model.h"

using lp::ColumnType;
using test_model::Builder;
using test_model::inf;

TEST(Scratch, Log) {
  Builder b;
  int a = b.col("a", 0, 1, ColumnType::Binary, 10);
  int bb = b.col("b", 0, 1, ColumnType::Binary, 13);
  int c = b.col("c", 0, 1, ColumnType::Binary, 7);
  int d = b.col("d", 0, 1, ColumnType::Binary, 8);
  b.maximize();
  b.row("cap", -inf, 7, {{a, 3}, {bb, 4}, {c, 2}, {d, 3}});
  mip::Outcome o = mip::solve(b.build(), {}, [](mip::LineKind k, std::string_view l) {
    std::printf("[%c] %.*s\n", k == mip::LineKind::Warning ? 'W' : 'L', static_cast<int>(l.size()), l.data());
  });
  std::printf("result %d obj %g msg %s\n", static_cast<int>(o.result), o.objective, o.message.c_str());
  for (double v : o.x) std::printf(" %g", v);
  std::printf("\n");
}
