// Running one piece of work in a child process. Whatever the work prints on
// its standard output or error comes back to the parent line by line; its
// result travels through memory shared with the parent; a crash, an abort or
// a stray exit ends only the child. Knows nothing about the engine.
#ifndef SLV_CHILD_RUN_H
#define SLV_CHILD_RUN_H

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace child {

enum class End {
  Finished,     // the work returned and the child exited with status 0
  ExitStatus,   // the child exited with another status (code)
  Signal,       // the child was killed by a signal (code)
  StartFailed,  // no child could be started (pipe, shared memory or fork)
};

struct Report {
  End end = End::StartFailed;
  int code = 0;         // the exit status or the signal number
  std::string message;  // one plain sentence unless end == Finished
};

// Runs work(shared) in a forked child. `shared` points at shared_bytes zero
// bytes; when the child finishes, the parent copies them into result (which
// must hold shared_bytes bytes); otherwise result is left as it was.
//
// The parent flushes every stdio stream before the fork, so nothing buffered
// is written twice. In the child, standard output and error (fd 1 and 2,
// stdio and iostreams alike) go into a pipe and standard input reads
// /dev/null; stdout is line-buffered there so the lines made before a crash
// still arrive. The parent passes each line, without its line end, to
// on_line while the child runs, then waits for the child.
//
// Call from a single-threaded process: the child runs arbitrary code after
// fork.
Report run(void* result, std::size_t shared_bytes, const std::function<void(void*)>& work,
           const std::function<void(std::string_view)>& on_line);

}  // namespace child

#endif
