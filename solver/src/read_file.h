// Reading a model file: the whole file into memory, then the LP reader.
#ifndef SLV_READ_FILE_H
#define SLV_READ_FILE_H

#include <cstddef>
#include <string>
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

struct FileText {
  std::vector<char> bytes;  // the file's bytes and one zero byte after them
  int error_number = 0;     // errno of a failed open or read, or kNotRegularFile
  std::size_t size() const { return bytes.empty() ? 0 : bytes.size() - 1; }
};

// Reads the whole file `name`, opened in binary mode, into *text.
FileRead read_whole_file(const char* name, std::size_t limit, FileText* text);

}  // namespace slv

#endif
