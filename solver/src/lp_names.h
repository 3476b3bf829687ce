// Name interning for the LP reader: each distinct name gets the next number,
// in order of first appearance. Names are views into the file buffer, which
// outlives the table during a read.
#ifndef SLV_LP_NAMES_H
#define SLV_LP_NAMES_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lp_lexer.h"

namespace lp {

class NameTable {
 public:
  // keep_names: whether name(id) is needed; a table that only answers
  // "seen before?" saves the list.
  explicit NameTable(std::size_t expected = 0, bool keep_names = true);

  // The number of name, and whether it was new. Numbers are dense, from 0.
  // hash is hash_name(name).
  int intern(std::string_view name, std::uint64_t hash, bool* added);
  int intern(std::string_view name, bool* added) { return intern(name, hash_name(name), added); }
  // Starts loading the slot where a lookup of hash begins, so that a lookup
  // a few tokens later finds it in the cache.
  void prefetch(std::uint64_t hash) const {
    __builtin_prefetch(&slots_[static_cast<std::size_t>(hash) & (slots_.size() - 1)]);
  }

  std::string_view name(int id) const { return names_[static_cast<std::size_t>(id)]; }
  int size() const { return count_; }
  void release();  // frees all memory; the table is unusable afterwards
  static std::uint64_t hash_name(std::string_view s) { return lp::hash_name(s); }

 private:
  // One cache line holds several slots, and a short name sits in its slot,
  // so a lookup touches a single line in the common case. A longer name
  // keeps a pointer to its bytes in place of them.
  static constexpr std::size_t kInline = 11;
  // key[0] is the length; a short name follows it zero-padded, a longer
  // one as a pointer. Short names compare as the whole key.
  struct alignas(16) Slot {
    int id = -1;
    unsigned char key[1 + kInline] = {};
  };
  static_assert(sizeof(Slot) == 16, "slots pack four to a cache line");

  void place(std::vector<Slot>& slots, const Slot& s, std::uint64_t hash) const;
  static std::string_view slot_name(const Slot& s);
  void grow();

  std::vector<Slot> slots_;  // open addressing; size is a power of two
  std::vector<std::string_view> names_;
  bool keep_names_;
  int count_ = 0;
};

}  // namespace lp

#endif
