#include "child_run.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

namespace child {

namespace {

// A line longer than this is passed on in pieces, so a child that writes
// without line ends cannot make the parent's buffer grow without end.
constexpr std::size_t kMaxLine = 1 << 16;

// Exit status of a child whose work threw, told apart from a clean end.
constexpr int kWorkThrew = 70;

Report start_failed(const char* what) {
  Report report;
  report.end = End::StartFailed;
  report.message = std::string("The engine could not be started (") + what + ": " +
                   std::strerror(errno) + ").";
  return report;
}

[[noreturn]] void child_main(int write_fd, void* shared, const std::function<void(void*)>& work) {
  int null_fd = open("/dev/null", O_RDONLY);
  if (null_fd >= 0) {
    dup2(null_fd, 0);
    if (null_fd > 2) close(null_fd);
  }
  dup2(write_fd, 1);
  dup2(write_fd, 2);
  if (write_fd > 2) close(write_fd);
  // glibc ignores a mode change on a stream already used unless it also gets
  // a buffer; this one lives only in the child's copy of memory.
  static char line_buffer[BUFSIZ];
  setvbuf(stdout, line_buffer, _IOLBF, sizeof line_buffer);
  int status = 0;
  try {
    work(shared);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    status = kWorkThrew;
  } catch (...) {
    status = kWorkThrew;
  }
  std::cout.flush();
  std::fflush(nullptr);
  // _exit: no atexit handlers or static destructors of the parent's program.
  _exit(status);
}

// Splits what comes through the pipe into lines; a last line without its
// line end is passed on too.
void forward_lines(int fd, const std::function<void(std::string_view)>& on_line) {
  std::string pending;
  char buffer[8192];
  auto emit = [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (on_line) on_line(line);
  };
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t begin = 0;
    for (std::size_t end; (end = pending.find('\n', begin)) != std::string::npos; begin = end + 1)
      emit(std::string_view(pending).substr(begin, end - begin));
    pending.erase(0, begin);
    while (pending.size() >= kMaxLine) {
      emit(std::string_view(pending).substr(0, kMaxLine));
      pending.erase(0, kMaxLine);
    }
  }
  if (!pending.empty()) emit(pending);
}

}  // namespace

Report run(void* result, std::size_t shared_bytes, const std::function<void(void*)>& work,
           const std::function<void(std::string_view)>& on_line) {
  std::size_t map_bytes = shared_bytes > 0 ? shared_bytes : 1;
  void* shared = mmap(nullptr, map_bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return start_failed("shared memory");
  int fds[2];
  if (pipe(fds) != 0) {
    Report report = start_failed("pipe");
    munmap(shared, map_bytes);
    return report;
  }
  // Whatever the parent has buffered must not reach the pipe through the child.
  std::cout.flush();
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) {
    Report report = start_failed("fork");
    close(fds[0]);
    close(fds[1]);
    munmap(shared, map_bytes);
    return report;
  }
  if (pid == 0) {
    close(fds[0]);
    child_main(fds[1], shared, work);
  }
  close(fds[1]);
  std::exception_ptr sink_failure;
  try {
    forward_lines(fds[0], on_line);
  } catch (...) {
    sink_failure = std::current_exception();  // rethrown once the child is reaped
  }
  close(fds[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (sink_failure) {
    munmap(shared, map_bytes);
    std::rethrow_exception(sink_failure);
  }
  Report report;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    report.end = End::Finished;
    if (shared_bytes > 0) std::memcpy(result, shared, shared_bytes);
  } else if (WIFSIGNALED(status)) {
    report.end = End::Signal;
    report.code = WTERMSIG(status);
    const char* name = strsignal(report.code);
    report.message = "The engine was stopped by signal " + std::to_string(report.code) +
                     (name ? std::string(" (") + name + ")" : std::string()) + ".";
  } else {
    report.end = End::ExitStatus;
    report.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    report.message = "The engine ended abnormally with exit status " +
                     std::to_string(report.code) + ".";
  }
  munmap(shared, map_bytes);
  return report;
}

}  // namespace child
