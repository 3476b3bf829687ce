// Tests of the general routines: the shuffle and its comparison, the word
// skipper and the console pause.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Routine.h"

namespace {

const uint16 kTail = 0xDEADBEEF;  // marks the elements behind the count
const unsigned kSeed = 12345;

// The keys the shuffle will draw from kSeed, plus the draw that follows.
std::vector<uint16> ReplayKeys(uint16 count) {
  srand(kSeed);
  std::vector<uint16> keys;
  for (uint16 i = 0; i <= count; i++) keys.push_back(static_cast<uint16>(rand()) % 100000u);
  return keys;
}

class ShuffleTest : public testing::TestWithParam<uint16> {};

TEST_P(ShuffleTest, KeepsValuesTailAndSortsOnReplayedKeys) {
  const uint16 count = GetParam();
  const std::vector<uint16> keys = ReplayKeys(count);

  // Distinct values, so each output value names the index it came from.
  std::vector<uint16> data(count + 8, kTail);
  for (uint16 i = 0; i < count; i++) data[i] = 1000 + 3 * i;
  const std::vector<uint16> before = data;

  srand(kSeed);
  MelangerTableau(data.data(), count);
  // Exactly one draw per element: the next draw is the replay's next one.
  EXPECT_EQ(static_cast<uint16>(rand()) % 100000u, keys[count]);

  for (size_t i = count; i < data.size(); i++) EXPECT_EQ(data[i], kTail) << "tail cell " << i;

  std::vector<uint16> got(data.begin(), data.begin() + count);
  std::vector<uint16> want(before.begin(), before.begin() + count);
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  ASSERT_EQ(got, want);

  for (uint16 i = 1; i < count; i++) {
    EXPECT_LE(keys[(data[i - 1] - 1000) / 3], keys[(data[i] - 1000) / 3]) << "position " << i;
  }
}

TEST_P(ShuffleTest, PermutationDependsOnGeneratorStateAlone) {
  const uint16 count = GetParam();
  std::vector<uint16> index(count), other(count);
  for (uint16 i = 0; i < count; i++) {
    index[i] = i;
    other[i] = (i * 7919u) % 5;  // a different array, full of equal values
  }
  const std::vector<uint16> otherBefore = other;

  srand(kSeed);
  MelangerTableau(index.data(), count);
  srand(kSeed);
  MelangerTableau(other.data(), count);

  // index now holds the permutation; equal values follow it like any other.
  for (uint16 i = 0; i < count; i++) EXPECT_EQ(other[i], otherBefore[index[i]]) << "position " << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, ShuffleTest, testing::Values(0u, 1u, 2u, 100u, 101u, 1000u),
                         [](const testing::TestParamInfo<uint16>& info) {
                           return "n" + std::to_string(info.param);
                         });

TEST(Shuffle, CountZeroReadsNothingAndDrawsNothing) {
  const uint16 firstKey = ReplayKeys(0)[0];
  srand(kSeed);
  MelangerTableau(nullptr, 0);
  EXPECT_EQ(static_cast<uint16>(rand()) % 100000u, firstKey);
}

TEST(CompareMixTable, SignFollowsKeysAlone) {
  struct Case {
    MixEntry a, b;
    int want;
  };
  const Case cases[] = {
      {{1, 0}, {2, 0}, 0},
      {{9, 42}, {1, 42}, 0},
      {{7, 99999}, {7, 99999}, 0},
      {{5, 5}, {5, 7}, -2},
      {{5, 7}, {5, 5}, 2},
      {{100, 0}, {1, 99999}, -99999},
      {{1, 99999}, {100, 0}, 99999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compare_mix_table(&c.a, &c.b), c.want)
        << "keys " << c.a.influence << " and " << c.b.influence;
  }
}

// Writes text to a temporary stream, skips n words and returns what is left.
struct SkipCase {
  std::string text;
  int n;
  std::string rest;
  bool eof;
};

TEST(SauterNStringFILE, SkipsWordsAndLeavesTheRest) {
  const std::string w63(63, 'a'), w64(64, 'b'), w10k(10000, 'c');
  const SkipCase cases[] = {
      {"one two three", 0, "one two three", false},
      {"one two three", -1, "one two three", false},
      {"one two three", INT_MIN, "one two three", false},
      {"one two three", 2, " three", false},
      {"one two three\n", 3, "\n", false},
      {"one two three", 5, "", true},
      {"", 1, "", true},
      {" \t\n \r\n", 2, "", true},
      {" \t\n\v\f\r  alpha\r\n\n\tbeta \v\fgamma\tdelta", 3, "\tdelta", false},
      {"x\vy\fz\rw", 3, "\rw", false},
      {w63 + " next", 1, " next", false},
      {w63 + "\n" + w63 + "\n" + "end", 2, "\nend", false},
      {w64 + "\tz", 1, "\tz", false},
      {w10k + " tail end", 1, " tail end", false},
      {"lead " + w10k + " tail end", 3, " end", false},
      {w10k, 1, "", true},
      {w10k + " " + w10k, 3, "", true},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE("n=" + std::to_string(c.n) + " text=\"" + c.text.substr(0, 70) + "\"");
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fwrite(c.text.data(), 1, c.text.size(), f), c.text.size());
    rewind(f);

    SauterNStringFILE(f, c.n);
    EXPECT_EQ(feof(f) != 0, c.eof);
    EXPECT_EQ(ferror(f), 0);

    std::string rest;
    for (int ch = getc(f); ch != EOF; ch = getc(f)) rest += static_cast<char>(ch);
    EXPECT_EQ(rest, c.rest);
    fclose(f);
  }
}

std::string TempPath(const char* stem) {
  std::string path = testing::TempDir() + stem + "XXXXXX";
  int fd = mkstemp(&path[0]);
  EXPECT_GE(fd, 0);
  close(fd);
  return path;
}

std::string ReadFile(const std::string& path) {
  std::string text;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    for (int ch = getc(f); ch != EOF; ch = getc(f)) text += static_cast<char>(ch);
    fclose(f);
  }
  return text;
}

// Pause runs in a child whose standard input and output are files.
TEST(Pause, PromptsOnceAndReturnsWhateverTheInput) {
  const char* inputs[] = {"", "\n", "first line\nsecond line\nthird\n"};
  for (const char* input : inputs) {
    SCOPED_TRACE(std::string("input \"") + input + "\"");
    const std::string inPath = TempPath("pause_in_"), outPath = TempPath("pause_out_");
    FILE* in = fopen(inPath.c_str(), "wb");
    ASSERT_NE(in, nullptr);
    fputs(input, in);
    fclose(in);

    fflush(nullptr);  // nothing buffered may be written twice
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int inFd = open(inPath.c_str(), O_RDONLY);
      int outFd = open(outPath.c_str(), O_WRONLY | O_TRUNC);
      if (inFd < 0 || outFd < 0 || dup2(inFd, 0) < 0 || dup2(outFd, 1) < 0) _exit(2);
      clearerr(stdin);
      Pause();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(outPath), "Press Enter, please\n");
    unlink(inPath.c_str());
    unlink(outPath.c_str());
  }
}

}  // namespace
