#include "lp_pages.h"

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

void* grow(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  std::size_t old_size = round_up(old_bytes), new_size = round_up(new_bytes);
  if (new_size == old_size) return block;
  void* p = mremap(block, old_size, new_size, MREMAP_MAYMOVE);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void release(void* block, std::size_t bytes) { munmap(block, round_up(bytes)); }

void discard_from(void* block, std::size_t keep_bytes, std::size_t bytes) {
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

void* grow(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  void* p = std::realloc(block, new_bytes);
  if (!p) throw std::bad_alloc();
  std::memset(static_cast<char*>(p) + old_bytes, 0, new_bytes - old_bytes);
  return p;
}

void release(void* block, std::size_t) { std::free(block); }

void discard_from(void*, std::size_t, std::size_t) {}

#endif

}  // namespace pages
}  // namespace lp
