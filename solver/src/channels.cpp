/*
 * Keeps a separate destination list per channel, indexed by the enum's value, and passes each line
 * to that channel's entries in the order they were added.
 */
#include "channels.h"

#include <algorithm>

namespace slv {

bool Router::add(Channel channel, const Destination& destination) {
  std::vector<Destination>& v = destinations_[static_cast<int>(channel)];
  if (std::find(v.begin(), v.end(), destination) != v.end()) return false;
  v.push_back(destination);
  return true;
}

bool Router::remove(Channel channel, const Destination& destination) {
  std::vector<Destination>& v = destinations_[static_cast<int>(channel)];
  auto it = std::find(v.begin(), v.end(), destination);
  if (it == v.end()) return false;
  v.erase(it);
  return true;
}

void Router::write(Channel channel, std::string_view line) const {
  for (const Destination& d : list(channel)) {
    // A stream wins when both are set, and an entry with neither is skipped; the function gets no
    // line end.
    if (d.stream != nullptr) {
      std::fwrite(line.data(), 1, line.size(), d.stream);
      std::fputc('\n', d.stream);
    } else if (d.function != nullptr) {
      d.function(d.context, line);
    }
  }
}

}  // namespace slv
