// The LP reader over small inline files: each case gives the model it must
// produce, or the one error line, or the warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_text.h"
#include "lp_reader.h"

namespace {

std::string num(double v) {
  if (v >= lp::kInfinity) return "inf";
  if (v <= -lp::kInfinity) return "-inf";
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

char type_letter(lp::ColumnType t) {
  switch (t) {
    case lp::ColumnType::Continuous: return 'C';
    case lp::ColumnType::Integer: return 'I';
    case lp::ColumnType::Binary: return 'B';
    case lp::ColumnType::SemiContinuous: return 'S';
    case lp::ColumnType::SemiInteger: return 'N';
  }
  return '?';
}

// "x:I[0,inf] y:C[-inf,30]"
std::string columns_text(const lp::Model& m) {
  std::string s;
  for (int j = 0; j < m.num_columns(); ++j) {
    if (j) s += ' ';
    s += m.column_name(j);
    s += ':';
    s += type_letter(m.type[j]);
    s += "[" + num(m.lower[j]) + "," + num(m.upper[j]) + "]";
  }
  return s;
}

// "cap[-inf,40]{x:1 y:1}" per row, from the column-wise matrix
std::string rows_text(const lp::Model& m) {
  std::vector<std::string> terms(m.num_rows());
  for (int j = 0; j < m.num_columns(); ++j)
    for (int k = m.col_start[j]; k < m.col_start[j + 1]; ++k) {
      std::string& t = terms[m.row_index[k]];
      if (!t.empty()) t += ' ';
      t += std::string(m.column_name(j)) + ":" + num(m.value[k]);
    }
  std::string s;
  for (int i = 0; i < m.num_rows(); ++i) {
    if (i) s += ' ';
    s += m.row_names[i] + "[" + num(m.row_lower[i]) + "," + num(m.row_upper[i]) + "]{" + terms[i] + "}";
  }
  return s;
}

// "min obj 5: 0 1"  (sense, name, offset, coefficient per column)
std::string objective_text(const lp::Model& m) {
  std::string s = m.sense == lp::ObjectiveSense::Minimize ? "min " : "max ";
  s += m.objective_name + " " + num(m.objective_offset) + ":";
  for (double c : m.objective) s += " " + num(c);
  return s;
}

std::vector<std::string> split(const char* s) {
  std::vector<std::string> parts;
  std::string cur;
  for (; *s; ++s) {
    if (*s == '|') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += *s;
    }
  }
  parts.push_back(cur);
  return parts;
}

struct Case {
  const char* title;
  std::string text;
  const char* columns = nullptr;    // expected columns_text, if checked
  const char* rows = nullptr;       // expected rows_text, if checked
  const char* objective = nullptr;  // expected objective_text, if checked
  int mip = -1;                     // expected is_mip(): 0, 1, or -1 unchecked
  const char* error = nullptr;      // key words ('|' between them) of the error; null: must load
  int line = 0, column = 0;         // where the error is (0: unchecked)
  const char* warnings = "";        // key words of the warnings, in order; null: unchecked
};

void check(const Case& c) {
  SCOPED_TRACE(c.title);
  lp::Model m;
  lp::ReadResult r = lp::read_lp(c.text.c_str(), c.text.size(), "Simple", &m);
  if (c.error) {
    ASSERT_FALSE(r.ok) << "loaded: " << columns_text(m);
    for (const std::string& word : split(c.error)) EXPECT_NE(r.error.find(word), std::string::npos) << r.error;
    std::string where = "Error reading LP file 'Simple', line " + std::to_string(c.line);
    if (c.line) {
      EXPECT_EQ(r.error.rfind(where, 0), 0u) << r.error;
    }
    if (c.column) {
      EXPECT_NE(r.error.find(", column " + std::to_string(c.column) + ": "), std::string::npos) << r.error;
    }
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
    return;
  }
  ASSERT_TRUE(r.ok) << r.error;
  if (c.columns) {
    EXPECT_EQ(columns_text(m), c.columns);
  }
  if (c.rows) {
    EXPECT_EQ(rows_text(m), c.rows);
  }
  if (c.objective) {
    EXPECT_EQ(objective_text(m), c.objective);
  }
  if (c.mip >= 0) {
    EXPECT_EQ(m.is_mip(), c.mip == 1);
  }
  if (c.warnings) {
    std::vector<std::string> want;
    if (*c.warnings) want = split(c.warnings);
    ASSERT_EQ(r.warnings.size(), want.size()) << (r.warnings.empty() ? "" : r.warnings[0]);
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_NE(r.warnings[i].find(want[i]), std::string::npos) << r.warnings[i];
      EXPECT_EQ(r.warnings[i].rfind("Warning reading LP file 'Simple', line ", 0), 0u) << r.warnings[i];
    }
  }
}

