// Reading a model file: the whole file into memory, then the LP reader.
#ifndef SLV_READ_FILE_H
#define SLV_READ_FILE_H

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace slv {

// Model files above this size are refused rather than read: the reader
// needs the whole file in memory plus about twice that for the model.
inline constexpr std::size_t kMaxModelFileBytes = std::size_t{1} << 30;  // 1 GiB

enum class FileRead {
  Ok,
  CannotOpen,  // the open or the first read failed: the name counts as missing
  ReadFailed,  // a later read failed
  TooLarge,    // more than the limit
};

// FileText::error_number of a name that exists but is no regular file.
inline constexpr int kNotRegularFile = -1;

// Leaves new elements uninitialised: the file's bytes overwrite them at
// once, and clearing a buffer the size of the file first costs a pass over it.
template <class T>
struct UninitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitAllocator<U>;
  };
  UninitAllocator() = default;
  template <class U>
  UninitAllocator(const UninitAllocator<U>&) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0)
      ::new (static_cast<void*>(p)) U;
    else
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using FileBytes = std::vector<char, UninitAllocator<char>>;

struct FileText {
  FileBytes bytes;  // the file's bytes and one zero byte after them
  int error_number = 0;     // errno of a failed open or read, or kNotRegularFile
  std::size_t size() const { return bytes.empty() ? 0 : bytes.size() - 1; }
};

// Reads the whole file `name`, opened in binary mode, into *text.
FileRead read_whole_file(const char* name, std::size_t limit, FileText* text);

}  // namespace slv

#endif
