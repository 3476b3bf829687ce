// The library's C interface: channel rules, parameters, handle checks, the
// model read's file handling and the query contracts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "c_header_check.h"
#include "env.h"
#include "line_capture.h"
#include "prob.h"
#include "read_file.h"
#include "slv.h"
#include "output_capture.h"
#include "temp_dir.h"

namespace {

// A model with the given column names, all of the given type, and no rows.
lp::Model make_model(const std::vector<std::string>& names,
                     lp::ColumnType type = lp::ColumnType::Integer) {
  lp::Model m;
  for (const std::string& n : names) {
    m.name_offset.push_back(m.name_store.size());
    m.name_store.insert(m.name_store.end(), n.begin(), n.end());
    m.name_store.push_back('\0');
    m.objective.push_back(1.0);
    m.lower.push_back(0.0);
    m.upper.push_back(lp::kInfinity);
    m.type.push_back(type);
    m.col_start.push_back(0);
  }
  return m;
}

// An environment whose error channel is captured, and a problem object.
class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    int status = -1;
    env = SLVopenenv(&status);
    ASSERT_NE(env, nullptr);
    ASSERT_EQ(status, 0);
    env->router.add(slv::Channel::Error, errors.destination());
    env->router.add(slv::Channel::Warning, warnings.destination());
    lp = SLVcreateprob(env, &status, "test");
    ASSERT_NE(lp, nullptr);
    ASSERT_EQ(status, 0);
  }
  void TearDown() override {
    slv::destroy_prob(lp);
    slv::destroy_env(env);
  }
  // Columns with these names and a solution that gives column k the value k + 1.
  void load_solved(const std::vector<std::string>& names) {
    slv::install_model(lp, make_model(names));
    lp->status = SLV_STAT_OPTIMAL;
    lp->has_incumbent = true;
    lp->objective = 42.5;
    for (std::size_t k = 0; k < names.size(); k++) lp->x.push_back(static_cast<double>(k + 1));
  }
  // The one error line of the last call, checked to carry code.
  void expect_one_error(int code) {
    ASSERT_EQ(errors.lines.size(), 1u);
    const std::string head = "SLV error " + std::to_string(code) + ": ";
    EXPECT_EQ(errors.lines[0].rfind(head, 0), 0u) << errors.lines[0];
    EXPECT_GT(errors.lines[0].size(), head.size());
    errors.lines.clear();
  }

  SLVENVptr env = nullptr;
  SLVLPptr lp = nullptr;
  LineCapture errors, warnings;
};

// ---- Channels ------------------------------------------------------------

TEST(Channels, NewEnvironmentHasNoDestinationAndWritesNothing) {
  OutputCapture capture;
  SLVENVptr env = SLVopenenv(nullptr);
  ASSERT_NE(env, nullptr);
  for (slv::Channel c : {slv::Channel::Results, slv::Channel::Warning, slv::Channel::Error,
                         slv::Channel::Log})
    EXPECT_FALSE(env->router.has_destinations(c));
  int value = -1;
  ASSERT_TRUE(slv::get_int_param(env, SLV_PARAM_SCRIND, &value));
  EXPECT_EQ(value, 0);
  // Failures are reported on the error channel, which goes nowhere yet.
  EXPECT_EQ(SLVsetintparam(env, SLV_PARAM_SCRIND, 5), SLV_ERR_PARAM_OUT_OF_RANGE);
  EXPECT_EQ(SLVgetobjval(env, nullptr, nullptr), SLV_ERR_NO_PROBLEM);
  slv::destroy_env(env);
  EXPECT_EQ(capture.finish(), "");
}

