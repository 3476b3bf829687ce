/*
 * Sizes, grows and frees the slot array of NameTable; at most half of the slots are filled, so
 * probing ends at an empty one.
 */
#include "lp_names.h"

#include <cstring>

namespace lp {

NameTable::NameTable(std::size_t expected) {
  std::size_t capacity = 64;
  while (capacity < 2 * expected) capacity *= 2;
  slots_.allocate_zeroed(capacity, true);
  mask_ = capacity - 1;
}

void NameTable::grow() {
  PageArray<Slot> bigger;
  bigger.allocate_zeroed(2 * slots_.size(), true);
  std::size_t mask = bigger.size() - 1;
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    const Slot& s = slots_[k];
    if (s.id_plus_one == 0) continue;
    // Slots keep no full hash, so it is recomputed from the name's bytes, which must still be
    // readable.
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
