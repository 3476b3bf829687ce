// Captures what this process writes to standard output, through `stdout`
// and the file descriptor alike, for the life of the object.
#ifndef TESTS_STDOUT_CAPTURE_H
#define TESTS_STDOUT_CAPTURE_H

#include <string>

#include "temp_dir.h"

class StdoutCapture {
 public:
  StdoutCapture();
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Ends the capture (once) and returns everything written during it.
  std::string finish();

 private:
  TempDir dir_;
  int saved_ = -1;
  std::string text_;
};

#endif
