// Name interning for the LP reader: each distinct name gets the next number,
// in order of first appearance. The names stay views into the file buffer,
// which outlives the table during a read.
#ifndef SLV_LP_NAMES_H
#define SLV_LP_NAMES_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lp {

class NameTable {
 public:
  explicit NameTable(std::size_t expected = 0);

  // The number of name, and whether it was new. Numbers are dense, from 0.
  int intern(std::string_view name, bool* added);
  int find(std::string_view name) const;  // -1 when absent

  std::string_view name(int id) const { return names_[static_cast<std::size_t>(id)]; }
  int size() const { return static_cast<int>(names_.size()); }

 private:
  void grow();
  std::size_t slot_of(std::string_view name, std::uint64_t hash) const;

  std::vector<std::string_view> names_;
  std::vector<std::uint32_t> hashes_;  // low bits of each name's hash, to skip most compares
  std::vector<int> slots_;             // open addressing, -1 = empty; size is a power of two
};

}  // namespace lp

#endif
