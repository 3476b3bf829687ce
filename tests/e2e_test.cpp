// The built program, run as a user runs it: a fresh directory holding the
// model file, no arguments, standard input from /dev/null. Each case checks
// the driver's lines exactly and where the library's lines stand.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "program_run.h"
#include "temp_dir.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

struct Expected {
  // The objective line, the variable lines and the surplus line.
  std::vector<std::string> driver;
  // Library lines before the objective line (the model read, the
  // optimizer's log or its refusal, the objective query's failure).
  int before_min = 0;
  int before_max = 1 << 30;
  // Failure lines between the objective line and the first variable line.
  int between = 0;
};

bool is_failure_line(const std::string& line) { return line.rfind("SLV error ", 0) == 0; }

// Runs the program on files and checks its output against want; returns
// the library lines that came before the objective line.
std::vector<std::string> check_run(const Files& files, const Expected& want) {
  TempDir dir;
  for (const auto& [name, content] : files) dir.write(name, content);
  const ProgramRun run = run_program(SLV_PROGRAM, dir.path());
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");

  const std::vector<std::string> lines = split_lines(run.out);
  std::size_t objective = 0;
  while (objective < lines.size() && lines[objective].rfind("Objectif value = ", 0) != 0)
    objective++;
  if (objective == lines.size()) {
    ADD_FAILURE() << "no objective line in:\n" << run.out;
    return {};
  }
  EXPECT_GE(static_cast<int>(objective), want.before_min) << run.out;
  EXPECT_LE(static_cast<int>(objective), want.before_max) << run.out;
  EXPECT_EQ(lines[objective], want.driver.front()) << run.out;

  std::size_t k = objective + 1;
  for (int n = 0; n < want.between; n++, k++) {
    if (k >= lines.size() || !is_failure_line(lines[k])) {
      ADD_FAILURE() << "expected failure line " << n + 1 << " after the objective line in:\n"
                    << run.out;
      return {};
    }
  }
  const std::vector<std::string> rest(lines.begin() + static_cast<std::ptrdiff_t>(k),
                                      lines.end());
  const std::vector<std::string> driver_rest(want.driver.begin() + 1, want.driver.end());
  EXPECT_EQ(rest, driver_rest) << run.out;
  EXPECT_EQ(run.out.back(), '\n');
  return std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(objective));
}

// ---- Models with their hand-worked optima ---------------------------------

const char* const kZero =  // x integer >= 0, minimised: 0
    "Minimize\n obj: x\nSubject To\n c: x >= 0\nGeneral\n x\nEnd\n";
const char* const kTwelveFifty =  // 2.5 x with x <= 5 integer: 12.5 at x = 5
    "Maximize\n obj: 2.5 x\nSubject To\n c: x <= 5\nGeneral\n x\nEnd\n";
const char* const kWide =  // 123.456 b, b binary: 123.456 at b = 1
    "Maximize\n obj: 123.456 b\nSubject To\n c: b <= 1\nBinary\n b\nEnd\n";