TEST(Channels, ScreenIndicatorAddsStandardOutputOnceAndRemovesIt) {
  SLVENVptr env = SLVopenenv(nullptr);
  const slv::Channel screen[] = {slv::Channel::Results, slv::Channel::Warning,
                                 slv::Channel::Error};
  for (int round = 0; round < 2; round++) {  // setting 1 twice adds nothing twice
    ASSERT_EQ(SLVsetintparam(env, SLV_PARAM_SCRIND, 1), 0);
    for (slv::Channel c : screen) EXPECT_EQ(env->router.destination_count(c), 1u);
    EXPECT_EQ(env->router.destination_count(slv::Channel::Log), 0u);
  }
  {
    OutputCapture capture;
    env->router.write(slv::Channel::Results, "a result");
    env->router.write(slv::Channel::Log, "a log line");
    EXPECT_EQ(SLVsetintparam(env, 4242, 1), SLV_ERR_BAD_PARAM_NUMBER);
    EXPECT_EQ(capture.finish(),
              "a result\nSLV error 1101: There is no parameter number 4242.\n");
  }
  ASSERT_EQ(SLVsetintparam(env, SLV_PARAM_SCRIND, 0), 0);
  for (slv::Channel c : screen) EXPECT_EQ(env->router.destination_count(c), 0u);
  slv::destroy_env(env);
}

TEST(Channels, LibraryLinesKeepTheirOrderWithPrintf) {
  SLVENVptr env = SLVopenenv(nullptr);
  SLVsetintparam(env, SLV_PARAM_SCRIND, 1);
  OutputCapture capture;
  std::printf("first\n");
  env->router.write(slv::Channel::Warning, "second");
  std::printf("third\n");
  SLVgetx(env, nullptr, nullptr, 0, 0);
  std::printf("fifth\n");
  EXPECT_EQ(capture.finish(),
            "first\nsecond\nthird\nSLV error 1002: The problem object is null or not valid.\n"
            "fifth\n");
  slv::destroy_env(env);
}

TEST(Channels, EveryDestinationGetsEachLineOnce) {
  slv::Router router;
  LineCapture a, b;
  EXPECT_TRUE(router.add(slv::Channel::Results, a.destination()));
  EXPECT_FALSE(router.add(slv::Channel::Results, a.destination()));
  EXPECT_TRUE(router.add(slv::Channel::Results, b.destination()));
  EXPECT_TRUE(router.add(slv::Channel::Warning, a.destination()));
  router.write(slv::Channel::Results, "r");
  router.write(slv::Channel::Warning, "w");
  router.write(slv::Channel::Error, "e");
  EXPECT_EQ(a.lines, (std::vector<std::string>{"r", "w"}));
  EXPECT_EQ(b.lines, (std::vector<std::string>{"r"}));
  EXPECT_TRUE(router.remove(slv::Channel::Results, a.destination()));
  EXPECT_FALSE(router.remove(slv::Channel::Results, a.destination()));
  router.write(slv::Channel::Results, "r2");
  EXPECT_EQ(a.lines.size(), 2u);
  EXPECT_EQ(b.lines.back(), "r2");
}

// ---- Parameters ----------------------------------------------------------

TEST_F(Library, ParameterValuesOutsideTheTableAreRefused) {
  struct Case {
    int param, value, code, after;
  } cases[] = {
      {SLV_PARAM_SCRIND, 1, 0, 1},
      {SLV_PARAM_SCRIND, 0, 0, 0},
      {SLV_PARAM_SCRIND, 2, SLV_ERR_PARAM_OUT_OF_RANGE, 0},
      {SLV_PARAM_SCRIND, -1, SLV_ERR_PARAM_OUT_OF_RANGE, 0},
      {SLV_PARAM_SCRIND, 1 << 30, SLV_ERR_PARAM_OUT_OF_RANGE, 0},
      {1034, 1, SLV_ERR_BAD_PARAM_NUMBER, 0},
      {0, 0, SLV_ERR_BAD_PARAM_NUMBER, 0},
      {-1035, 1, SLV_ERR_BAD_PARAM_NUMBER, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.param) + " = " + std::to_string(c.value));
    EXPECT_EQ(SLVsetintparam(env, c.param, c.value), c.code);
    if (c.code != 0)
      expect_one_error(c.code);
    else
      EXPECT_TRUE(errors.lines.empty());
    int value = -1;
    slv::get_int_param(env, SLV_PARAM_SCRIND, &value);
    EXPECT_EQ(value, c.after);
  }
}

// ---- Handles -------------------------------------------------------------

