/*
 * Hands out zero-filled memory blocks, grows and frees them, and passes hints about them to the
 * system. On Linux the blocks are anonymous mappings of whole pages; allocating, growing and
 * releasing round byte counts up alike, so callers must pass back the size they last asked for.
 * Elsewhere the heap serves, and the hints do nothing.
 */
#include "lp_pages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lp {
namespace pages {

#if defined(__linux__)

namespace {

std::size_t page_size() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// With 4096-byte pages, 1 and 4096 both give 4096, and 4097 gives 8192.
std::size_t round_up(std::size_t bytes) {
  std::size_t p = page_size();
  return (bytes + p - 1) / p * p;
}

}  // namespace

void* allocate(std::size_t bytes) {
  void* p = mmap(nullptr, round_up(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void* allocate_large(std::size_t bytes) {
  constexpr std::size_t kLarge = std::size_t{2} << 20;
  if (bytes < kLarge) return allocate(bytes);
  // Map one large page more than needed and cut the block to a boundary.
  std::size_t size = round_up(bytes);
  char* p = static_cast<char*>(allocate(size + kLarge));
  // If p lies 0.5 MB past a 2 MB boundary, head is 1.5 MB and the surplus behind the block is 0.5
  // MB; exactly size bytes stay mapped.
  std::size_t head = (kLarge - reinterpret_cast<std::uintptr_t>(p) % kLarge) % kLarge;
  if (head) munmap(p, head);
  munmap(p + head + size, kLarge - head);
  madvise(p + head, size, MADV_HUGEPAGE);
  return p + head;
}

void* grow(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  std::size_t old_size = round_up(old_bytes), new_size = round_up(new_bytes);
  if (new_size == old_size) return block;
  // The mapping may move, so old pointers into the block are dead afterwards; pages added at the
  // end read as zero.
  void* p = mremap(block, old_size, new_size, MREMAP_MAYMOVE);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void release(void* block, std::size_t bytes) { munmap(block, round_up(bytes)); }

void advise_large(void* block, std::size_t bytes) {
  constexpr std::size_t kLarge = std::size_t{2} << 20;
  if (bytes < 2 * kLarge) return;
  std::uintptr_t b = reinterpret_cast<std::uintptr_t>(block);
  // The start rounds up and the end down, so a partly covered page at either edge is left out.
  std::uintptr_t from = (b + page_size() - 1) / page_size() * page_size();
  std::uintptr_t to = (b + bytes) / page_size() * page_size();
  if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void populate(void* block, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  std::uintptr_t b = reinterpret_cast<std::uintptr_t>(block);
  std::uintptr_t from = b / page_size() * page_size();
  std::uintptr_t to = (b + bytes + page_size() - 1) / page_size() * page_size();
  if (from < to) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)bytes;
#endif
}

void discard_from(void* block, std::size_t keep_bytes, std::size_t bytes) {
  // keep_bytes rounds up, so the page that holds the last kept byte stays whole.
  std::size_t from = round_up(keep_bytes), size = round_up(bytes);
  if (from < size) madvise(static_cast<char*>(block) + from, size - from, MADV_DONTNEED);
}

#else

// Elsewhere the allocator's blocks do; only the early return of memory is lost.
void* allocate(std::size_t bytes) {
  void* p = std::calloc(bytes, 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void* allocate_large(std::size_t bytes) { return allocate(bytes); }

void advise_large(void*, std::size_t) {}

void populate(void*, std::size_t) {}

void* grow(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  void* p = std::realloc(block, new_bytes);
  if (!p) throw std::bad_alloc();
  // realloc leaves the added bytes undefined; clearing them matches the zero pages of the Linux
  // variant.
  std::memset(static_cast<char*>(p) + old_bytes, 0, new_bytes - old_bytes);
  return p;
}

void release(void* block, std::size_t) { std::free(block); }

void discard_from(void*, std::size_t, std::size_t) {}

#endif

}  // namespace pages
}  // namespace lp