struct Case {
  const char* name;
  Files files;
  Expected want;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Solves : public ::testing::TestWithParam<Case> {};

TEST_P(Solves, PrintsTheOptimum) { check_run(GetParam().files, GetParam().want); }

std::string names_model(const std::vector<std::string>& names, const std::string& first_bound) {
  std::string text = "Minimize\n obj:";
  for (const std::string& n : names) text += " + " + n;
  text += "\nSubject To\n c: " + first_bound + "\nGeneral\n";
  for (const std::string& n : names) text += " " + n + "\n";
  return text + "End\n";
}

std::vector<Case> solve_cases() {
  std::vector<Case> cases;
  cases.push_back({"ObjectiveZero", {{"Simple", kZero}},
                   {{"Objectif value =  0.00", "x =  0.00", "Surplus = 98"}, 1}});
  cases.push_back({"ObjectiveTwelveFifty", {{"Simple", kTwelveFifty}},
                   {{"Objectif value = 12.50", "x =  5.00", "Surplus = 98"}, 1}});
  cases.push_back({"ObjectiveWiderThanFive", {{"Simple", kWide}},
                   {{"Objectif value = 123.46", "b =  1.00", "Surplus = 98"}, 1}});

  // max 3x + 2y + 1.25, x + y <= 4.5, x - y <= 1, integers: x = y = 2 only.
  cases.push_back({"MaximisationWithConstant",
                   {{"Simple",
                     "Maximize\n obj: 3 x + 2 y + 1.25\nSubject To\n c1: x + y <= 4.5\n"
                     " c2: x - y <= 1\nGeneral\n x y\nEnd\n"}},
                   {{"Objectif value = 11.25", "x =  2.00", "y =  2.00", "Surplus = 96"}, 1}});

  // min y, y free, -3 <= x <= -1, y + 2x >= -7.5, integers: y >= -5.5 - ...
  // only x = -1, y = -5 reaches y = -5. Columns in order of appearance: y, x.
  cases.push_back({"NegativeAndFreeBounds",
                   {{"Simple",
                     "Minimize\n obj: y\nSubject To\n c: y + 2 x >= -7.5\nBounds\n"
                     " -3 <= x <= -1\n y free\nGeneral\n x y\nEnd\n"}},
                   {{"Objectif value = -5.00", "y = -5.00", "x = -1.00", "Surplus = 96"}, 1}});

  // SOS1 over x, y, z (continuous): one of them non-zero; y = 1 gives 2,
  // better than x = 1 (1) or z = 0.5 (1.5); without the set it would be 4.
  cases.push_back({"SpecialOrderedSet",
                   {{"Simple",
                     "Maximize\n obj: x + 2 y + 3 z\nSubject To\n c: x + y + z <= 2\nBounds\n"
                     " x <= 1\n y <= 1\n z <= 0.5\nSOS\n s1: S1:: x:1 y:2 z:3\nEnd\n"}},
                   {{"Objectif value =  2.00", "x =  0.00", "y =  1.00", "z =  0.00",
                     "Surplus = 94"},
                    1}});

  // s is 0 or in [2, 8]: covering s + y >= 1 costs 3 with y, 2 with s = 2
  // (1 if s could be 1).
  cases.push_back({"SemiContinuous",
                   {{"Simple",
                     "Minimize\n obj: s + 3 y\nSubject To\n c: s + y >= 1\nBounds\n"
                     " 2 <= s <= 8\n y <= 10\nSemi-Continuous\n s\nEnd\n"}},
                   {{"Objectif value =  2.00", "s =  2.00", "y =  0.00", "Surplus = 96"}, 1}});

  // 50 one-character names take exactly the 100-byte store: surplus 0.
  std::vector<std::string> fifty;
  for (int k = 0; k < 50; k++)
    fifty.push_back(std::string(1, static_cast<char>(k < 26 ? 'a' + k : 'A' + k - 26)));
  Expected exact{{"Objectif value =  3.00"}, 1};
  for (const std::string& n : fifty) exact.driver.push_back(n + (n == "a" ? " =  3.00" : " =  0.00"));
  exact.driver.push_back("Surplus = 0");
  cases.push_back({"NamesFillTheStore", {{"Simple", names_model(fifty, "a >= 3")}}, exact});

  // Ten names of ten characters need 110 bytes: one shortage line, the
  // surplus -10, and still every name whole.
  std::vector<std::string> ten;
  for (int k = 0; k < 10; k++) ten.push_back("v00000000" + std::to_string(k));
  Expected short_store{{"Objectif value =  2.00"}, 1, 1 << 30, 1};
  for (const std::string& n : ten)
    short_store.driver.push_back(n + (n == ten[0] ? " =  2.00" : " =  0.00"));
  short_store.driver.push_back("Surplus = -10");
  cases.push_back({"NamesNeedMoreThanTheStore",
                   {{"Simple", names_model(ten, ten[0] + " >= 2")}}, short_store});

  // 120 binaries, at most one of them 1, the last worth most: x120 = 1.
  // Names x1..x120 take 9*3 + 90*4 + 21*5 = 492 bytes: surplus -392.
  std::string many = "Maximize\n obj:";
  for (int k = 1; k <= 120; k++) many += " + " + std::to_string(k) + " x" + std::to_string(k);
  many += "\nSubject To\n c:";
  for (int k = 1; k <= 120; k++) many += " + x" + std::to_string(k);
  many += " <= 1\nBinary\n";
  for (int k = 1; k <= 120; k++) many += " x" + std::to_string(k) + "\n";
  many += "End\n";
  Expected wide{{"Objectif value = 120.00"}, 1, 1 << 30, 1};
  for (int k = 1; k <= 120; k++)
    wide.driver.push_back("x" + std::to_string(k) + (k == 120 ? " =  1.00" : " =  0.00"));
  wide.driver.push_back("Surplus = -392");
  cases.push_back({"MoreThanHundredColumns", {{"Simple", many}}, wide});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Models, Solves, ::testing::ValuesIn(solve_cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

// ---- Runs without a solution ----------------------------------------------

TEST(Program, InfeasibleModelPrintsNoSolutionLines) {
  // 2x = 1 has no integer solution.
  const auto before =
      check_run({{"Simple", "Minimize\n obj: x\nSubject To\n c: 2 x = 1\nBounds\n x <= 10\n"
                            "General\n x\nEnd\n"}},
                {{"Objectif value =  0.00", "x =  0.00", "Surplus = 98"}, 2, 1 << 30, 1});
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.back().rfind("SLV error 1401: ", 0), 0u) << before.back();
  EXPECT_FALSE(is_failure_line(before.front()));  // the optimizer's log comes first
}

TEST(Program, ContinuousModelIsRefusedButNamed) {
  const auto before = check_run(
      {{"Simple", "Minimize\n obj: x + y\nSubject To\n c: x + y >= 2\nEnd\n"}},
      {{"Objectif value =  0.00", "x =  0.00", "y =  0.00", "Surplus = 96"}, 2, 2, 1});
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].rfind("SLV error 1301: ", 0), 0u) << before[0];
  EXPECT_EQ(before[1].rfind("SLV error 1401: ", 0), 0u) << before[1];
}