TEST_F(Library, RejectedHandlesFail) {
  SLVenv fake_env;  // never opened: no magic
  int status = 0;
  SLVENVptr bad_envs[] = {nullptr, &fake_env};
  for (SLVENVptr bad : bad_envs) {
    // No environment: nothing can be written anywhere.
    OutputCapture capture;
    double v = 7.0;
    char* names[1];
    char store[8];
    int surplus = 9;
    EXPECT_EQ(SLVsetintparam(bad, SLV_PARAM_SCRIND, 1), SLV_ERR_NO_ENVIRONMENT);
    EXPECT_EQ(SLVcreateprob(bad, &status, "p"), nullptr);
    EXPECT_EQ(status, SLV_ERR_NO_ENVIRONMENT);
    EXPECT_EQ(SLVreadcopyprob(bad, lp, "Simple", "lp"), SLV_ERR_NO_ENVIRONMENT);
    EXPECT_EQ(SLVgetnumcols(bad, lp), 0);
    EXPECT_EQ(SLVmipopt(bad, lp), SLV_ERR_NO_ENVIRONMENT);
    EXPECT_EQ(SLVgetstat(bad, lp), 0);
    EXPECT_EQ(SLVgetobjval(bad, lp, &v), SLV_ERR_NO_ENVIRONMENT);
    EXPECT_EQ(SLVgetx(bad, lp, &v, 0, 0), SLV_ERR_NO_ENVIRONMENT);
    EXPECT_EQ(SLVgetcolname(bad, lp, names, store, 8, &surplus, 0, 0), SLV_ERR_NO_ENVIRONMENT);
    EXPECT_EQ(surplus, 0);
    EXPECT_EQ(v, 7.0);
    EXPECT_EQ(capture.finish(), "");
    EXPECT_TRUE(errors.lines.empty());
  }

  // A good environment with a bad problem object: one line per call.
  SLVENVptr other_env = SLVopenenv(nullptr);
  SLVLPptr foreign = SLVcreateprob(other_env, nullptr, "foreign");
  SLVlp fake_lp;
  SLVLPptr bad_lps[] = {nullptr, &fake_lp, foreign};
  for (SLVLPptr bad : bad_lps) {
    double v = 7.0;
    char* names[1];
    char store[8];
    int surplus = 9;
    EXPECT_EQ(SLVgetnumcols(env, bad), 0);
    EXPECT_EQ(SLVgetstat(env, bad), 0);
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(SLVreadcopyprob(env, bad, "Simple", "lp"), SLV_ERR_NO_PROBLEM);
    expect_one_error(SLV_ERR_NO_PROBLEM);
    EXPECT_EQ(SLVmipopt(env, bad), SLV_ERR_NO_PROBLEM);
    expect_one_error(SLV_ERR_NO_PROBLEM);
    EXPECT_EQ(SLVgetobjval(env, bad, &v), SLV_ERR_NO_PROBLEM);
    expect_one_error(SLV_ERR_NO_PROBLEM);
    EXPECT_EQ(SLVgetx(env, bad, &v, 0, 0), SLV_ERR_NO_PROBLEM);
    expect_one_error(SLV_ERR_NO_PROBLEM);
    EXPECT_EQ(SLVgetcolname(env, bad, names, store, 8, &surplus, 0, 0), SLV_ERR_NO_PROBLEM);
    expect_one_error(SLV_ERR_NO_PROBLEM);
    EXPECT_EQ(surplus, 0);
    EXPECT_EQ(v, 7.0);
  }
  slv::destroy_prob(foreign);
  slv::destroy_env(other_env);

  EXPECT_EQ(SLVcreateprob(env, &status, nullptr), nullptr);
  EXPECT_EQ(status, SLV_ERR_NULL_POINTER);
  expect_one_error(SLV_ERR_NULL_POINTER);
}

TEST(CHeader, UsableFromC) {
  SLVENVptr env = nullptr;
  SLVLPptr lp = nullptr;
  EXPECT_EQ(slv_c_header_check(&env, &lp), 0);
  slv::destroy_prob(lp);
  slv::destroy_env(env);
}