Case loads(const char* title, std::string text, const char* columns, const char* rows = nullptr,
           const char* warnings = "") {
  Case c;
  c.title = title;
  c.text = std::move(text);
  c.columns = columns;
  c.rows = rows;
  c.warnings = warnings;
  return c;
}

Case fails(const char* title, std::string text, int line, int column, const char* words) {
  Case c;
  c.title = title;
  c.text = std::move(text);
  c.error = words;
  c.line = line;
  c.column = column;
  return c;
}

const std::string kHead = "Minimize\n obj: x\nSubject To\n";

TEST(LpReader, ExampleModel) {
  Case c;
  c.title = "the complete example";
  c.text =
      "\\ Production plan\n"
      "Maximize\n profit: 3 x + 2 y + 4 z - 10\n"
      "Subject To\n cap:   x + y + z <= 40\n mix:   2 x - y >= 0\n"
      "        -5 <= x - z <= 5            \\ ranged\n"
      " link:  w = 1 -> y + z <= 25\n"
      "Lazy Constraints\n l1:    x + 2 y <= 60\n"
      "Bounds\n x <= 20\n -inf <= y <= 30\n z free\n 2 <= v <= 8\n"
      "General\n x\nBinary\n w\nSemi-Continuous\n v\n"
      "SOS\n s1: S1:: x:1 y:2 z:3\nEnd\n";
  c.columns = "x:I[0,20] y:C[-inf,30] z:C[-inf,inf] w:B[0,1] v:S[2,8]";
  c.rows = "cap[-inf,40]{x:1 y:1 z:1} mix[0,inf]{x:2 y:-1} c3[-5,5]{x:1 z:-1}";
  c.objective = "max profit -10: 3 2 4 0 0";
  c.mip = 1;
  check(c);

  lp::Model m;
  lp::ReadResult r = lp::read_lp(c.text.c_str(), c.text.size(), "Simple", &m);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(m.indicators.size(), 1u);
  const lp::Indicator& ind = m.indicators[0];
  EXPECT_EQ(ind.name, "link");
  EXPECT_EQ(ind.column, 3);
  EXPECT_EQ(ind.active_value, 1);
  EXPECT_EQ(ind.kind, lp::IndicatorKind::Implies);
  EXPECT_EQ(ind.index, (std::vector<int>{1, 2}));
  EXPECT_EQ(ind.sense, 'L');
  EXPECT_EQ(ind.rhs, 25);
  ASSERT_EQ(m.lazy.size(), 1);
  EXPECT_EQ(m.lazy.names[0], "l1");
  EXPECT_EQ(m.lazy.upper[0], 60);
  EXPECT_EQ(m.lazy.index, (std::vector<int>{0, 1}));
  ASSERT_EQ(m.sos.size(), 1u);
  EXPECT_EQ(m.sos[0].type, 1);
  EXPECT_EQ(m.sos[0].members, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(m.sos[0].weights, (std::vector<double>{1, 2, 3}));
  // Names back to back, each with its zero byte, as the name query hands them out.
  EXPECT_EQ(std::string(m.name_store.begin(), m.name_store.end()), std::string("x\0y\0z\0w\0v\0", 10));
}

TEST(LpReader, SectionsAndHeaders) {
  const Case cases[] = {
      loads("continuous model", kHead + " c: x >= 1\nEnd\n", "x:C[0,inf]", "c[1,inf]{x:1}"),
      loads("empty General keeps it continuous", kHead + " c: x >= 1\nGeneral\nEnd\n", "x:C[0,inf]"),
      loads("mixed case, indented headers", "  mInImIzE\n obj: x\n  sUbJeCt   tO\n c: x >= 1\n  eNd\n", "x:C[0,inf]"),
      loads("header spellings", "MINIMISE\n x\nST.\n c: x >= 1\ns.t.\n d: x <= 3\nsuch that\n e: x <= 4\nEND",
            "x:C[0,inf]", "c[1,inf]{x:1} d[-inf,3]{x:1} e[-inf,4]{x:1}"),
      loads("content on the header line", "Minimize obj: x\nSubject To c1: x >= 1\nBounds x <= 4\nGeneral x\nEnd",
            "x:I[0,4]", "c1[1,inf]{x:1}"),
      loads("'end' as a label", kHead + " end: x >= 1\nEnd\n", "x:C[0,inf]", "end[1,inf]{x:1}"),
      loads("'b' at line start is a name", kHead + " c:\n b + x >= 1\nEnd\n", "x:C[0,inf] b:C[0,inf]",
            "c[1,inf]{x:1 b:1}"),
      loads("no objective section", "Subject To\n c: x >= 1\nEnd\n", "x:C[0,inf]", nullptr, "no objective section"),
      loads("no constraint section", "Minimize\n x\nEnd\n", "x:C[0,inf]", "", "no constraint section"),
      loads("missing End", kHead + " c: x >= 1\n", "x:C[0,inf]", nullptr, "missing End"),
      loads("text after End", kHead + " c: x >= 1\nEnd\nthis is ignored\n\x01 too\n", "x:C[0,inf]", nullptr,
            "line 6: text after End is ignored"),
      loads("out of order", "Minimize\n x\nBounds\n x <= 3\nSubject To\n c: x >= 1\nEnd\n", "x:C[0,3]", nullptr,
            "line 5: section 'Subject To' is out of the usual order"),
      loads("sections repeat and accumulate", kHead + " c: x >= 1\nSubject To\n d: y >= 1\nBounds\n x <= 1\nBounds\n y <= 2\nEnd",
            "x:C[0,1] y:C[0,2]", "c[1,inf]{x:1} d[1,inf]{y:1}"),
      fails("Subject and To on two lines", "Minimize\n x\nSubject\nTo\n c: x >= 1\nEnd\n", 3, 1, "'Subject'|one line"),
      fails("content before a header", "x + y\nMinimize\n x\n", 1, 1, "expected a section header such as 'Minimize'"),
      fails("empty file", "", 1, 1, "found end of file"),
      fails("only comments", "\\ nothing\n\\ here\n", 3, 1, "section header"),
      fails("two objectives", "Minimize\n x\nMaximize\n y\n", 3, 1, "multiple objectives"),
      fails("objective after another section", "Subject To\n c: x >= 1\nMinimize\n x\n", 3, 1, "first section"),
      fails("header word cuts a statement", kHead + " c: x +\n bin >= 1\nEnd\n", 5, 2,
            "'bin' at the start of a line begins the Binary section"),
      fails("foreign format", "max: 3x + 2y;\n", 1, 1, "section header"),
  };
  for (const Case& c : cases) check(c);
}

TEST(LpReader, LexicalRules) {
  std::string long_name(256, 'n');
  const Case cases[] = {
      loads("no blanks", kHead + " c: 3x1+2x2<=10\nEnd\n", "x:C[0,inf] x1:C[0,inf] x2:C[0,inf]", "c[-inf,10]{x1:3 x2:2}"),
      loads("symbols in names", "Minimize\n x(1,2);a.b#k~\xC3\xA9 + e + eels + E_x + e9\nSubject To\n c: 2 eels >= 1\nEnd",
            "x(1,2);a.b#k~\xC3\xA9:C[0,inf] e:C[0,inf] eels:C[0,inf] E_x:C[0,inf] e9:C[0,inf]",
            "c[1,inf]{eels:2}"),
      loads("numbers glued to names", kHead + " c: 2e3x + .5y + 3.z + 2ex + 0x1F >= 1\nEnd\n", nullptr,
            "c[1,inf]{x:2000 y:0.5 z:3 ex:2}"),
      loads("exponent needs a digit", kHead + " c: 1e >= 2\nEnd\n", "x:C[0,inf] e:C[0,inf]", "c[2,inf]{e:1}"),
      loads("comments", "\\* head *\\\nMinimize \\ the objective\n obj: x \\ x\nSubject To\n c: x >= 1 \\ c\nEnd\n",
            "x:C[0,inf]"),
      fails("control byte", kHead + " c: x >= 1\x02\n", 4, 11, "control character 0x02"),
      fails("block comment of another format", kHead + "/* c */\n c: x >= 1\n", 4, 1, "only '\\' starts a comment"),
      fails("name of 256 bytes", kHead + " c: " + long_name + " >= 1\n", 4, 5, "longer than 255"),
      fails("brackets in a name", kHead + " c: x[1] >= 1\n", 4, 5, "square brackets are not allowed in names"),
      fails("name starting with a dot", kHead + " c: .x >= 1\n", 4, 5, "cannot start with '.'"),
      fails("inf as a name", kHead + " c: x + inf >= 1\n", 4, 9, "infinity"),
      fails("two numbers in a row", kHead + " c: 1.5.2 x >= 1\n", 4, 8, "'+' or '-' between terms"),
      fails("'==' is no operator", kHead + " c: x == 1\n", 4, 7, "'=='"),
  };
  for (const Case& c : cases) check(c);
}

TEST(LpReader, ObjectiveAndExpressions) {
  const Case cases[] = {
      [] {
        Case c = loads("constants are summed into the offset", "Minimize\n obj: 2 + x + 3\nEnd\n", "x:C[0,inf]", "",
                       nullptr);
        c.objective = "min obj 5: 1";
        return c;
      }(),
      [] {
        Case c = loads("repeated variables are summed", "Maximize\n x + x - 3 x\nEnd\n", "x:C[0,inf]", "", nullptr);
        c.objective = "max obj 0: -1";
        return c;
      }(),
      loads("column order of first appearance",
            "Minimize\n obj: 0 b + a\nSubject To\n c1: c + a >= 1\nBounds\n d <= 4\nBinary\n e\nEnd\n",
            "b:C[0,inf] a:C[0,inf] c:C[0,inf] d:C[0,4] e:B[0,1]"),
      loads("star between coefficient and name, signs combine", kHead + " c: 2 * x - - y + -z >= 1\nEnd\n", nullptr,
            "c[1,inf]{x:2 y:1 z:-1}"),
      loads("coefficient and variable on two lines", kHead + " c: 3\n x >= 1\nEnd\n", nullptr, "c[1,inf]{x:3}"),
      loads("cancelled terms leave no entry", kHead + " c: x - x + y >= 1\nEnd\n", nullptr, "c[1,inf]{y:1}"),
      fails("missing sign between terms", kHead + " c: x y >= 1\n", 4, 7, "'+' or '-' between terms"),
      fails("coefficient after variable", kHead + " c: x 2 >= 1\n", 4, 7, "'+' or '-' between terms"),
      fails("comparison in the objective", "Minimize\n obj: x >= 2\n", 2, 9, "'Subject To'"),
      fails("second label in the objective", "Minimize\n obj: x\n c1: x + y\n", 3, 2, "'Subject To'"),
      fails("coefficient out of range", kHead + " c: 1e25 x >= 1\n", 4, 5, "out of range"),
      fails("infinite coefficient", "Minimize\n obj: inf x\n", 2, 7, "infinity"),
      fails("quadratic objective", "Minimize\n obj: x + [ x ^ 2 ] / 2\n", 2, 11, "quadratic terms are not supported"),
      fails("product in a constraint", kHead + " c: x * y <= 1\n", 4, 7, "quadratic"),
      fails("square in a constraint", kHead + " c: x ^ 2 <= 1\n", 4, 7, "quadratic"),
  };
  for (const Case& c : cases) check(c);
}

TEST(LpReader, Constraints) {
  const Case cases[] = {
      loads("constant moved to the right-hand side", kHead + " c: x - 1 = 0\n d: 2 + x + y <= 5\nEnd\n", nullptr,
            "c[1,1]{x:1} d[-inf,3]{x:1 y:1}"),
      loads("sense and number on two lines", kHead + " c: x + y >=\n 2\nEnd\n", nullptr, "c[2,inf]{x:1 y:1}"),
      loads("expression, sense and rhs on three lines", kHead + " c: x\n + y\n <= 3\nEnd\n", nullptr,
            "c[-inf,3]{x:1 y:1}"),
      loads("ranged row gets a default name", kHead + " a: x >= 0\n -5 <= x - z <= 5\n 7 >= x >= 1\nEnd\n", nullptr,
            "a[0,inf]{x:1} c2[-5,5]{x:1 z:-1} c3[1,7]{x:1}"),
      loads("number first", kHead + " c: 2 <= x\n d: 3 >= x\n e: 1 = x\nEnd\n", nullptr,
            "c[2,inf]{x:1} d[-inf,3]{x:1} e[1,1]{x:1}"),
      loads("'<' and '>' are not strict; '=<' '=>'", kHead + " c: x < 3\n d: x > 1\n e: x =< 4\n f: x => 0\nEnd", nullptr,
            "c[-inf,3]{x:1} d[1,inf]{x:1} e[-inf,4]{x:1} f[0,inf]{x:1}"),
      loads("'<-3' is no arrow", kHead + " c: x <-3\nEnd\n", nullptr, "c[-inf,-3]{x:1}"),
      loads("'z = 1' alone is an equality", kHead + " z = 1\nEnd\n", "x:C[0,inf] z:C[0,inf]", "c1[1,1]{z:1}"),
      loads("large rhs is infinite", kHead + " c: x <= 1e30\n d: x >= -1e400\nEnd\n", nullptr,
            "c[-inf,inf]{x:1} d[-inf,inf]{x:1}", "'c' is free|'d' is free"),
      loads("free row", kHead + " c: x + y <= +inf\nEnd\n", nullptr, "c[-inf,inf]{x:1 y:1}", "line 4: constraint 'c' is free"),
      loads("row without variables", kHead + " c: >= 0\n >= -1\nEnd\n", nullptr, "c[0,inf]{} c2[-1,inf]{}",
            "'c' has no variables|'c2' has no variables"),
      loads("duplicate labels", kHead + " c: x >= 1\n c: x <= 2\nEnd\n", nullptr, "c[1,inf]{x:1} c[-inf,2]{x:1}",
            "line 5: constraint label 'c' is used more than once"),
      loads("label starting with a digit", kHead + " 12: x >= 1\n 3a: x <= 4\nEnd\n", nullptr,
            "12[1,inf]{x:1} 3a[-inf,4]{x:1}", "label '12' begins with a digit|label '3a'"),
      loads("infeasible ranged row", kHead + " 5 <= x <= 1\nEnd\n", nullptr, "c1[5,1]{x:1}", "above upper limit"),
      loads("label alone on its line", kHead + " c0:\n x + y >= 1\nEnd\n", nullptr, "c0[1,inf]{x:1 y:1}"),
      fails("variable on the right-hand side", kHead + " c: x >= y\n", 4, 10, "variables are not allowed on the right-hand side"),
      fails("two statements on one line", kHead + " c1: x >= 1 c2: y >= 1\n", 4, 13, "must start on a new line"),
      fails("mixed senses", kHead + " 5 <= x + y >= 1\n", 4, 13, "same direction"),
      fails("'=' in a ranged row", kHead + " 5 = x <= 6\n", 4, 4, "cannot use '='"),
      fails("constant in a ranged row", kHead + " 1 <= x + 2 <= 6\n", 4, 11, "constant terms"),
      fails("'<= -inf'", kHead + " c: x <= -inf\n", 4, 11, "cannot be satisfied"),
      fails("'>= +inf'", kHead + " c: x >= inf\n", 4, 10, "cannot be satisfied"),
      fails("'= inf'", kHead + " c: x = -infinity\n", 4, 10, "cannot be satisfied"),
      fails("missing sense", kHead + " c: x + y\n d: x >= 1\n", 5, 2, "expected '<=', '>=' or '=' in constraint 'c'"),
      fails("missing rhs", kHead + " c: x + y >=\n", 5, 1, "expected a number after '>='|end of file"),
      fails("label without body", kHead + " c1:\nEnd\n", 5, 1, "constraint 'c1' has no body"),
      fails("label and colon on two lines", kHead + " c1\n : x >= 1\n", 5, 2, "same line"),
      fails("'::' outside SOS", kHead + " c:: x >= 1\n", 4, 4, "'::' is only valid in the SOS section"),
      fails("rhs that is an expression", kHead + " c: x <= 2 + 3\n", 4, 12, "new line"),
  };
  for (const Case& c : cases) check(c);
}

TEST(LpReader, Bounds) {
  const std::string b = "Minimize\n x\nSubject To\n c: x >= 0\nBounds\n";
  const Case cases[] = {
      loads("free after upper", b + " x <= 5\n x free\nEnd\n", "x:C[-inf,inf]"),
      loads("upper after free", b + " x free\n x <= 5\nEnd\n", "x:C[-inf,5]"),
      loads("last statement wins per side", b + " x >= 5\n x >= 0\n x <= 7\nEnd\n", "x:C[0,7]"),
      loads("fixed then upper", b + " x = 3\n x <= 10\nEnd\n", "x:C[3,10]"),
      loads("two-sided forms", b + " -inf <= x <= -5\n 8 >= y >= 2\n 4 = z\n 1 <= w\n 9 >= v\nEnd\n",
            "x:C[-inf,-5] y:C[2,8] z:C[4,4] w:C[1,inf] v:C[0,9]"),
      loads("infinity spellings", b + " x >= -infinity\n y <= 1e30\n z <= 1e400\n w <= +INF\nEnd\n",
            "x:C[-inf,inf] y:C[0,inf] z:C[0,inf] w:C[0,inf]"),
      loads("variable first seen in Bounds", b + " y <= 4\nEnd\n", "x:C[0,inf] y:C[0,4]"),
      loads("negative upper bound keeps lower 0", b + " x <= -5\nEnd\n", "x:C[0,-5]", nullptr,
            "line 2: upper bound -5 of 'x' is below its lower bound 0"),
      loads("inconsistent bounds", b + " 3 <= x <= 2\nEnd\n", "x:C[3,2]", nullptr, "lower bound 3 of 'x' is above"),
      fails("lower +inf", b + " x >= +inf\n", 6, 8, "lower bound cannot be +inf"),
      fails("upper -inf", b + " -inf >= x\n", 6, 3, "upper bound cannot be -inf"),
      fails("coefficient", b + " 2 x <= 4\n", 6, 2, "exactly one variable"),
      fails("two variables", b + " x + y <= 3\n", 6, 4, "'Subject To'"),
      fails("two bounds on a line", b + " x <= 4 y <= 5\n", 6, 9, "own line"),
      fails("label", b + " b1: x <= 4\n", 6, 2, "labels are not allowed"),
      fails("not a number", b + " x <= +i\n", 6, 8, "expected a number after '<='"),
      fails("not a number either", b + " x >= -foo\n", 6, 8, "expected a number"),
      fails("value on the next line", b + " x <=\n 4\n", 7, 2, "end of line"),
      fails("mixed two-sided", b + " 1 <= x >= 0\n", 6, 9, "same direction"),
      fails("free with a value", b + " -1 <= x free\n", 6, 10, "'free' cannot be combined"),
      fails("free first", b + " free x\n", 6, 2, "'free' must follow"),
      fails("fixed at infinity", b + " x = inf\n", 6, 6, "infinite"),
  };
  for (const Case& c : cases) check(c);
}

TEST(LpReader, TypesResolvedAtTheEnd) {
  const std::string h = "Minimize\n x\nSubject To\n c: x >= 0\n";
  const Case cases[] = {
      loads("general", h + "General\n x\nEnd\n", "x:I[0,inf]"),
      loads("variable only in Binary", h + "Binary\n y\nEnd\n", "x:C[0,inf] y:B[0,1]"),
      loads("binary tightened", h + "Bounds\n x <= 5\nBinary\n x\nEnd\n", "x:B[0,1]", nullptr,
            "bounds of binary variable 'x' lie outside [0, 1]"),
      loads("binary fixed at 1", h + "Bounds\n x = 1\nBinaries\n x\nEnd\n", "x:B[1,1]"),
      loads("types before bounds", h + "Binary\n x\nBounds\n x = 1\nEnd\n", "x:B[1,1]", nullptr, "out of the usual order"),
      loads("semi-integer", h + "Bounds\n 2 <= x <= 8\nGeneral\n x\nSemi-Continuous\n x\nEnd\n", "x:N[2,8]"),
      loads("semi-continuous without upper bound", h + "Semis\n x\nEnd\n", "x:S[0,inf]", nullptr,
            "semi-continuous variable 'x' has no upper bound"),
      loads("semi - continuous header with blanks, integer(s) spellings",
            h + "semi - continuous\n x\nIntegers\n y\nBounds\n x <= 3\nEnd\n", "x:S[0,3] y:I[0,inf]", nullptr,
            "out of the usual order"),
      fails("binary and semi-continuous", h + "Binary\n x\nSemi\n x\nEnd\n", 2, 2, "both binary and semi-continuous"),
      fails("number in General", h + "General\n 3x\n", 6, 2, "expected a variable name"),
      fails("label in General", h + "General\n g: x\n", 6, 2, "labels are not allowed"),
  };
  for (const Case& c : cases) check(c);
}

TEST(LpReader, IndicatorsLazyAndCuts) {
  const Case cases[] = {
      loads("undeclared indicator variable is made binary", kHead + " link: w = 1 -> y + z <= 25\nEnd\n",
            "x:C[0,inf] w:B[0,1] y:C[0,inf] z:C[0,inf]", "", "indicator variable 'w' is not declared binary"),
      loads("general indicator within [0, 1]", kHead + " w = 0 <-> y >= 1\n v = +1 <- y <= 4\nBounds\n w <= 1\nGeneral\n w\nBinary\n v\nEnd",
            "x:C[0,inf] w:I[0,1] y:C[0,inf] v:B[0,1]", ""),
      loads("lazy constraints are no rows", kHead + "Lazy Constraints\n l: x <= 3\nUser Cuts\n u: x >= 1\nEnd\n",
            "x:C[0,inf]", ""),
      fails("indicator value", kHead + " w = 2 -> y <= 1\n", 4, 6, "must be 0 or 1"),
      fails("indicator in Lazy Constraints", "Minimize\n x\nLazy Constraints\n w = 1 -> x <= 1\n", 4, 2,
            "only in 'Subject To'"),
      fails("ranged conclusion", kHead + " w = 1 -> 1 <= y <= 2\n", 4, 11, "constant terms"),
      fails("ranged conclusion, second sense", kHead + " w = 1 -> y <= 2 <= 3\n", 4, 18, "ranged row cannot be the conclusion"),
      fails("indicator variable with wide bounds", kHead + " w = 1 -> y <= 2\nBounds\n w <= 3\nGeneral\n w\n", 4, 2,
            "must be binary"),
      fails("semi-continuous indicator variable", kHead + " w = 1 -> y <= 2\nSemi\n w\n", 4, 2, "semi-continuous"),
  };
  for (const Case& c : cases) check(c);

  lp::Model m;
  std::string text = kHead + " w = 0 <-> y >= 1\nLazy Constraints\n x + y <= 3\nEnd\n";
  ASSERT_TRUE(lp::read_lp(text.c_str(), text.size(), "Simple", &m).ok);
  EXPECT_TRUE(m.is_mip()) << "an indicator or a lazy constraint makes a MIP";
  ASSERT_EQ(m.indicators.size(), 1u);
  EXPECT_EQ(m.indicators[0].kind, lp::IndicatorKind::Equivalent);
  EXPECT_EQ(m.indicators[0].active_value, 0);
  EXPECT_EQ(m.indicators[0].name, "c1");
  EXPECT_EQ(m.lazy.names, (std::vector<std::string>{"c2"}));
  EXPECT_EQ(m.num_rows(), 0);
}

TEST(LpReader, SpecialOrderedSets) {
  const std::string h = kHead + " c: x >= 0\nSOS\n";
  const Case cases[] = {
      loads("named and unnamed sets over several lines",
            h + " s1: S1:: x:1 y:2\n S2::\n  y: 10 z:20\n  a:30\n s3: s1 :: b:-1 c:2\n", nullptr, nullptr,
            "missing End"),
      fails("repeated weight", h + " s1: S1:: x:1 y:1\n", 6, 17, "repeated"),
      fails("repeated member", h + " s1: S1:: x:1 x:2\n", 6, 15, "listed twice"),
      fails("bad type", h + " s1: S3:: x:1\n", 6, 6, "S1 or S2"),
      fails("missing weight", h + " s1: S1:: x:1 y:\n", 7, 1, "weight"),
      fails("empty set", h + " s1: S1::\n s2: S2:: x:1\n", 7, 2, "no members"),
      fails("trailing token", h + " s1: S1:: x:1 5\n", 6, 15, "member"),
  };
  for (const Case& c : cases) check(c);

  lp::Model m;
  std::string text = h + " s1: S1:: x:1 y:2\n S2::\n  y: 10 z:20\nEnd\n";
  ASSERT_TRUE(lp::read_lp(text.c_str(), text.size(), "Simple", &m).ok);
  ASSERT_EQ(m.sos.size(), 2u);
  EXPECT_EQ(m.sos[1].name, "sos2");
  EXPECT_EQ(m.sos[1].type, 2);
  EXPECT_EQ(m.sos[1].members, (std::vector<int>{1, 2}));
  EXPECT_TRUE(m.is_mip());
}

TEST(LpReader, WarningsBeyondTwentyAreCounted) {
  std::string text = kHead;
  for (int i = 0; i < 25; ++i) text += " >= 0\n";
  lp::Model m;
  lp::ReadResult r = lp::read_lp(text.c_str(), text.size(), "Simple", &m);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.warnings.size(), lp::kMaxWarningsShown);
  EXPECT_EQ(r.warning_count, 26u);  // 25 empty rows and the missing End
}