TEST(Program, ModelWithoutColumns) {
  const auto before = check_run({{"Simple", "Minimize\n obj:\nSubject To\nEnd\n"}},
                                {{"Objectif value =  0.00", "Surplus = 0"}, 2, 2, 2});
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[0].rfind("SLV error 1301: ", 0), 0u) << before[0];
}

// ---- Which file is read ------------------------------------------------------

TEST(Program, FallsBackToTheLpNameSilently) {
  const auto before = check_run({{"Simple.lp", kTwelveFifty}},
                                {{"Objectif value = 12.50", "x =  5.00", "Surplus = 98"}, 1});
  for (const std::string& line : before) EXPECT_FALSE(is_failure_line(line)) << line;
}

// A name that exists but is no regular file is passed over for the ".lp"
// name; a FIFO must not block the read.
TEST(Program, NonRegularFileNamedSimpleCountsAsMissing) {
  const std::vector<std::pair<const char*, void (*)(const std::string&)>> kinds = {
      {"directory", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
  };
  for (const auto& [kind, make] : kinds) {
    SCOPED_TRACE(kind);
    TempDir dir;
    make(dir.file("Simple"));
    dir.write("Simple.lp", kTwelveFifty);
    const ProgramRun run = run_program(SLV_PROGRAM, dir.path(), 60);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.err, "");
    const auto lines = split_lines(run.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Objectif value = 12.50");
    EXPECT_EQ(run.out.find("SLV error"), std::string::npos) << run.out;
  }
}

TEST(Program, InvalidSimpleIsReadEvenBesideAValidLpFile) {
  // Each fault stands on the line given; the second file would earn a
  // warning (Bounds after General) before its fault, which a failed read
  // does not show: its one failure line is all.
  const std::vector<std::pair<std::string, std::string>> invalid = {
      {"\\ a comment on line 1\nMinimize\n obj: x y\nEnd\n", "'Simple', line 3"},
      {"Minimize\n obj: x\nGeneral\n x\nBounds\n x <= 4\nSubject To\n d: x y\nEnd\n",
       "'Simple', line 8"},
  };
  for (const auto& [text, where] : invalid) {
    SCOPED_TRACE(where);
    const auto before = check_run({{"Simple", text}, {"Simple.lp", kZero}},
                                  {{"Objectif value =  0.00", "Surplus = 0"}, 3, 3, 2});
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0].rfind("SLV error 1203: ", 0), 0u) << before[0];
    EXPECT_NE(before[0].find(where), std::string::npos) << before[0];
    EXPECT_EQ(before[0].find("Simple.lp"), std::string::npos) << before[0];
    EXPECT_EQ(before[1].rfind("SLV error 1301: ", 0), 0u) << before[1];
    EXPECT_EQ(before[2].rfind("SLV error 1401: ", 0), 0u) << before[2];
  }
}

