// Captures what this process writes to standard output or standard error,
// through the stdio stream and the file descriptor alike (so also what a
// child process writes there), for the life of the object.
#ifndef TESTS_OUTPUT_CAPTURE_H
#define TESTS_OUTPUT_CAPTURE_H

#include <cstdio>
#include <string>

#include "temp_dir.h"

class OutputCapture {
 public:
  explicit OutputCapture(std::FILE* stream = stdout);
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // Ends the capture (once) and returns everything written during it.
  std::string finish();

 private:
  TempDir dir_;
  std::FILE* stream_;
  int saved_ = -1;
  std::string text_;
};

#endif
