/*
 * Sends descriptor 1 to a temporary file until finish() restores it and keeps the text for later
 * calls.
 */
#include "stdout_capture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

StdoutCapture::StdoutCapture() {
  std::fflush(stdout);
  saved_ = dup(1);
  const int fd = open(dir_.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 1);
  close(fd);
}

StdoutCapture::~StdoutCapture() { finish(); }

std::string StdoutCapture::finish() {
  if (saved_ >= 0) {
    // Buffered text must reach the file before descriptor 1 is switched back.
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
    saved_ = -1;
    text_ = read_file(dir_.file("out"));
  }
  return text_;
}
