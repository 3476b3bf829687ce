#include "lp_names.h"

#include <cstring>

namespace lp {

NameTable::NameTable(std::size_t expected) {
  std::size_t capacity = 64;
  while (capacity < 2 * expected) capacity *= 2;
  slots_.allocate_zeroed(capacity, true);
  mask_ = capacity - 1;
}

void NameTable::make_key(std::string_view name, std::uint64_t hash, unsigned char* key) {
  std::memset(key, 0, 1 + kInline);
  key[0] = static_cast<unsigned char>(name.size());
  if (name.size() <= kInline) {
    std::memcpy(key + 1, name.data(), name.size());
  } else {
    const char* p = name.data();
    std::memcpy(key + 1, &p, sizeof p);
    for (std::size_t i = 1 + sizeof p; i < 1 + kInline; ++i) key[i] = static_cast<unsigned char>(hash >> (40 + 8 * (i - 1 - sizeof p)));
  }
}

std::string_view NameTable::slot_name(const Slot& s) {
  std::size_t n = s.key[0];
  if (n <= kInline) return {reinterpret_cast<const char*>(s.key + 1), n};
  const char* p;
  std::memcpy(&p, s.key + 1, sizeof p);
  return {p, n};
}

int NameTable::intern(std::string_view name, std::uint64_t hash, bool* added) {
  unsigned char key[1 + kInline];
  make_key(name, hash, key);
  bool short_name = name.size() <= kInline;
  std::size_t i = static_cast<std::size_t>(hash) & mask_;
  for (;; i = (i + 1) & mask_) {
    const Slot& s = slots_[i];
    if (s.id_plus_one == 0) break;
    if (short_name) {
      if (std::memcmp(s.key, key, sizeof key) == 0) break;
    } else if (s.key[0] == key[0] && std::memcmp(s.key + 9, key + 9, 3) == 0 && slot_name(s) == name) {
      break;
    }
  }
  Slot& s = slots_[i];
  if (s.id_plus_one != 0) {
    *added = false;
    return static_cast<int>(s.id_plus_one - 1);
  }
  // Names longer than a byte count never reach here (the lexer refuses them).
  *added = true;
  s.id_plus_one = static_cast<std::uint32_t>(++count_);
  std::memcpy(s.key, key, sizeof key);
  if (static_cast<std::size_t>(count_) * 2 > slots_.size()) grow();
  return count_ - 1;
}

void NameTable::grow() {
  PageArray<Slot> bigger;
  bigger.allocate_zeroed(2 * slots_.size(), true);
  std::size_t mask = bigger.size() - 1;
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    const Slot& s = slots_[k];
    if (s.id_plus_one == 0) continue;
    std::size_t i = static_cast<std::size_t>(hash_name(slot_name(s))) & mask;
    while (bigger[i].id_plus_one != 0) i = (i + 1) & mask;
    bigger[i] = s;
  }
  slots_ = std::move(bigger);
  mask_ = mask;
}

void NameTable::release() {
  slots_.release();
  mask_ = 0;
}

}  // namespace lp