// ---- Model read: files ---------------------------------------------------

TEST(ReadWholeFile, ZeroTerminatedWithinTheLimit) {
  TempDir dir;
  dir.write("f", std::string("ab\0c", 4));
  dir.write("empty", "");
  slv::FileText text;
  ASSERT_EQ(slv::read_whole_file(dir.file("f").c_str(), 4, &text), slv::FileRead::Ok);
  EXPECT_EQ(text.size(), 4u);
  EXPECT_EQ(std::string(text.bytes.data(), 5), std::string("ab\0c\0", 5));
  EXPECT_EQ(slv::read_whole_file(dir.file("f").c_str(), 3, &text), slv::FileRead::TooLarge);
  ASSERT_EQ(slv::read_whole_file(dir.file("empty").c_str(), 3, &text), slv::FileRead::Ok);
  EXPECT_EQ(text.size(), 0u);
  ASSERT_EQ(text.bytes.size(), 1u);
  EXPECT_EQ(text.bytes[0], '\0');
  // A directory and a missing file both count as missing.
  EXPECT_EQ(slv::read_whole_file(dir.path().c_str(), 100, &text), slv::FileRead::CannotOpen);
  EXPECT_EQ(slv::read_whole_file(dir.file("none").c_str(), 100, &text),
            slv::FileRead::CannotOpen);
}

TEST_F(Library, FileTypeOtherThanLpIsRefused) {
  TempDir dir;
  const std::string name = dir.file("Simple");
  for (const char* type : {"mps", "", "lpx", "l"}) {
    EXPECT_EQ(SLVreadcopyprob(env, lp, name.c_str(), type), SLV_ERR_FILE_TYPE) << type;
    expect_one_error(SLV_ERR_FILE_TYPE);
  }
  // Any case of "lp" is the LP format: the read goes on to the file.
  for (const char* type : {"lp", "LP", "Lp", "lP"}) {
    EXPECT_EQ(SLVreadcopyprob(env, lp, name.c_str(), type), SLV_ERR_FILE_OPEN) << type;
    EXPECT_EQ(errors.lines.size(), 2u);
    errors.lines.clear();
  }
  EXPECT_EQ(SLVreadcopyprob(env, lp, nullptr, "lp"), SLV_ERR_NULL_POINTER);
  expect_one_error(SLV_ERR_NULL_POINTER);
  EXPECT_EQ(SLVreadcopyprob(env, lp, name.c_str(), nullptr), SLV_ERR_NULL_POINTER);
  expect_one_error(SLV_ERR_NULL_POINTER);
}

