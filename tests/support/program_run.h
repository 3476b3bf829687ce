// Runs the built program in a directory, as a user would from a shell.
#ifndef TESTS_PROGRAM_RUN_H
#define TESTS_PROGRAM_RUN_H

#include <string>
#include <vector>

struct ProgramRun {
  bool exited = false;  // ended by returning or exit(), not by a signal
  int exit_status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
  long max_rss_kb = 0;  // peak resident memory of the program or its children
};

struct RunLimits {
  int timeout_seconds = 300;  // the run is killed after this
  // Processor-time limit (RLIMIT_CPU) set before the program starts, so it
  // holds for each of its processes on its own; 0: none.
  int cpu_seconds = 0;
  // Standard output into a pipe that the test reads, instead of a file, so
  // that the program's stdout is fully buffered the way a pipe makes it.
  bool stdout_to_pipe = false;
};

// Runs program without arguments, in the working directory dir, with
// standard input from /dev/null; standard output and error are captured
// apart. When the environment variable SLV_TEST_WRAPPER holds a command
// (words separated by blanks, such as "valgrind -q"), the program runs
// under it.
ProgramRun run_program(const std::string& program, const std::string& dir,
                       const RunLimits& limits);
ProgramRun run_program(const std::string& program, const std::string& dir,
                       int timeout_seconds = 300);

// True when SLV_TEST_WRAPPER is set: such runs are many times slower.
bool program_wrapped();

// The lines of text, without their line ends.
std::vector<std::string> split_lines(const std::string& text);

#endif
