// Growable arrays of plain values for the LP reader's working data, kept in
// pages of their own. Growing remaps the pages instead of copying them, so
// an array never exists twice during a read, and releasing one gives its
// memory back to the system at once: the reader's peak memory is what it
// holds, not what an allocator keeps for later.
#ifndef SLV_LP_PAGES_H
#define SLV_LP_PAGES_H

#include <cstddef>
#include <type_traits>
#include <utility>

namespace lp {

namespace pages {
// Raw page blocks; the sizes are in bytes. Throw std::bad_alloc when the
// system has no memory, as an allocator would.
void* allocate(std::size_t bytes);
// The same for a table that is read at random all over: large pages where
// the system has them, so that its lookups miss the address cache less.
void* allocate_large(std::size_t bytes);
void* grow(void* block, std::size_t old_bytes, std::size_t new_bytes);
void release(void* block, std::size_t bytes);
// Asks for large pages over the whole pages inside [block, block + bytes)
// that are not touched yet: a fresh page costs a fault, and one large page
// replaces hundreds of them. Only for blocks of a few megabytes and more.
void advise_large(void* block, std::size_t bytes);
// Makes the pages of [block, block + bytes) present at once, ahead of their
// first writes: one call for many pages costs less than a fault for each.
// A hint only; where the system cannot, the pages come on first touch.
void populate(void* block, std::size_t bytes);
// Gives the whole pages from keep_bytes on back to the system; they read as
// zero bytes if touched again.
void discard_from(void* block, std::size_t keep_bytes, std::size_t bytes);
}  // namespace pages

template <class T>
class PageArray {
  static_assert(std::is_trivially_copyable<T>::value, "page arrays hold plain values");

 public:
  PageArray() = default;
  PageArray(const PageArray&) = delete;
  PageArray& operator=(const PageArray&) = delete;
  PageArray(PageArray&& o) noexcept { swap(o); }
  PageArray& operator=(PageArray&& o) noexcept {
    release();
    swap(o);
    return *this;
  }
  ~PageArray() { release(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T& back() { return data_[size_ - 1]; }

  // Room for n elements without growing. Untouched room costs no memory.
  void reserve(std::size_t n) {
    if (n <= capacity_) return;
    std::size_t bytes = n * sizeof(T);
    data_ = static_cast<T*>(data_ ? pages::grow(data_, capacity_ * sizeof(T), bytes) : pages::allocate(bytes));
    capacity_ = n;
  }
  void push_back(const T& v) {
    if (size_ == ready_) make_ready();
    data_[size_++] = v;
  }
  // Room for n more elements at the end, ready to be written; appended(k)
  // then counts the first k of them in. For a batch of appends without a
  // check for each.
  T* room(std::size_t n) {
    if (ready_ - size_ < n) make_room(n);
    return data_ + size_;
  }
  void appended(std::size_t k) { size_ += k; }
  // n copies of v (the array is empty before).
  void assign(std::size_t n, const T& v) {
    size_ = ready_ = 0;
    reserve(n);
    for (std::size_t i = 0; i < n; ++i) data_[i] = v;
    size_ = ready_ = n;
  }
  // n elements of zero bytes, in fresh pages that cost no memory until
  // touched. Only for an array that never held memory (or was released).
  void allocate_zeroed(std::size_t n, bool large_pages = false) {
    if (large_pages && !data_) {
      data_ = static_cast<T*>(pages::allocate_large(n * sizeof(T)));
      capacity_ = n;
    }
    reserve(n);
    size_ = ready_ = n;
  }
  // Keeps the first n elements and gives the pages past them back.
  void shrink_to(std::size_t n) {
    if (n >= size_) return;
    size_ = ready_ = n;
    if (data_) pages::discard_from(data_, n * sizeof(T), capacity_ * sizeof(T));
  }
  void release() {
    if (data_) pages::release(data_, capacity_ * sizeof(T));
    data_ = nullptr;
    size_ = capacity_ = ready_ = 0;
  }

 private:
  // Appending grows the array by doubling and brings its pages in ahead,
  // a stretch at a time, so that only the stretch being filled is early.
  void make_ready() {
    constexpr std::size_t kStretch = (std::size_t{256} << 10) / sizeof(T);
    if (size_ == capacity_) reserve(capacity_ < 1024 ? 1024 : 2 * capacity_);
    std::size_t ready = size_ + kStretch < capacity_ ? size_ + kStretch : capacity_;
    pages::populate(data_ + size_, (ready - size_) * sizeof(T));
    ready_ = ready;
  }
  void make_room(std::size_t n) {
    constexpr std::size_t kStretch = (std::size_t{256} << 10) / sizeof(T);
    std::size_t need = size_ + n;
    if (need > capacity_) {
      std::size_t c = capacity_ < 1024 ? 1024 : 2 * capacity_;
      while (c < need) c *= 2;
      reserve(c);
    }
    std::size_t ready = size_ + kStretch < capacity_ ? size_ + kStretch : capacity_;
    if (ready < need) ready = need;
    pages::populate(data_ + size_, (ready - size_) * sizeof(T));
    ready_ = ready;
  }
  void swap(PageArray& o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(capacity_, o.capacity_);
    std::swap(ready_, o.ready_);
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t ready_ = 0;  // push_back may write up to here without a check
};

}  // namespace lp

#endif
