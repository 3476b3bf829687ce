#include "lp_names.h"

#include <cstring>

namespace lp {

NameTable::NameTable(std::size_t expected, bool keep_names) : keep_names_(keep_names) {
  std::size_t capacity = 64;
  while (capacity < 2 * expected) capacity *= 2;
  slots_.resize(capacity);
}

std::string_view NameTable::slot_name(const Slot& s) {
  std::size_t n = s.key[0];
  if (n <= kInline) return {reinterpret_cast<const char*>(s.key + 1), n};
  const char* p;
  std::memcpy(&p, s.key + 1, sizeof p);
  return {p, n};
}

void NameTable::place(std::vector<Slot>& slots, const Slot& s, std::uint64_t hash) const {
  std::size_t mask = slots.size() - 1;
  std::size_t i = static_cast<std::size_t>(hash) & mask;
  while (slots[i].id >= 0) i = (i + 1) & mask;
  slots[i] = s;
}

int NameTable::intern(std::string_view name, std::uint64_t hash, bool* added) {
  std::size_t mask = slots_.size() - 1;
  std::size_t i = static_cast<std::size_t>(hash) & mask;
  unsigned char key[1 + kInline] = {};
  bool inline_name = name.size() <= kInline;
  if (inline_name) {
    key[0] = static_cast<unsigned char>(name.size());
    std::memcpy(key + 1, name.data(), name.size());
  }
  for (;;) {
    const Slot& s = slots_[i];
    if (s.id < 0) break;
    bool same = inline_name ? std::memcmp(s.key, key, sizeof key) == 0
                            : s.key[0] == name.size() && slot_name(s) == name;
    if (same) {
      *added = false;
      return s.id;
    }
    i = (i + 1) & mask;
  }
  *added = true;
  // Names longer than a byte count never reach here (the lexer refuses them).
  Slot& s = slots_[i];
  s.id = count_++;
  if (inline_name) {
    std::memcpy(s.key, key, sizeof key);
  } else {
    s.key[0] = static_cast<unsigned char>(name.size());
    const char* p = name.data();
    std::memcpy(s.key + 1, &p, sizeof p);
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
