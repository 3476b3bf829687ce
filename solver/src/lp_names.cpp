#include "lp_names.h"

#include <cstring>

namespace lp {

namespace {

// Names are short; mixing eight bytes at a time keeps hashing off the profile.
std::uint64_t hash_name(std::string_view s) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  const char* p = s.data();
  std::size_t n = s.size();
  while (n >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
    p += 8;
    n -= 8;
  }
  if (n > 0) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
  }
  h ^= h >> 29;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 32;
  return h;
}

}  // namespace

NameTable::NameTable(std::size_t expected) {
  std::size_t capacity = 64;
  while (capacity < 2 * expected) capacity *= 2;
  slots_.assign(capacity, -1);
  names_.reserve(expected);
  hashes_.reserve(expected);
}

std::size_t NameTable::slot_of(std::string_view name, std::uint64_t hash) const {
  std::size_t mask = slots_.size() - 1;
  std::size_t i = static_cast<std::size_t>(hash) & mask;
  std::uint32_t tag = static_cast<std::uint32_t>(hash >> 32);
  for (;;) {
    int id = slots_[i];
    if (id < 0) return i;
    std::size_t k = static_cast<std::size_t>(id);
    if (hashes_[k] == tag && names_[k] == name) return i;
    i = (i + 1) & mask;
  }
}

int NameTable::find(std::string_view name) const {
  return slots_[slot_of(name, hash_name(name))];
}

int NameTable::intern(std::string_view name, bool* added) {
  std::uint64_t hash = hash_name(name);
  std::size_t i = slot_of(name, hash);
  if (slots_[i] >= 0) {
    *added = false;
    return slots_[i];
  }
  *added = true;
  int id = static_cast<int>(names_.size());
  names_.push_back(name);
  hashes_.push_back(static_cast<std::uint32_t>(hash >> 32));
  slots_[i] = id;
  if (names_.size() * 2 > slots_.size()) grow();
  return id;
}

void NameTable::grow() {
  slots_.assign(slots_.size() * 2, -1);
  std::size_t mask = slots_.size() - 1;
  for (std::size_t k = 0; k < names_.size(); ++k) {
    std::size_t i = static_cast<std::size_t>(hash_name(names_[k])) & mask;
    while (slots_[i] >= 0) i = (i + 1) & mask;
    slots_[i] = static_cast<int>(k);
  }
}

}  // namespace lp