TEST(LpReader, LongObjectiveLine) {
  std::string text = "Minimize\n obj:";
  for (int i = 0; i < 200000; ++i) text += " + 2 v" + std::to_string(i);
  text += "\nEnd\n";
  lp::Model m;
  lp::ReadResult r = lp::read_lp(text.c_str(), text.size(), "Simple", &m);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(m.num_columns(), 200000);
  EXPECT_EQ(m.objective[199999], 2.0);
}

// What only a file shows: line ends, a byte-order mark, a NUL byte, no final
// line end. Each fixture holds the same small model unless it must fail.
struct FixtureCase {
  const char* file;
  const char* error;  // null: loads as the model below
};

TEST(LpReader, Fixtures) {
  const FixtureCase cases[] = {
      {"crlf.lp", nullptr},
      {"lone_cr.lp", nullptr},
      {"bom.lp", nullptr},
      {"no_final_newline.lp", nullptr},
      {"nul_byte.lp", "Error reading LP file 'nul_byte.lp', line 1, column 9: unexpected control character 0x00."},
      {"error_line_crlf.lp", "Error reading LP file 'error_line_crlf.lp', line 5, column 11: variables are not allowed"},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::string text;
    ASSERT_TRUE(testing_support::read_file_text(std::string(SLV_FIXTURE_DIR) + "/lp/" + c.file, &text));
    lp::Model m;
    lp::ReadResult r = lp::read_lp(text.c_str(), text.size(), c.file, &m);
    if (c.error) {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
      continue;
    }
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.warnings.empty()) << r.warnings[0];
    EXPECT_EQ(columns_text(m), "x:I[0,4] y:C[0,inf]");
    EXPECT_EQ(rows_text(m), "c1[2,inf]{x:1 y:1} c2[-inf,3]{x:1 y:-1}");
  }
}