TEST(Program, NeitherFileExists) {
  TempDir dir;
  const ProgramRun run = run_program(SLV_PROGRAM, dir.path());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  const auto lines = split_lines(run.out);
  // Two failed opens, the refusal, no solution, the objective line, no
  // solution, no names, the surplus line.
  const char* const heads[] = {"SLV error 1201: ", "SLV error 1201: ", "SLV error 1301: ",
                               "SLV error 1401: ", "Objectif value =  0.00", "SLV error 1401: ",
                               "SLV error 1403: ", "Surplus = 0"};
  ASSERT_EQ(lines.size(), std::size(heads)) << run.out;
  for (std::size_t k = 0; k < lines.size(); k++)
    EXPECT_EQ(lines[k].rfind(heads[k], 0), 0u) << lines[k];
  EXPECT_NE(lines[0].find("'Simple'"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("'Simple.lp'"), std::string::npos) << lines[1];
}

}  // namespace

// ---- Where standard output goes ---------------------------------------------

// Through a pipe standard output is fully buffered, as it is into a file;
// either way the library's lines and the driver's stand in the order they
// were made. Runs differ only in the engine's timings, so digits are masked.
TEST(Program, PipeAndFileGiveTheSameLines) {
  auto masked = [](std::string text) {
    for (char& c : text)
      if (std::isdigit(static_cast<unsigned char>(c))) c = '#';
    return text;
  };
  std::vector<std::string> ten;
  for (int k = 0; k < 10; k++) ten.push_back("v00000000" + std::to_string(k));
  // Each with the failure lines that must stand right behind the objective
  // line: written by the library between two of the driver's printf calls.
  const std::vector<std::tuple<const char*, Files, std::vector<std::string>>> runs = {
      {"neither file", {}, {"SLV error 1401: ", "SLV error 1403: "}},
      {"continuous model",
       {{"Simple", "Minimize\n obj: x\nSubject To\n c: x >= 1\nEnd\n"}},
       {"SLV error 1401: "}},
      {"names beyond the store",
       {{"Simple", names_model(ten, ten[0] + " >= 2")}},
       {"SLV error 1404: "}},
  };
  for (const auto& [what, files, between] : runs) {
    SCOPED_TRACE(what);
    TempDir dir;
    for (const auto& [name, content] : files) dir.write(name, content);
    RunLimits to_pipe;
    to_pipe.stdout_to_pipe = true;
    const ProgramRun piped = run_program(SLV_PROGRAM, dir.path(), to_pipe);
    const ProgramRun filed = run_program(SLV_PROGRAM, dir.path());
    EXPECT_EQ(piped.exit_status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(masked(piped.out), masked(filed.out));
    const std::vector<std::string> lines = split_lines(piped.out);
    std::size_t objective = 0;
    while (objective < lines.size() && lines[objective].rfind("Objectif value = ", 0) != 0)
      objective++;
    ASSERT_LT(objective + between.size(), lines.size()) << piped.out;
    EXPECT_GT(objective, 0u) << piped.out;
    for (std::size_t k = 0; k < between.size(); k++)
      EXPECT_EQ(lines[objective + 1 + k].rfind(between[k], 0), 0u) << piped.out;
    EXPECT_EQ(lines.back().rfind("Surplus = ", 0), 0u) << piped.out;
  }
}
