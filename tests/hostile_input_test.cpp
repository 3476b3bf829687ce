// The built program on hostile input: huge files generated here in the
// test's own directory, odd files, odd numbers, and an engine process that
// dies. Whatever comes, the program prints its lines and exits 0.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_dir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

bool starts_with(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// The lines of a run that ended normally, with nothing on standard error.
std::vector<std::string> run_lines(const TempDir& dir, const RunLimits& limits = RunLimits()) {
  const ProgramRun run = run_program(SLV_PROGRAM, dir.path(), limits);
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(!run.out.empty() && run.out.back() == '\n') << run.out;
  return split_lines(run.out);
}

// The lines of a failed read: the read's line, the optimizer's refusal, no
// solution, the objective line, no solution, no names, the surplus line.
void expect_read_failure(const std::vector<std::string>& lines, const std::string& read_line) {
  const std::vector<std::string> tail = {
      "SLV error 1301: The problem has no column types, so it is not a mixed-integer problem.",
      "SLV error 1401: No solution exists.",
      "Objectif value =  0.00",
      "SLV error 1401: No solution exists.",
      "SLV error 1403: No names exist: the problem has no columns.",
      "Surplus = 0"};
  ASSERT_GE(lines.size(), tail.size() + 1);
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()), tail);
  EXPECT_EQ(lines[lines.size() - tail.size() - 1], read_line);
}

// The driver's lines from the objective line on.
std::vector<std::string> from_objective(const std::vector<std::string>& lines) {
  for (std::size_t k = 0; k < lines.size(); k++)
    if (starts_with(lines[k], "Objectif value = "))
      return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(k), lines.end());
  ADD_FAILURE() << "no objective line";
  return {};
}

// Writes a file of the given parts, repeating the middle one count times,
// without building it in memory.
void write_repeated(const std::string& path, const std::string& head, const std::string& middle,
                    std::size_t count, const std::string& tail) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(head.data(), 1, head.size(), f);
  // Many copies per write keep this fast.
  std::string block;
  const std::size_t per_block = std::max<std::size_t>(1, (1 << 20) / std::max<std::size_t>(1, middle.size()));
  for (std::size_t k = 0; k < per_block; k++) block += middle;
  std::size_t left = count;
  while (left >= per_block) {
    std::fwrite(block.data(), 1, block.size(), f);
    left -= per_block;
  }
  for (; left > 0; left--) std::fwrite(middle.data(), 1, middle.size(), f);
  std::fwrite(tail.data(), 1, tail.size(), f);
  ASSERT_EQ(std::fclose(f), 0);
}

// ---- Big files ------------------------------------------------------------

TEST(HostileBig, TwoHundredMegabytesOnOneLine) {
  // No line end at all: an objective of two million terms over x and y,
  // spread in runs of a thousand between a megabyte of blanks each. Read
  // whole, summed, and loaded as a continuous model.
  std::string block;
  for (int k = 0; k < 1000; k++) block += " + 2 x - y";
  block += std::string(1000000 - block.size(), ' ');
  TempDir dir;
  write_repeated(dir.file("Simple"), "Minimize obj: x", block, 200, "");
  const auto lines = run_lines(dir);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(from_objective(lines),
            (std::vector<std::string>{"Objectif value =  0.00", "SLV error 1401: No solution exists.",
                                      "x =  0.00", "y =  0.00", "Surplus = 96"}));
  EXPECT_TRUE(starts_with(lines[0], "Warning reading LP file 'Simple', line 1: ")) << lines[0];
}

TEST(HostileBig, MillionTinyRows) {
  // 12 MB of rows of two terms: read in linear time and bounded memory.
  TempDir dir;
  write_repeated(dir.file("Simple"), "Minimize\n obj: x + y\nSubject To\n", " x + y >= 1\n", 1000000,
                 "End\n");
  const ProgramRun run = run_program(SLV_PROGRAM, dir.path());
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.err, "");
  const auto lines = split_lines(run.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "SLV error 1301: The problem has no column types, so it is not a mixed-integer problem.");
  EXPECT_EQ(lines.back(), "Surplus = 96");
  // A generous bound against memory that grows faster than the file; the
  // sanitizer's and a wrapper's own memory would blur it.
  if (!kSanitized && !program_wrapped()) {
    EXPECT_LT(run.max_rss_kb, 400 * 1024) << "peak memory " << run.max_rss_kb << " KB";
  }
}

TEST(HostileBig, FileAboveTheSizeLimitIsRefused) {
  // A sparse file one byte over 1 GiB: refused from its size, never read.
  TempDir dir;
  const int fd = open(dir.file("Simple").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, (off_t{1} << 30) + 1), 0);
  close(fd);
  expect_read_failure(run_lines(dir),
                      "SLV error 1204: File 'Simple' is larger than the limit of 1073741824 bytes.");
}

