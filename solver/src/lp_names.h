// Name interning for the LP reader: each distinct name gets the next number,
// in order of first appearance. Names are views into the file buffer, which
// outlives the table during a read.
#ifndef SLV_LP_NAMES_H
#define SLV_LP_NAMES_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lp_lexer.h"
#include "lp_pages.h"

namespace lp {

class NameTable {
 public:
  explicit NameTable(std::size_t expected = 0);

  // The number of name, and whether it was new. Numbers are dense, from 0.
  // hash is hash_name(name).
  int intern(std::string_view name, std::uint64_t hash, bool* added);
  int intern(std::string_view name, bool* added) { return intern(name, hash_name(name), added); }
  // Starts loading the slot where a lookup of hash begins, so that a lookup
  // a few tokens later finds it in the cache.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[static_cast<std::size_t>(hash) & mask_]); }

  int size() const { return count_; }
  void release();  // frees all memory; the table is unusable afterwards

 private:
  // One cache line holds four slots, and a short name sits in its slot, so
  // a lookup touches a single line in the common case. key[0] is the
  // length; a short name follows it zero-padded and compares as the whole
  // key. A longer name keeps a pointer to its bytes and a few bits of its
  // hash, so that only a likely match reads the bytes.
  static constexpr std::size_t kInline = 11;
  struct alignas(16) Slot {
    std::uint32_t id_plus_one;  // 0: empty (fresh pages read as zero)
    unsigned char key[1 + kInline];
  };
  static_assert(sizeof(Slot) == 16, "slots pack four to a cache line");

  static void make_key(std::string_view name, std::uint64_t hash, unsigned char* key);
  static std::string_view slot_name(const Slot& s);
  void grow();

  PageArray<Slot> slots_;  // open addressing, linear probing; size is a power of two
  std::size_t mask_ = 0;
  int count_ = 0;
};

// Inline: a lookup per name token, and the caller has the name in registers.
inline void NameTable::make_key(std::string_view name, std::uint64_t hash, unsigned char* key) {
  std::memset(key, 0, 1 + kInline);
  key[0] = static_cast<unsigned char>(name.size());
  const std::size_t n = name.size();
  const char* p = name.data();
  if (n <= kInline) {
    // Two overlapping fixed-size copies instead of a call for n bytes.
    if (n >= 8) {
      std::memcpy(key + 1, p, 8);
      std::memcpy(key + 1 + n - 8, p + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(key + 1, p, 4);
      std::memcpy(key + 1 + n - 4, p + n - 4, 4);
    } else if (n > 0) {
      key[1] = static_cast<unsigned char>(p[0]);
      key[1 + n / 2] = static_cast<unsigned char>(p[n / 2]);
      key[n] = static_cast<unsigned char>(p[n - 1]);
    }
  } else {
    std::memcpy(key + 1, &p, sizeof p);
    for (std::size_t i = 1 + sizeof p; i < 1 + kInline; ++i) key[i] = static_cast<unsigned char>(hash >> (40 + 8 * (i - 1 - sizeof p)));
  }
}

inline std::string_view NameTable::slot_name(const Slot& s) {
  std::size_t n = s.key[0];
  if (n <= kInline) return {reinterpret_cast<const char*>(s.key + 1), n};
  const char* p;
  std::memcpy(&p, s.key + 1, sizeof p);
  return {p, n};
}

inline int NameTable::intern(std::string_view name, std::uint64_t hash, bool* added) {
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

}  // namespace lp

#endif
