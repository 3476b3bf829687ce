// Name interning for the LP reader: each distinct name gets the next number,
// in order of first appearance. Names are views into the file buffer, which
// outlives the table during a read.
#ifndef SLV_LP_NAMES_H
#define SLV_LP_NAMES_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lp {

class NameTable {
 public:
  // keep_names: whether name(id) is needed; a table that only answers
  // "seen before?" saves the list.
  explicit NameTable(std::size_t expected = 0, bool keep_names = true);

  // The number of name, and whether it was new. Numbers are dense, from 0.
  int intern(std::string_view name, bool* added);

  std::string_view name(int id) const { return names_[static_cast<std::size_t>(id)]; }
  int size() const { return count_; }
  void release();  // frees all memory; the table is unusable afterwards
  static std::uint64_t hash_name(std::string_view s);

 private:
  // One cache line holds several slots, and a short name sits in its slot,
  // so a lookup touches a single line in the common case. A longer name
  // keeps a pointer to its bytes in place of them.
  static constexpr std::size_t kInline = 11;
  struct Slot {
    int id = -1;
    unsigned char length = 0;
    char bytes[kInline] = {};
  };
  static_assert(sizeof(Slot) == 16, "slots pack four to a cache line");

  bool matches(const Slot& s, std::string_view name) const;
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