// Messages of the end of the read (types, bounds, repeated labels) point at
// the first appearance, counted over every kind of line end.
TEST(LpReader, EndOfReadMessagesPointAtTheFirstAppearance) {
  struct Where {
    const char* title;
    std::string text;
    const char* message;  // the error, or the warnings joined by '|'
  };
  const Where cases[] = {
      {"error after a byte-order mark and CR LF",
       "\xEF\xBB\xBFMinimize\r\n obj: x\r\nSubject To\r\n c: x + v >= 1\r\nBinary\r\n v\r\nSemis\r\n v\r\nEnd\r\n",
       "Error reading LP file 'Simple', line 4, column 9: variable 'v' is declared both binary and semi-continuous."},
      {"warnings after lone CR and comments",
       "Minimize\r obj: x \\ note\r\rSubject To\r c: x + y >= 1 \\ more\r\r d: z <= 4\rBounds\r y <= -1\rEnd\r",
       "line 5: upper bound -1 of 'y' is below its lower bound 0"},
      {"labels repeated across sections, in file order",
       "Minimize\n obj: x\nSubject To\n b: x >= 1\n a: x >= 2\n i: w = 1 -> x <= 3\nLazy Constraints\n a: x <= 9\n"
       " i: x <= 8\nUser Cuts\n b: x <= 7\nBinary\n w\nEnd\n",
       "line 8: constraint label 'a'|line 9: constraint label 'i'|line 11: constraint label 'b'"},
  };
  for (const Where& c : cases) {
    SCOPED_TRACE(c.title);
    lp::Model m;
    lp::ReadResult r = lp::read_lp(c.text.c_str(), c.text.size(), "Simple", &m);
    if (r.ok) {
      std::vector<std::string> want = split(c.message);
      ASSERT_EQ(r.warnings.size(), want.size()) << (r.warnings.empty() ? "" : r.warnings[0]);
      for (std::size_t k = 0; k < want.size(); ++k)
        EXPECT_NE(r.warnings[k].find(want[k]), std::string::npos) << r.warnings[k];
    } else {
      EXPECT_EQ(r.error, c.message);
    }
  }
}

TEST(LpReader, VeryLongLine) {
  // 5 MB on one line: no limit, no truncation, columns counted in bytes.
  std::string pad(5 << 20, ' ');
  std::string text = "Minimize\n obj: x\nSubject To\n c:" + pad + "x >= 1" + pad + "y\n";
  lp::Model m;
  lp::ReadResult r = lp::read_lp(text.c_str(), text.size(), "Simple", &m);
  ASSERT_FALSE(r.ok);
  std::string where = "line 4, column " + std::to_string(10 + 2 * pad.size()) + ":";
  EXPECT_NE(r.error.find(where), std::string::npos) << r.error;
}

}  // namespace