TEST_F(Library, FailedOpensNameEachFileTriedAndLeaveTheProblemAlone) {
  load_solved({"a", "b"});
  TempDir dir;
  const std::string missing = dir.file("Simple");
  EXPECT_EQ(SLVreadcopyprob(env, lp, missing.c_str(), "lp"), SLV_ERR_FILE_OPEN);
  ASSERT_EQ(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[0].find("'" + missing + "'"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[1].find("'" + missing + ".lp'"), std::string::npos) << errors.lines[1];
  errors.lines.clear();

  // A directory that cannot be read counts as missing too.
  TempDir holder;
  std::filesystem::create_directory(holder.file("Simple"));
  const std::string as_dir = holder.file("Simple");
  EXPECT_EQ(SLVreadcopyprob(env, lp, as_dir.c_str(), "lp"), SLV_ERR_FILE_OPEN);
  EXPECT_EQ(errors.lines.size(), 2u);
  errors.lines.clear();

  EXPECT_EQ(SLVgetnumcols(env, lp), 2);
  EXPECT_EQ(SLVgetstat(env, lp), SLV_STAT_OPTIMAL);
  double v = 0;
  EXPECT_EQ(SLVgetobjval(env, lp, &v), 0);
  EXPECT_EQ(v, 42.5);
}

TEST_F(Library, ReadLoadsOnlyAWholeValidFile) {
  TempDir dir;
  const std::string name = dir.file("Simple");
  struct Case {
    const char* text;
    int code, columns;
    bool mip;
  } cases[] = {
      {"Minimize\n obj: x + y\nSubject To\n c: x + y >= 1\nGeneral\n y\nEnd\n", 0, 2, true},
      {"Minimize\n obj: a + b + c\nSubject To\n c: a + b + c >= 1\nEnd\n", 0, 3, false},
      {"Maximize\n obj: x + y\nSubject To\n c: x + y <= 1\nSOS\n s: S1:: x:1 y:2\nEnd\n", 0,
       2, true},
      // Faults: the problem keeps the model of the read before.
      {"Minimize\n obj: x y\nEnd\n", SLV_ERR_FILE_FORMAT, 2, true},
      {"", SLV_ERR_FILE_FORMAT, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dir.write("Simple", c.text);
    EXPECT_EQ(SLVreadcopyprob(env, lp, name.c_str(), "lp"), c.code);
    if (c.code != 0) {
      expect_one_error(c.code);
      continue;
    }
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_EQ(SLVgetnumcols(env, lp), c.columns);
    EXPECT_EQ(lp->has_column_types, c.mip);
  }
  ASSERT_EQ(SLVgetnumcols(env, lp), 2);
  EXPECT_STREQ(lp->model.column_name(1), "y");
}

TEST_F(Library, ReadReportsWarningsAndNamesTheFaultyLine) {
  TempDir dir;
  // 25 rows without variables: the first 20 warnings, then their count.
  std::string text = "Minimize\n obj: x\nSubject To\n";
  for (int k = 0; k < 25; k++) text += " r" + std::to_string(k) + ": >= 0\n";
  dir.write("Simple.lp", text + "General\n x\nEnd\n");
  // Found under the ".lp" name: nothing said about the first name.
  EXPECT_EQ(SLVreadcopyprob(env, lp, dir.file("Simple").c_str(), "lp"), 0);
  EXPECT_TRUE(errors.lines.empty());
  ASSERT_EQ(warnings.lines.size(), 21u);
  EXPECT_EQ(warnings.lines.back(), "5 more warnings not shown");
  EXPECT_EQ(SLVgetnumcols(env, lp), 1);

  dir.write("bad", "Minimize\n obj: x\n\nSubject To\n c: x >= 1 2\nEnd\n");
  EXPECT_EQ(SLVreadcopyprob(env, lp, dir.file("bad").c_str(), "lp"), SLV_ERR_FILE_FORMAT);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("line 5"), std::string::npos) << errors.lines[0];
  EXPECT_EQ(errors.lines[0].rfind("SLV error 1203: ", 0), 0u) << errors.lines[0];
}

// ---- Optimizer -------------------------------------------------------------

struct Row {
  std::vector<std::pair<int, double>> terms;
  double lower, upper;
};

// Gives m the rows, building the column-wise matrix the model keeps.
void set_rows(lp::Model* m, const std::vector<Row>& rows) {
  const int n = m->num_columns();
  m->col_start.assign(1, 0);
  m->row_index.clear();
  m->value.clear();
  for (int j = 0; j < n; j++) {
    for (std::size_t r = 0; r < rows.size(); r++)
      for (const auto& [col, coef] : rows[r].terms)
        if (col == j) {
          m->row_index.push_back(static_cast<int>(r));
          m->value.push_back(coef);
        }
    m->col_start.push_back(static_cast<int>(m->row_index.size()));
  }
  for (std::size_t r = 0; r < rows.size(); r++) {
    m->row_names.push_back("r" + std::to_string(r));
    m->row_lower.push_back(rows[r].lower);
    m->row_upper.push_back(rows[r].upper);
  }
}

TEST_F(Library, OptimizerRecordsTheOutcomeQuietlyAtScreenIndicatorZero) {
  constexpr double inf = lp::kInfinity;
  // max x + y + 0.5, 2x + 2y <= 5, integers: 2.5 at x + y = 2.
  lp::Model optimal = make_model({"x", "y"});
  optimal.sense = lp::ObjectiveSense::Maximize;
  optimal.objective_offset = 0.5;
  set_rows(&optimal, {{{{0, 2.0}, {1, 2.0}}, -inf, 5.0}});
  // min x, 2x = 1, x integer: no integer solution.
  lp::Model infeasible = make_model({"x"});
  set_rows(&infeasible, {{{{0, 2.0}}, 1.0, 1.0}});
  struct Case {
    const char* name;
    lp::Model* model;
    int status;
    bool solution;
    double objective;
  } cases[] = {
      {"optimal", &optimal, SLV_STAT_OPTIMAL, true, 2.5},
      {"infeasible", &infeasible, SLV_STAT_INFEASIBLE, false, 0.0},
  };
  // No destination at all: nothing may reach either stream, the engine's
  // own prints included.
  SLVENVptr quiet = SLVopenenv(nullptr);
  SLVLPptr qlp = SLVcreateprob(quiet, nullptr, "quiet");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slv::install_model(qlp, lp::Model(*c.model));
    OutputCapture out(stdout), err(stderr);
    EXPECT_EQ(SLVmipopt(quiet, qlp), 0);
    EXPECT_EQ(out.finish(), "");
    EXPECT_EQ(err.finish(), "");
    EXPECT_EQ(SLVgetstat(quiet, qlp), c.status);
    double objval = -99;
    double x[2] = {-99, -99};
    EXPECT_EQ(SLVgetobjval(quiet, qlp, &objval), c.solution ? 0 : SLV_ERR_NO_SOLUTION);
    EXPECT_EQ(SLVgetx(quiet, qlp, x, 0, c.model->num_columns() - 1),
              c.solution ? 0 : SLV_ERR_NO_SOLUTION);
    EXPECT_NEAR(objval, c.solution ? c.objective : -99, 1e-9);
    if (c.solution) {
      EXPECT_NEAR(x[0] + x[1], 2.0, 1e-9);
    }
  }
  slv::destroy_prob(qlp);
  slv::destroy_env(quiet);
}

