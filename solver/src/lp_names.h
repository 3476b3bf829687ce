// Name interning for the LP reader: each distinct name gets the next number,
// in order of first appearance. Names are views into the file buffer, which
// outlives the table during a read.
#ifndef SLV_LP_NAMES_H
#define SLV_LP_NAMES_H

#include <cstddef>
#include <cstdint>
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

}  // namespace lp

#endif
