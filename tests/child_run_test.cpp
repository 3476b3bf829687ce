// The child-process runner alone: lines, results and every way a child ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_run.h"

namespace {

// Runs small pieces of work in a child process through child::run and checks what comes back.
// run_child gathers the report, the output lines and one int passed through shared memory into a
// Trial, which the tests compare with what the work did. The int starts at -1, so a copied result
// can be told from an untouched one.
struct Trial {
  child::Report report;
  std::vector<std::string> lines;
  int result = -1;  // what the child wrote into the shared memory, if copied
};

Trial run_child(const std::function<void(int*)>& work) {
  Trial r;
  r.report = child::run(
      &r.result, sizeof r.result, [&](void* shared) { work(static_cast<int*>(shared)); },
      [&](std::string_view line) { r.lines.emplace_back(line); });
  return r;
}

TEST(ChildRun, PassesEveryLineInOrderAndCopiesTheResult) {
  Trial r = run_child([](int* result) {
    std::printf("from printf\n");
    std::cout << "from cout" << std::endl;
    // The expected line has neither character, so the carriage return must go along with the
    // newline.
    std::fprintf(stderr, "from stderr\r\n");
    char c;
    std::printf("stdin gives %zd\n", read(0, &c, 1));  // /dev/null, not the terminal
    // Text still unfinished when the work returns must arrive as a last line.
    std::printf("no line end");
    *result = 42;
  });
  EXPECT_EQ(r.report.end, child::End::Finished);
  EXPECT_EQ(r.result, 42);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"from printf", "from cout", "from stderr",
                                                "stdin gives 0", "no line end"}));
}

TEST(ChildRun, AnAbnormalEndIsReportedAndLeavesTheResultAlone) {
  // code is the signal number for a Signal end and the exit status for an ExitStatus end.
  struct Ending {
    const char* name;
    std::function<void(int*)> work;
    child::End end;
    int code;
    const char* message_part;
  };
  const Ending endings[] = {
      {"abort", [](int* result) { *result = 1, std::abort(); }, child::End::Signal, SIGABRT, "signal 6"},
      // The default action, as a sanitizer would otherwise turn it into exit 1.
      {"segmentation fault",
       [](int* result) {
         *result = 1;
         std::signal(SIGSEGV, SIG_DFL);
         std::raise(SIGSEGV);
       },
       child::End::Signal, SIGSEGV, "signal 11"},
      {"exit", [](int* result) { *result = 1, std::exit(3); }, child::End::ExitStatus, 3, "status 3"},
      {"exception", [](int* result) { *result = 1; throw std::runtime_error("thrown in the child"); },
       child::End::ExitStatus, 70, "status 70"},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    Trial r = run_child(e.work);
    EXPECT_EQ(r.report.end, e.end);
    EXPECT_EQ(r.report.code, e.code);
    EXPECT_NE(r.report.message.find(e.message_part), std::string::npos) << r.report.message;
    // Each work stored 1 before ending, so -1 shows that nothing was copied back, even after
    // std::exit.
    EXPECT_EQ(r.result, -1);
  }
}

TEST(ChildRun, AnEndlessLineArrivesInPieces) {
  Trial r = run_child([](int*) {
    std::string text(200000, 'x');
    std::fputs(text.c_str(), stdout);
  });
  ASSERT_EQ(r.report.end, child::End::Finished);
  std::size_t total = 0;
  for (const std::string& line : r.lines) {
    // Three full pieces hold 196608 bytes, so 200000 take at least four.
    EXPECT_LE(line.size(), 65536u);
    total += line.size();
  }
  // The sum shows that no bytes went missing where the line was cut.
  EXPECT_EQ(total, 200000u);
}

}  // namespace