TEST_F(Library, OptimizerLogGoesThroughTheResultsChannel) {
  lp::Model m = make_model({"x", "y"});
  m.sense = lp::ObjectiveSense::Maximize;
  m.objective = {3.0, 2.0};
  set_rows(&m, {{{{0, 3.0}, {1, 2.0}}, -lp::kInfinity, 7.5}});
  slv::install_model(lp, std::move(m));
  LineCapture results;
  env->router.add(slv::Channel::Results, results.destination());
  OutputCapture out(stdout), err(stderr);
  EXPECT_EQ(SLVmipopt(env, lp), 0);
  EXPECT_EQ(out.finish(), "");
  EXPECT_EQ(err.finish(), "");
  EXPECT_FALSE(results.lines.empty());
  EXPECT_TRUE(errors.lines.empty());
  EXPECT_EQ(SLVgetstat(env, lp), SLV_STAT_OPTIMAL);
  double objval = 0;
  EXPECT_EQ(SLVgetobjval(env, lp, &objval), 0);
  EXPECT_NEAR(objval, 7.0, 1e-9);  // 3x + 2y <= 7.5 in integers: 7 (x = 1, y = 2)
}

// ---- Optimizer refusal ---------------------------------------------------

TEST_F(Library, OptimizerRefusesAProblemWithoutColumnTypes) {
  // The empty object of a failed read, then a continuous model.
  EXPECT_EQ(SLVmipopt(env, lp), SLV_ERR_NOT_MIP);
  expect_one_error(SLV_ERR_NOT_MIP);
  EXPECT_EQ(SLVgetstat(env, lp), SLV_STAT_NONE);

  slv::install_model(lp, make_model({"x", "y"}, lp::ColumnType::Continuous));
  EXPECT_FALSE(lp->has_column_types);
  lp->status = SLV_STAT_INFEASIBLE;  // an earlier outcome stays as it was
  EXPECT_EQ(SLVmipopt(env, lp), SLV_ERR_NOT_MIP);
  expect_one_error(SLV_ERR_NOT_MIP);
  EXPECT_EQ(SLVgetstat(env, lp), SLV_STAT_INFEASIBLE);
  double v = 3.0;
  EXPECT_EQ(SLVgetobjval(env, lp, &v), SLV_ERR_NO_SOLUTION);
  expect_one_error(SLV_ERR_NO_SOLUTION);
  EXPECT_EQ(v, 3.0);
}

