#pragma once
// The one way the programs start a child process. Its standard streams are inherited,
// emptied or piped to the parent; the signals the parent ignores or blocks are set back to
// their defaults; and it gets a parent-death signal, so that it never outlives the thread
// that started it, however that thread ends (start children from a thread that lives as
// long as they do, such as the main thread).

#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace ravlox {

// A program that is not on PATH: what() names it.
class ProgramMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ChildStream { kInherit, kEmpty, kPipe };  // kEmpty: /dev/null

struct ChildSetup {
  ChildStream input = ChildStream::kInherit;
  ChildStream output = ChildStream::kInherit;
  ChildStream error = ChildStream::kInherit;
  // what the child is sent when the parent's thread that started it ends
  int death_signal = SIGKILL;
  // a descriptor of this process that the child gets as its descriptor 3 (-1: none)
  int descriptor3 = -1;
};

struct ChildProcess {
  pid_t pid = -1;
  // the parent's ends of the pipes, close-on-exec; -1 where the stream is not a pipe.
  // The read ends do not block.
  int input_pipe = -1;
  int output_pipe = -1;
  int error_pipe = -1;
};

// Starts argv[0] (looked for on PATH when it holds no '/') with argv. Raises
// ProgramMissing where it is not on PATH, FileError naming it where it cannot be started.
ChildProcess StartChildProcess(const std::vector<std::string>& argv, const ChildSetup& setup);
// Waits for the child to end, through interrupted calls, and gives its exit code (128 + N
// where signal N ended it). Once `stop` is non-zero, the signal it holds is passed on to the
// child, once, and the wait goes on.
int WaitForChild(pid_t pid, const volatile std::sig_atomic_t* stop = nullptr);
// The exit code of a waitpid status (128 + N where signal N ended it).
int ExitCodeOf(int status);
// Ends a child at once and reaps it, for a parent that gives up on it.
void KillChild(pid_t pid);

struct ProgramOutput {
  int exit_code = 0;  // 128 + the signal where a signal ended it
  std::string out;
  std::string err;
};
// Runs argv with standard input empty, reads both outputs to their ends and waits for it.
ProgramOutput RunProgram(const std::vector<std::string>& argv);

// Appends what the pipe holds now to `text`, keeping at most its last `limit` characters;
// false once the child has closed it (the pipe is then closed here too).
bool DrainPipe(int& fd, std::string& text, std::size_t limit);
// The running program's own executable.
std::string OwnExecutable();

}  // namespace ravlox