TEST(Hostile, NameOfHundredThousandBytes) {
  TempDir dir;
  dir.write("Simple", "Minimize\n obj: " + std::string(100000, 'n') + "\nEnd\n");
  expect_read_failure(run_lines(dir),
                      "SLV error 1203: Error reading LP file 'Simple', line 2, column 7: name longer "
                      "than 255 bytes, found '" + std::string(30, 'n') + "...'.");
}

// ---- Files that are not model files ----------------------------------------

TEST(Hostile, DirectoriesUnderBothNames) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("Simple"));
  std::filesystem::create_directory(dir.file("Simple.lp"));
  const auto lines = run_lines(dir);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "SLV error 1201: Could not open file 'Simple': Is a directory.");
  expect_read_failure(lines, "SLV error 1201: Could not open file 'Simple.lp': Is a directory.");
}

TEST(Hostile, SpecialFilesCountAsMissing) {
  // A pipe without a writer would block the open, a device would never end:
  // neither is a model file, so the ".lp" name is tried as for a missing one.
  RunLimits limits;
  limits.timeout_seconds = program_wrapped() ? 120 : 20;
  {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("Simple").c_str(), 0600), 0);
    dir.write("Simple.lp", "Maximize\n obj: 2.5 x\nSubject To\n c: x <= 5\nGeneral\n x\nEnd\n");
    const auto lines = run_lines(dir, limits);
    EXPECT_EQ(from_objective(lines),
              (std::vector<std::string>{"Objectif value = 12.50", "x =  5.00", "Surplus = 98"}));
  }
  {
    TempDir dir;
    std::filesystem::create_symlink("/dev/zero", dir.file("Simple"));
    const auto lines = run_lines(dir, limits);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "SLV error 1201: Could not open file 'Simple': not a regular file.");
    expect_read_failure(lines, "SLV error 1201: Could not open file 'Simple.lp': No such file or directory.");
  }
}

TEST(Hostile, BinaryFile) {
  TempDir dir;
  std::string bytes;
  for (int k = 0; k < 4096; k++) bytes += static_cast<char>((k * 131 + 7) & 0xff);
  dir.write("Simple", bytes);
  const auto lines = run_lines(dir);
  ASSERT_GE(lines.size(), 7u);
  EXPECT_TRUE(starts_with(lines[lines.size() - 7], "SLV error 1203: Error reading LP file 'Simple', line 1, column 1: unexpected control character 0x07"))
      << lines[lines.size() - 7];
}

// ---- Files that end in the middle of a statement ---------------------------

struct Truncated {
  const char* title;
  const char* text;
  const char* line;  // the read's failure line
};

TEST(Hostile, FileEndsMidStatement) {
  const Truncated cases[] = {
      {"AfterPlus", "Minimize\n obj: x +",
       "SLV error 1203: Error reading LP file 'Simple', line 2, column 10: expected a term after "
       "'+' in the objective, found end of file."},
      {"AfterSense", "Minimize\n obj: x\nSubject To\n c: x + y <=",
       "SLV error 1203: Error reading LP file 'Simple', line 4, column 13: expected a number "
       "after '<=' in constraint 'c', found end of file."},
      {"AfterLabel", "Minimize\n obj: x\nSubject To\n c:",
       "SLV error 1203: Error reading LP file 'Simple', line 4, column 4: constraint 'c' has no "
       "body, found end of file."},
      {"InBounds", "Minimize\n obj: x\nSubject To\n c: x >= 1\nBounds\n x <=",
       "SLV error 1203: Error reading LP file 'Simple', line 6, column 6: expected a number "
       "after '<=' in the Bounds section, found end of file."},
  };
  for (const Truncated& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir dir;
    dir.write("Simple", c.text);
    expect_read_failure(run_lines(dir), c.line);
  }
}

// ---- Numbers in their places -----------------------------------------------

struct NumberCase {
  const char* title;
  const char* model;
  std::vector<std::string> driver;  // the lines from the objective line on
  const char* first_line;           // the program's first line, or null
};

