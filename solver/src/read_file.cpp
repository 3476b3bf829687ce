#include "read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "lp_reader.h"
#include "prob.h"

namespace slv {

namespace {

bool same_ascii_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

std::string reason(int error_number) {
  if (error_number == kNotRegularFile) return ": not a regular file";
  return error_number != 0 ? std::string(": ") + std::strerror(error_number) : std::string();
}

std::string cannot_open(const std::string& name, int error_number) {
  return "Could not open file " + quoted(name) + reason(error_number) + ".";
}

}  // namespace

FileRead read_whole_file(const char* name, std::size_t limit, FileText* text) {
  text->bytes.clear();
  text->error_number = 0;
  // Opened without blocking and checked before any read: a FIFO or a
  // device named like the model would otherwise wait forever. Only a
  // regular file is a model file; anything else counts as missing.
  errno = 0;
  const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    text->error_number = errno;
    return FileRead::CannotOpen;
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    text->error_number = errno;
    close(fd);
    return FileRead::CannotOpen;
  }
  if (!S_ISREG(info.st_mode)) {
    text->error_number = S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
    close(fd);
    return FileRead::CannotOpen;
  }
  if (static_cast<unsigned long long>(info.st_size) > limit) {
    close(fd);
    return FileRead::TooLarge;
  }
  struct FdCloser {
    int fd;
    ~FdCloser() { close(fd); }
  } closer{fd};

  // One read of the size fstat gave, then a check that nothing follows:
  // the file may have grown since, or shrunk. Whatever follows is read on
  // in chunks up to the limit.
  constexpr std::size_t kChunk = 1 << 16;
  std::size_t size = 0;
  std::size_t want = static_cast<std::size_t>(info.st_size) + 1;
  for (;;) {
    if (size + want > limit + 1) want = limit + 1 - size;
    text->bytes.resize(size + want);
    const std::size_t end = size + want;
    while (size < end) {
      errno = 0;
      const ssize_t got = read(fd, text->bytes.data() + size, end - size);
      if (got < 0) {
        if (errno == EINTR) continue;
        text->error_number = errno;
        text->bytes.clear();
        return size < kChunk ? FileRead::CannotOpen : FileRead::ReadFailed;
      }
      if (got == 0) break;  // end of file
      size += static_cast<std::size_t>(got);
    }
    if (size > limit) {
      text->bytes.clear();
      return FileRead::TooLarge;
    }
    if (size < end) break;  // end of file
    want = kChunk;
  }
  text->bytes.resize(size + 1);
  text->bytes[size] = '\0';
  return FileRead::Ok;
}

}  // namespace slv

using slv::fail;

int SLVreadcopyprob(SLVENVptr env, SLVLPptr lp, const char* filename_str,
                    const char* filetype_str) {
  if (const int code = slv::check_handles(env, lp)) return code;
  return slv::guarded(env, [&]() -> int {
    if (filename_str == nullptr)
      return fail(env, SLV_ERR_NULL_POINTER, "The file name is a null pointer.");
    if (filetype_str == nullptr)
      return fail(env, SLV_ERR_NULL_POINTER, "The file type is a null pointer.");
    if (!slv::same_ascii_nocase(filetype_str, "lp"))
      return fail(env, SLV_ERR_FILE_TYPE,
                  "Unknown file type " + slv::quoted(filetype_str) + "; only 'lp' is supported.");

    // The name as given first; the ".lp" name only when that one is missing.
    // The first name's failure is shown only when the second fails too:
    // finding the model under the ".lp" name is the normal fallback.
    std::string opened = filename_str;
    slv::FileText text;
    slv::FileRead got = slv::read_whole_file(opened.c_str(), slv::kMaxModelFileBytes, &text);
    if (got == slv::FileRead::CannotOpen) {
      const std::string first = slv::cannot_open(opened, text.error_number);
      opened += ".lp";
      got = slv::read_whole_file(opened.c_str(), slv::kMaxModelFileBytes, &text);
      if (got == slv::FileRead::CannotOpen) {
        fail(env, SLV_ERR_FILE_OPEN, first);
        return fail(env, SLV_ERR_FILE_OPEN, slv::cannot_open(opened, text.error_number));
      }
    }
    switch (got) {
      case slv::FileRead::Ok:
      case slv::FileRead::CannotOpen:  // handled above
        break;
      case slv::FileRead::ReadFailed:
        return fail(env, SLV_ERR_FILE_OPEN,
                    "Could not read file " + slv::quoted(opened) + slv::reason(text.error_number) +
                        ".");
      case slv::FileRead::TooLarge:
        return fail(env, SLV_ERR_FILE_TOO_LARGE,
                    "File " + slv::quoted(opened) + " is larger than the limit of " +
                        std::to_string(slv::kMaxModelFileBytes) + " bytes.");
    }

    // Parse into a scratch model so a failed read leaves lp as it was.
    lp::Model scratch;
    const lp::ReadResult result = lp::read_lp(text.bytes.data(), text.size(), opened, &scratch);
    text.bytes = slv::FileBytes();  // the file text is no longer needed
    // A file that fails is reported by its one error line alone: warnings
    // about content that is then thrown away would only mislead.
    if (!result.ok) return fail(env, SLV_ERR_FILE_FORMAT, result.error);
    for (const std::string& w : result.warnings) env->router.write(slv::Channel::Warning, w);
    if (result.warning_count > result.warnings.size())
      env->router.write(slv::Channel::Warning,
                        std::to_string(result.warning_count - result.warnings.size()) +
                            " more warnings not shown");
    slv::install_model(lp, std::move(scratch));
    return 0;
  });
}
