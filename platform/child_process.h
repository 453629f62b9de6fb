#pragma once
// Child processes of a pool: started with their standard error in a pipe to the parent
// and standard output discarded, and ended by the system when the parent dies.

#include <sys/types.h>

#include <string>
#include <vector>

namespace ravlox {

struct ChildProcess {
  pid_t pid = -1;
  int error_pipe = -1;  // read end, non-blocking, close-on-exec
};

// Runs the program at argv[0] with argv; raises FileError naming it when it cannot start.
ChildProcess StartChildProcess(const std::vector<std::string>& argv);
// Appends what the pipe holds now to `text`, keeping at most its last `limit` characters;
// false once the child has closed it (the pipe is then closed here too).
bool DrainPipe(int& fd, std::string& text, std::size_t limit);
// The running program's own executable.
std::string OwnExecutable();

}  // namespace ravlox
