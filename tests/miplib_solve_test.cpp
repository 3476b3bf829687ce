// Every model of the shared corpus solves to its published optimum: once
// through the library's calls, to full precision, and once through the
// program, as its printed lines show it.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "corpus.h"
#include "env.h"
#include "prob.h"
#include "program_run.h"
#include "slv.h"
#include "temp_dir.h"

namespace {

class MiplibSolve : public ::testing::TestWithParam<CorpusEntry> {
 protected:
  void SetUp() override {
    if (GetParam().file.empty()) GTEST_SKIP() << "no corpus at " << corpus_dir();
  }
  std::string path() const { return corpus_dir() + "/" + GetParam().file; }
};

TEST_P(MiplibSolve, LibraryProvesThePublishedOptimum) {
  const CorpusEntry& e = GetParam();
  int status = -1;
  SLVENVptr env = SLVopenenv(&status);
  ASSERT_NE(env, nullptr);
  SLVLPptr lp = SLVcreateprob(env, &status, e.name.c_str());
  ASSERT_EQ(SLVreadcopyprob(env, lp, path().c_str(), "lp"), 0);
  EXPECT_EQ(SLVgetnumcols(env, lp), e.columns);
  ASSERT_EQ(SLVmipopt(env, lp), 0);
  EXPECT_EQ(SLVgetstat(env, lp), SLV_STAT_OPTIMAL);
  double objective = 0;
  ASSERT_EQ(SLVgetobjval(env, lp, &objective), 0);
  EXPECT_LE(std::fabs(objective - e.optimum), 1e-6 * std::max(1.0, std::fabs(e.optimum)))
      << "found " << objective << ", published " << e.optimum;
  slv::destroy_prob(lp);
  slv::destroy_env(env);
}

TEST_P(MiplibSolve, ProgramPrintsTheOptimumAndEveryColumn) {
  const CorpusEntry& e = GetParam();
  TempDir dir;
  dir.write("Simple", read_file(path()));
  ProgramRun run = run_program(SLV_PROGRAM, dir.path());
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");

  std::vector<std::string> lines = split_lines(run.out);
  std::size_t objective_line = 0;
  while (objective_line < lines.size() && lines[objective_line].rfind("Objectif value = ", 0) != 0)
    ++objective_line;
  ASSERT_LT(objective_line, lines.size()) << run.out;
  // Two decimals are printed; a large optimum may differ from the table in
  // the last of them while agreeing to the solver's relative tolerance.
  const double printed = std::stod(lines[objective_line].substr(17));
  EXPECT_LE(std::fabs(printed - e.optimum), std::max(0.005, 1e-6 * std::fabs(e.optimum)))
      << lines[objective_line] << ", published " << e.optimum;
  EXPECT_GT(objective_line, 0u) << "the optimizer's log comes first";

  // Behind the objective: the name query's shortage line when the names
  // need more than the driver's 100-byte store, one line per column, and
  // the surplus line.
  std::size_t shortage = lines.size() - objective_line - 1 - e.columns - 1;
  EXPECT_LE(shortage, 1u) << run.out;
  EXPECT_EQ(lines.back().rfind("Surplus = ", 0), 0u);
}

std::vector<CorpusEntry> cases() {
  std::vector<CorpusEntry> v = corpus_entries();
  if (v.empty()) v.push_back({});  // lets the one case skip
  return v;
}

std::string case_name(const ::testing::TestParamInfo<CorpusEntry>& info) {
  std::string name = info.param.name.empty() ? "absent" : info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, MiplibSolve, ::testing::ValuesIn(cases()), case_name);

}  // namespace
