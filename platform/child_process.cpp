#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "platform/errno_text.h"
#include "platform/files.h"

extern char** environ;

namespace ravlox {

namespace {

// The program a name stands for: itself with a '/', else the first executable on PATH.
std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  const std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string candidate = JoinPath(end == start ? "." : folders.substr(start, end - start), name);
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  throw ProgramMissing(name + " not found on PATH");
}

// The two ends of a pipe, closed at the end of the scope unless handed on.
struct Pipe {
  std::array<int, 2> ends{-1, -1};
  ~Pipe() {
    for (int end : ends)
      if (end >= 0) ::close(end);
  }
  void Make(const std::string& program) {
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
      throw FileError(program, "cannot make a pipe: " + ErrnoText(errno));
  }
  int Take(std::size_t end) {
    const int fd = ends[end];
    ends[end] = -1;
    return fd;
  }
};

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecChild(const char* program, char* const* argv, const ChildSetup& setup,
                            pid_t parent, const std::array<int, 3>& streams, int status) {
  ::prctl(PR_SET_PDEATHSIG, setup.death_signal);
  if (::getppid() != parent) ::_exit(127);  // the parent ended before the line above
  // the status pipe must not be where descriptor 3 goes
  if (status == 3) status = ::fcntl(status, F_DUPFD_CLOEXEC, 4);
  const std::array<ChildStream, 3> kinds{setup.input, setup.output, setup.error};
  bool ok = status >= 0;
  for (int fd = 0; fd < 3 && ok; ++fd) {
    const auto stream = static_cast<std::size_t>(fd);
    if (kinds[stream] == ChildStream::kInherit) continue;
    int from = streams[stream];
    if (kinds[stream] == ChildStream::kEmpty)
      from = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // a pipe end that is already the stream (this process ran with it closed) only has to
    // stay open across exec
    ok = from >= 0 && (from == fd ? ::fcntl(fd, F_SETFD, 0) == 0 : ::dup2(from, fd) >= 0);
  }
  if (ok && setup.descriptor3 >= 0) {
    ok = setup.descriptor3 == 3 ? ::fcntl(3, F_SETFD, 0) == 0 : ::dup2(setup.descriptor3, 3) >= 0;
  }
  if (ok) {
    // exec keeps what is ignored and blocked; the child starts with the defaults
    for (int signal : {SIGINT, SIGTERM, SIGPIPE, SIGQUIT}) ::signal(signal, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(program, argv, environ);
  }
  const int error = errno;
  [[maybe_unused]] const ssize_t n = ::write(status, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

ChildProcess StartChildProcess(const std::vector<std::string>& argv, const ChildSetup& setup) {
  const std::string program = FindProgram(argv.at(0));
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  Pipe in, out, err, status;
  if (setup.input == ChildStream::kPipe) in.Make(program);
  if (setup.output == ChildStream::kPipe) out.Make(program);
  if (setup.error == ChildStream::kPipe) err.Make(program);
  status.Make(program);

  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) throw FileError(program, "cannot start: " + ErrnoText(errno));
  if (pid == 0) {
    ExecChild(program.c_str(), args.data(), setup, parent, {in.ends[0], out.ends[1], err.ends[1]},
              status.ends[1]);
  }
  ::close(status.Take(1));
  ::close(in.Take(0));
  ::close(out.Take(1));
  ::close(err.Take(1));
  // the status pipe closes at the exec, or brings the errno of a child that could not start
  int error = 0;
  ssize_t n;
  while ((n = ::read(status.ends[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  if (n > 0) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    throw FileError(program, "cannot start: " + ErrnoText(error));
  }
  ChildProcess child;
  child.pid = pid;
  child.input_pipe = in.Take(1);
  child.output_pipe = out.Take(0);
  child.error_pipe = err.Take(0);
  for (int fd : {child.output_pipe, child.error_pipe})
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return child;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 1;
}

int WaitForChild(pid_t pid, const volatile std::sig_atomic_t* stop) {
  int status = 0;
  if (!stop) {
    while (::waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return 1;
    }
    return ExitCodeOf(status);
  }
  // The stop signals stay blocked but while ppoll waits, so that one that comes after the
  // flag was looked at still ends the wait instead of being missed until the child ends.
  sigset_t stops, before;
  ::sigemptyset(&stops);
  ::sigaddset(&stops, SIGINT);
  ::sigaddset(&stops, SIGTERM);
  ::pthread_sigmask(SIG_BLOCK, &stops, &before);
  // glibc 2.36 declares pidfd_open without C linkage
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  bool passed_on = false;
  int code = 1;
  for (;;) {
    if (*stop && !passed_on) {
      ::kill(pid, *stop);
      passed_on = true;
    }
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      code = ExitCodeOf(status);
      break;
    }
    if (ended < 0 && errno != EINTR) break;
    pollfd fd{pidfd, POLLIN, 0};
    const timespec tick{0, 100'000'000};  // where there is no pidfd, look again and again
    ::ppoll(&fd, pidfd >= 0 ? 1 : 0, pidfd >= 0 ? nullptr : &tick, &before);
  }
  if (pidfd >= 0) ::close(pidfd);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return code;
}

void KillChild(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

ProgramOutput RunProgram(const std::vector<std::string>& argv) {
  ChildSetup setup;
  setup.input = ChildStream::kEmpty;
  setup.output = ChildStream::kPipe;
  setup.error = ChildStream::kPipe;
  ChildProcess child = StartChildProcess(argv, setup);
  ProgramOutput output;
  // both pipes read as they fill, so that neither can block the child
  std::array<pollfd, 2> fds{pollfd{child.output_pipe, POLLIN, 0},
                            pollfd{child.error_pipe, POLLIN, 0}};
  std::array<std::string*, 2> texts{&output.out, &output.err};
  std::array<int*, 2> pipes{&child.output_pipe, &child.error_pipe};
  while (child.output_pipe >= 0 || child.error_pipe >= 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
      const std::string problem = ErrnoText(errno);
      KillChild(child.pid);
      for (int* fd : pipes)
        if (*fd >= 0) ::close(*fd);
      throw FileError(argv[0], "cannot read its output: " + problem);
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (!DrainPipe(*pipes[i], *texts[i], std::string::npos)) fds[i].fd = -1;
    }
  }
  output.exit_code = WaitForChild(child.pid);
  return output;
}

bool DrainPipe(int& fd, std::string& text, std::size_t limit) {
  if (fd < 0) return false;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.size() > limit) text.erase(0, text.size() - limit);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    ::close(fd);
    fd = -1;
    return false;
  }
}

std::string OwnExecutable() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) throw FileError("/proc/self/exe", "cannot be read");
  return std::string(path, static_cast<std::size_t>(n));
}

}  // namespace ravlox
