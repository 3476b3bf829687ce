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
};

// Runs program without arguments, in the working directory dir, with
// standard input from /dev/null; standard output and error are captured
// apart. A run that takes longer than timeout_seconds is killed.
ProgramRun run_program(const std::string& program, const std::string& dir,
                       int timeout_seconds = 300);

// The lines of text, without their line ends.
std::vector<std::string> split_lines(const std::string& text);

#endif
