// A channel destination that keeps the lines it receives.
#ifndef TESTS_LINE_CAPTURE_H
#define TESTS_LINE_CAPTURE_H

#include <string>
#include <string_view>
#include <vector>

#include "channels.h"

struct LineCapture {
  std::vector<std::string> lines;

  slv::Destination destination() {
    slv::Destination d;
    d.function = [](void* context, std::string_view line) {
      static_cast<LineCapture*>(context)->lines.emplace_back(line);
    };
    d.context = this;
    return d;
  }
};

#endif