// ---- Queries -------------------------------------------------------------

TEST_F(Library, ValueQueryRanges) {
  load_solved({"a", "b", "c"});
  struct Case {
    int begin, end, code, written;
  } cases[] = {
      {0, 2, 0, 3},  {1, 2, 0, 2},
      {2, 2, 0, 1},  {0, -1, 0, 0},  // the driver's range for no columns
      {2, 1, 0, 0},  {-1, 1, SLV_ERR_INDEX_RANGE, 0},
      {0, 3, SLV_ERR_INDEX_RANGE, 0}, {3, 3, SLV_ERR_INDEX_RANGE, 0},
      {5, -3, 0, 0},  // only begin >= 0 and end <= numcols - 1 are required
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.begin) + ".." + std::to_string(c.end));
    double x[5] = {-1, -1, -1, -1, -1};
    EXPECT_EQ(SLVgetx(env, lp, x, c.begin, c.end), c.code);
    if (c.code != 0) expect_one_error(c.code);
    EXPECT_TRUE(errors.lines.empty());
    for (int k = 0; k < 5; k++)
      EXPECT_EQ(x[k], k < c.written ? c.begin + k + 1 : -1.0) << "x[" << k << "]";
  }
  double objval = 0;
  EXPECT_EQ(SLVgetobjval(env, lp, &objval), 0);
  EXPECT_EQ(objval, 42.5);
  EXPECT_EQ(SLVgetobjval(env, lp, nullptr), SLV_ERR_NULL_POINTER);
  expect_one_error(SLV_ERR_NULL_POINTER);
}

TEST_F(Library, QueriesWithoutASolutionWriteNothing) {
  slv::install_model(lp, make_model({"a", "b"}));
  double x[2] = {-1, -1};
  double objval = -1;
  EXPECT_EQ(SLVgetobjval(env, lp, &objval), SLV_ERR_NO_SOLUTION);
  expect_one_error(SLV_ERR_NO_SOLUTION);
  EXPECT_EQ(SLVgetx(env, lp, x, 0, 1), SLV_ERR_NO_SOLUTION);
  expect_one_error(SLV_ERR_NO_SOLUTION);
  EXPECT_EQ(objval, -1);
  EXPECT_EQ(x[0], -1);
  EXPECT_EQ(x[1], -1);
  // Names do not depend on a solution.
  char* names[2] = {nullptr, nullptr};
  char store[8];
  int surplus = -5;
  EXPECT_EQ(SLVgetcolname(env, lp, names, store, 8, &surplus, 0, 1), 0);
  EXPECT_EQ(surplus, 4);
  EXPECT_STREQ(names[1], "b");
}

