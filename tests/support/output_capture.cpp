/*
 * Points the stream's descriptor at a temporary file until finish() restores the saved duplicate
 * and caches the text.
 */
#include "output_capture.h"

#include <fcntl.h>
#include <unistd.h>

OutputCapture::OutputCapture(std::FILE* stream) : stream_(stream) {
  // Text buffered before the capture goes to the old destination, not the file.
  std::fflush(stream_);
  saved_ = dup(fileno(stream_));
  const int fd = open(dir_.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, fileno(stream_));
  close(fd);
}

OutputCapture::~OutputCapture() { finish(); }

std::string OutputCapture::finish() {
  if (saved_ >= 0) {
    std::fflush(stream_);
    dup2(saved_, fileno(stream_));
    close(saved_);
    saved_ = -1;
    text_ = read_file(dir_.file("out"));
  }
  return text_;
}
