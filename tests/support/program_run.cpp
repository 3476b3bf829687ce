/*
 * Runs a program in a forked child with its streams redirected, and gathers its output, exit state
 * and peak memory. The child sets up its descriptors, directory and limits before exec, while the
 * parent polls for its end, empties the pipe if there is one, and kills the child at the deadline.
 * Standard error goes through a temporary file, as does standard output unless a pipe is asked
 * for.
 */
#include "program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#define SLV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLV_TEST_ASAN 1
#endif
#endif

namespace {

std::vector<std::string> wrapper_words() {
  std::vector<std::string> words;
  const char* wrapper = std::getenv("SLV_TEST_WRAPPER");
  // Without a wrapper the list is empty, so the program itself becomes argv[0].
  if (wrapper == nullptr) return words;
  std::istringstream in(wrapper);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

bool program_wrapped() { return !wrapper_words().empty(); }

ProgramRun run_program(const std::string& program, const std::string& dir, int timeout_seconds) {
  RunLimits limits;
  limits.timeout_seconds = timeout_seconds;
  return run_program(program, dir, limits);
}

ProgramRun run_program(const std::string& program, const std::string& dir,
                       const RunLimits& limits) {
  ProgramRun run;
  // The captured streams live outside dir, which holds only the model files.
  TempDir capture;
  const std::string out_path = capture.file("stdout");
  const std::string err_path = capture.file("stderr");

  // Built before the fork: the child only execs.
  std::vector<std::string> words = wrapper_words();
  words.push_back(program);
  std::vector<char*> argv;
  // These pointers reach into the strings of words, so words must not change from here until exec.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int out_pipe[2] = {-1, -1};
  // A failed pipe or fork returns the default result: exited false, exit_status -1.
  if (limits.stdout_to_pipe && pipe(out_pipe) != 0) return run;

  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = limits.stdout_to_pipe
                        ? out_pipe[1]
                        : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (limits.stdout_to_pipe) close(out_pipe[0]);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
    // otherwise be flushed twice.
    if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (limits.cpu_seconds > 0) {
      const rlimit cpu{static_cast<rlim_t>(limits.cpu_seconds),
                       static_cast<rlim_t>(limits.cpu_seconds)};
      if (setrlimit(RLIMIT_CPU, &cpu) != 0) _exit(125);
    }
#ifdef SLV_TEST_ASAN
    // The driver keeps its handles to the end of the process on purpose.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
#endif
    execvp(argv[0], argv.data());
    // Reached only when exec fails; 127 is also what a shell reports for a command it cannot find.
    _exit(127);
  }

  std::string piped;
  auto drain_pipe = [&]() {
    char buffer[1 << 14];
    ssize_t got;
    while ((got = read(out_pipe[0], buffer, sizeof buffer)) > 0) piped.append(buffer, got);
  };
  if (limits.stdout_to_pipe) {
    // While the parent held this write end, the last blocking read would never see end of file.
    close(out_pipe[1]);
    // Non-blocking reads let drain_pipe return when the pipe is empty, so the loop gets back to
    // its deadline check.
    fcntl(out_pipe[0], F_SETFL, O_NONBLOCK);
  }

  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(limits.timeout_seconds);
  int status = 0;
  bool killed = false;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &usage);
    // Emptied on every round, since a program that fills the pipe blocks in write and would not
    // end before the deadline.
    if (limits.stdout_to_pipe) drain_pipe();
    if (done == pid) break;
    if (done < 0) return run;
    if (std::chrono::steady_clock::now() > deadline) {
      killed = true;
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait soon ends, and it also fills status and
      // usage.
      wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.exited = WIFEXITED(status);
  // For example, exit(3) gives true and 3; death by a signal gives false and -1.
  run.exit_status = run.exited ? WEXITSTATUS(status) : -1;
  run.max_rss_kb = usage.ru_maxrss;
  if (limits.stdout_to_pipe) {
    // A program that ended by itself has waited for its engine process, so
    // no writer of the pipe is left; after a kill one may be, so no wait.
    if (!killed) fcntl(out_pipe[0], F_SETFL, 0);
    drain_pipe();
    close(out_pipe[0]);
    run.out = piped;
  } else {
    run.out = read_file(out_path);
  }
  run.err = read_file(err_path);
  return run;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // Skips the line end: "a\n\nb" gives "a", "" and "b", while "a\n" gives only "a" because start
    // then equals the size.
    start = end + 1;
  }
  return lines;
}
