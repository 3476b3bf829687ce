// The message router: every line the library shows goes through one of the
// four channels of an environment, and a channel writes it to each of its
// destinations. A new router has no destinations, so it is silent.
#ifndef SLV_CHANNELS_H
#define SLV_CHANNELS_H

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

namespace slv {

enum class Channel { Results, Warning, Error, Log };
inline constexpr int kChannelCount = 4;

// A stdio stream or a function. Two destinations are the same when they
// name the same stream, or the same function with the same context.
struct Destination {
  std::FILE* stream = nullptr;
  void (*function)(void* context, std::string_view line) = nullptr;
  void* context = nullptr;

  bool operator==(const Destination& other) const {
    return stream == other.stream && function == other.function && context == other.context;
  }
};

inline Destination stream_destination(std::FILE* stream) {
  Destination d;
  d.stream = stream;
  return d;
}

class Router {
 public:
  // Adds a destination to a channel; false (and nothing added) when the
  // channel has it already, so no line is ever written twice to one place.
  bool add(Channel channel, const Destination& destination);
  // Removes it; false when the channel did not have it.
  bool remove(Channel channel, const Destination& destination);

  bool has_destinations(Channel channel) const { return !list(channel).empty(); }
  std::size_t destination_count(Channel channel) const { return list(channel).size(); }

  // Writes one line, without its line end, to every destination of the
  // channel. Streams get the line and a '\n' through stdio, so lines sent to
  // `stdout` keep their order with the program's own printf output.
  void write(Channel channel, std::string_view line) const;

 private:
  const std::vector<Destination>& list(Channel c) const {
    return destinations_[static_cast<int>(c)];
  }
  std::vector<Destination> destinations_[kChannelCount];
};

}  // namespace slv

#endif