TEST(Hostile, OddNumbers) {
  const char* const no_names[] = {"Objectif value =  0.00", "SLV error 1401: No solution exists.",
                                  "SLV error 1403: No names exist: the problem has no columns.",
                                  "Surplus = 0"};
  const std::vector<std::string> failed(std::begin(no_names), std::end(no_names));
  const NumberCase cases[] = {
      // A right-hand side beyond 1e20 is infinite: the row is free.
      {"HugeRightHandSide", "Minimize\n obj: x\nSubject To\n c: x <= 1e400\nGeneral\n x\nEnd\n",
       {"Objectif value =  0.00", "x =  0.00", "Surplus = 98"},
       "Warning reading LP file 'Simple', line 4: constraint 'c' is free (it has no finite side)."},
      {"HugeCoefficient", "Minimize\n obj: 1e400 x\nSubject To\n c: x <= 1\nGeneral\n x\nEnd\n",
       failed,
       "SLV error 1203: Error reading LP file 'Simple', line 2, column 7: number out of range: "
       "'1e400'."},
      {"NegativeZero",
       "Maximize\n obj: -0 x + y\nSubject To\n c: x + y <= 3\nBounds\n x <= -0\nGeneral\n x y\nEnd\n",
       {"Objectif value =  3.00", "x =  0.00", "y =  3.00", "Surplus = 96"}, nullptr},
      {"Underflow", "Maximize\n obj: 1e-400 x + y\nSubject To\n c: x + y <= 3\nGeneral\n x y\nEnd\n",
       {"Objectif value =  3.00", "x =  0.00", "y =  3.00", "Surplus = 96"}, nullptr},
      // nan is no number, so it is a name wherever a name may stand.
      {"NanAsName", "Maximize\n obj: 2 nan\nSubject To\n c: nan <= 3\nGeneral\n nan\nEnd\n",
       {"Objectif value =  6.00", "nan =  3.00", "Surplus = 96"}, nullptr},
      {"NanAsRightHandSide", "Maximize\n obj: x\nSubject To\n c: x <= nan\nGeneral\n x\nEnd\n",
       failed,
       "SLV error 1203: Error reading LP file 'Simple', line 4, column 10: variables are not "
       "allowed on the right-hand side; move them to the left in constraint 'c', found 'nan'."},
      // 0x10 is 0 times the column x10.
      {"HexLooking",
       "Maximize\n obj: 0x10 + y\nSubject To\n c: 0x10 + y <= 4\n d: x10 <= 2\nGeneral\n x10 y\nEnd\n",
       {"Objectif value =  4.00", "x10 =  0.00", "y =  4.00", "Surplus = 94"}, nullptr},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir dir;
    dir.write("Simple", c.model);
    const auto lines = run_lines(dir);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(from_objective(lines), c.driver);
    if (c.first_line) {
      EXPECT_EQ(lines[0], c.first_line);
    }
  }
}

// ---- An engine process that dies --------------------------------------------

// A market-split problem (4 rows, 30 binaries, weights below 100): tiny to
// read and far too hard to finish within seconds of search.
std::string market_split() {
  unsigned long long seed = 12345;
  auto next = [&seed] {
    seed = (seed * 1103515245 + 12345) % 2147483648ULL;
    return static_cast<int>(seed % 100);
  };
  std::string text = "Minimize\n obj: s0 + s1 + s2 + s3 + t0 + t1 + t2 + t3\nSubject To\n";
  for (int i = 0; i < 4; i++) {
    int sum = 0;
    text += " c" + std::to_string(i) + ":";
    for (int j = 0; j < 30; j++) {
      const int a = next();
      sum += a;
      text += " + " + std::to_string(a) + " x" + std::to_string(j);
    }
    text += " + s" + std::to_string(i) + " - t" + std::to_string(i) + " = " + std::to_string(sum / 2) + "\n";
  }
  text += "Binary\n";
  for (int j = 0; j < 30; j++) text += " x" + std::to_string(j) + "\n";
  return text + "End\n";
}

TEST(Hostile, EngineProcessDies) {
  // A processor-time limit holds for each process on its own: the program
  // reads in a fraction of it, the engine's process exceeds it in its search
  // and is killed. The program reports that and still prints every line.
  TempDir dir;
  dir.write("Simple", market_split());
  RunLimits limits;
  limits.cpu_seconds = program_wrapped() ? 30 : 2;
  const auto lines = run_lines(dir, limits);
  const auto driver = from_objective(lines);
  ASSERT_GE(lines.size(), driver.size() + 2);
  const std::string& engine = lines[lines.size() - driver.size() - 2];
  EXPECT_TRUE(starts_with(engine, "SLV error 1303: The engine was stopped by signal ")) << engine;
  EXPECT_EQ(lines[lines.size() - driver.size() - 1], "SLV error 1401: No solution exists.");

  // Columns s0..s3, t0..t3, x0..x29 take 134 bytes with their zero bytes.
  std::vector<std::string> want = {"Objectif value =  0.00", "SLV error 1401: No solution exists.",
                                   "SLV error 1404: The name store of 100 bytes is 34 bytes too "
                                   "small for the names of columns 0 to 37."};
  for (const char* n : {"s0", "s1", "s2", "s3", "t0", "t1", "t2", "t3"}) want.push_back(std::string(n) + " =  0.00");
  for (int j = 0; j < 30; j++) want.push_back("x" + std::to_string(j) + " =  0.00");
  want.push_back("Surplus = -34");
  EXPECT_EQ(driver, want);
}

}  // namespace
