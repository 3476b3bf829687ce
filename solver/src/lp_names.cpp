#include "lp_names.h"

#include <cstring>

namespace lp {

// Names are short; mixing eight bytes at a time keeps hashing off the profile.
std::uint64_t NameTable::hash_name(std::string_view s) {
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

NameTable::NameTable(std::size_t expected, bool keep_names) : keep_names_(keep_names) {
  std::size_t capacity = 64;
  while (capacity < 2 * expected) capacity *= 2;
  slots_.resize(capacity);
}

std::string_view NameTable::slot_name(const Slot& s) {
  if (s.length <= kInline) return {s.bytes, s.length};
  const char* p;
  std::memcpy(&p, s.bytes, sizeof p);
  return {p, s.length};
}

bool NameTable::matches(const Slot& s, std::string_view name) const {
  if (s.length != name.size()) return false;
  if (s.length <= kInline) return std::memcmp(s.bytes, name.data(), s.length) == 0;
  return slot_name(s) == name;
}

void NameTable::place(std::vector<Slot>& slots, const Slot& s, std::uint64_t hash) const {
  std::size_t mask = slots.size() - 1;
  std::size_t i = static_cast<std::size_t>(hash) & mask;
  while (slots[i].id >= 0) i = (i + 1) & mask;
  slots[i] = s;
}

int NameTable::intern(std::string_view name, bool* added) {
  std::uint64_t hash = hash_name(name);
  std::size_t mask = slots_.size() - 1;
  std::size_t i = static_cast<std::size_t>(hash) & mask;
  for (;;) {
    const Slot& s = slots_[i];
    if (s.id < 0) break;
    if (matches(s, name)) {
      *added = false;
      return s.id;
    }
    i = (i + 1) & mask;
  }
  *added = true;
  // Names longer than a byte count never reach here (the lexer refuses them).
  Slot& s = slots_[i];
  s.id = count_++;
  s.length = static_cast<unsigned char>(name.size());
  if (name.size() <= kInline) {
    std::memcpy(s.bytes, name.data(), name.size());
  } else {
    const char* p = name.data();
    std::memcpy(s.bytes, &p, sizeof p);
  }
  if (keep_names_) names_.push_back(name);
  if (static_cast<std::size_t>(count_) * 2 > slots_.size()) grow();
  return count_ - 1;
}

void NameTable::grow() {
  std::vector<Slot> bigger(slots_.size() * 2);
  for (const Slot& s : slots_)
    if (s.id >= 0) place(bigger, s, hash_name(slot_name(s)));
  slots_.swap(bigger);
}

void NameTable::release() {
  std::vector<Slot>().swap(slots_);
  std::vector<std::string_view>().swap(names_);
}

}  // namespace lp