TEST_F(Library, NameQueryLayoutSurplusAndShortage) {
  load_solved({"a", "bb", "ccc"});  // "a\0bb\0ccc\0": 9 bytes
  char* const unset = reinterpret_cast<char*>(0x1);
  struct Case {
    int store, begin, end, code, surplus;
    std::string bytes;  // what the store holds afterwards
    int pointers;       // names whose pointer is set
  } cases[] = {
      {20, 0, 2, 0, 11, std::string("a\0bb\0ccc\0", 9), 3},
      {9, 0, 2, 0, 0, std::string("a\0bb\0ccc\0", 9), 3},  // a full store is a success
      {8, 0, 2, SLV_ERR_NEGATIVE_SURPLUS, -1, std::string("a\0bb\0ccc", 8), 3},
      {5, 0, 2, SLV_ERR_NEGATIVE_SURPLUS, -4, std::string("a\0bb\0", 5), 2},
      {4, 0, 2, SLV_ERR_NEGATIVE_SURPLUS, -5, std::string("a\0bb", 4), 2},
      {1, 0, 2, SLV_ERR_NEGATIVE_SURPLUS, -8, std::string("a", 1), 1},
      {0, 0, 2, SLV_ERR_NEGATIVE_SURPLUS, -9, "", 0},
      {20, 1, 2, 0, 13, std::string("bb\0ccc\0", 7), 2},
      {20, 2, 1, 0, 20, "", 0},  // an empty range uses nothing
      {20, -1, 2, SLV_ERR_INDEX_RANGE, 0, "", 0},
      {20, 0, 3, SLV_ERR_INDEX_RANGE, 0, "", 0},
      {-1, 0, 2, SLV_ERR_BAD_ARGUMENT, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("store " + std::to_string(c.store) + ", " + std::to_string(c.begin) + ".." +
                 std::to_string(c.end));
    char store[32];
    std::memset(store, '#', sizeof store);
    char* names[4] = {unset, unset, unset, unset};
    int surplus = 12345;
    EXPECT_EQ(SLVgetcolname(env, lp, names, store, c.store, &surplus, c.begin, c.end), c.code);
    if (c.code != 0) expect_one_error(c.code);
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(surplus, c.surplus);
    // Byte for byte: the layout, then nothing written past it.
    EXPECT_EQ(std::string(store, c.bytes.size()), c.bytes);
    for (std::size_t k = c.bytes.size(); k < sizeof store; k++)
      ASSERT_EQ(store[k], '#') << "byte " << k;
    int offset = 0;
    for (int k = 0; k < 4; k++) {
      if (k < c.pointers) {
        EXPECT_EQ(names[k], store + offset) << "name " << k;
        offset += static_cast<int>(std::strlen(lp->model.column_name(c.begin + k))) + 1;
      } else {
        EXPECT_EQ(names[k], unset) << "name " << k;
      }
    }
  }
}

TEST_F(Library, NameQueryOfTheDriverStoreSize) {
  // 50 one-character names fill 100 bytes exactly; ten names of 10
  // characters need 110.
  std::vector<std::string> fifty, ten;
  for (int k = 0; k < 50; k++) fifty.push_back(std::string(1, static_cast<char>(k < 26 ? 'a' + k : 'A' + k - 26)));
  for (int k = 0; k < 10; k++) ten.push_back("v00000000" + std::to_string(k));
  struct Case {
    const std::vector<std::string>* names;
    int code, surplus;
  } cases[] = {{&fifty, 0, 0}, {&ten, SLV_ERR_NEGATIVE_SURPLUS, -10}};
  for (const Case& c : cases) {
    slv::install_model(lp, make_model(*c.names));
    const int n = static_cast<int>(c.names->size());
    std::vector<char*> names(n, nullptr);
    char store[100];
    int surplus = 0;
    EXPECT_EQ(SLVgetcolname(env, lp, names.data(), store, 100, &surplus, 0, n - 1), c.code);
    if (c.code != 0) expect_one_error(c.code);
    EXPECT_EQ(surplus, c.surplus);
  }
}

TEST_F(Library, NameQueryWithoutNamesOrPointers) {
  char* names[1] = {nullptr};
  char store[8];
  int surplus = 77;
  // The empty problem object: the driver's range 0..-1 on no columns.
  EXPECT_EQ(SLVgetcolname(env, lp, names, store, 8, &surplus, 0, -1), SLV_ERR_NO_NAMES);
  expect_one_error(SLV_ERR_NO_NAMES);
  EXPECT_EQ(surplus, 0);
  load_solved({"a"});
  surplus = 77;
  EXPECT_EQ(SLVgetcolname(env, lp, nullptr, store, 8, &surplus, 0, 0), SLV_ERR_NULL_POINTER);
  expect_one_error(SLV_ERR_NULL_POINTER);
  EXPECT_EQ(surplus, 0);
  EXPECT_EQ(SLVgetcolname(env, lp, names, nullptr, 8, &surplus, 0, 0), SLV_ERR_NULL_POINTER);
  expect_one_error(SLV_ERR_NULL_POINTER);
  EXPECT_EQ(SLVgetcolname(env, lp, names, store, 8, nullptr, 0, 0), SLV_ERR_NULL_POINTER);
  expect_one_error(SLV_ERR_NULL_POINTER);
}

}  // namespace
