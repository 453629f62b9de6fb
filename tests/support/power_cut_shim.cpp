// A power loss for tests, loaded with LD_PRELOAD: it keeps, per file (by inode), the content
// the disk is sure to hold, that is the content at its last fsync, or at the first open for
// writing when the file was there before and not truncated, or none for a file created or
// truncated and never flushed. Names (creation, rename, link, unlink) are taken to survive in
// the order they were made. With POWER_CUT_AT=N the process is killed at its N-th call that
// opens a file for writing, flushes, renames, links or unlinks; the script then puts each file
// back to what the disk held.
//
// POWER_CUT_DIR names a folder for the kept contents ("N" files) and the log "kept", whose
// lines are "INODE N" (the content is file N) or "INODE -" (empty); the last line of an inode
// holds. At exit the file "calls" gets the number of calls counted.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

std::mutex bookkeeping;
std::atomic<long> calls{0};

const char* Folder() {
  static const char* folder = std::getenv("POWER_CUT_DIR");
  return folder;
}

long CutAt() {
  static const long at = [] {
    const char* text = std::getenv("POWER_CUT_AT");
    return text ? std::atol(text) : 0L;
  }();
  return at;
}

int RawOpen(const char* path, int flags, mode_t mode = 0) {
  return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags | O_CLOEXEC, mode));
}

void RawWriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const long n = syscall(SYS_write, fd, data, size);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      std::abort();
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void Log(unsigned long inode, const std::string& kept) {
  const std::string line = std::to_string(inode) + " " + kept + "\n";
  const std::string log = std::string(Folder()) + "/kept";
  const int fd = RawOpen(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) std::abort();
  RawWriteAll(fd, line.data(), line.size());
  syscall(SYS_close, fd);
}

// Keeps what fd's file holds now as what the disk holds.
void Keep(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  static long number = 0;
  const std::string kept = std::to_string(++number);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int in = RawOpen(self.c_str(), O_RDONLY);
  if (in < 0) std::abort();
  const int out =
      RawOpen((std::string(Folder()) + "/" + kept).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) std::abort();
  char buffer[1 << 16];
  for (;;) {
    const long n = syscall(SYS_read, in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) std::abort();
    if (n == 0) break;
    RawWriteAll(out, buffer, static_cast<std::size_t>(n));
  }
  syscall(SYS_close, in);
  syscall(SYS_close, out);
  Log(st.st_ino, kept);
}

// One call that a power loss can fall before; the cut comes before the call is made.
void Count() {
  if (++calls == CutAt()) kill(getpid(), SIGKILL);
}

bool Writes(int flags) {
  return (flags & O_ACCMODE) != O_RDONLY;
}

// Before an open for writing: whether the file is there. After it: what the disk holds.
int Opened(int fd, int flags, bool existed) {
  if (fd < 0 || !Folder()) return fd;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fd;
  std::lock_guard<std::mutex> lock(bookkeeping);
  if (!existed || (flags & O_TRUNC)) {
    Log(st.st_ino, "-");
  } else {
    // the first open of a file in this process: what it holds came from before
    const std::string probe = std::string(Folder()) + "/seen." + std::to_string(st.st_ino);
    const int seen = RawOpen(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (seen >= 0) {
      syscall(SYS_close, seen);
      Keep(fd);
    }
  }
  return fd;
}

template <class Fn>
Fn Next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

bool Exists(int dirfd, const char* path) {
  struct stat st;
  return fstatat(dirfd, path, &st, 0) == 0;
}

int OpenAt(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
  using Fn = int (*)(int, const char*, int, ...);
  static const Fn next = Next<Fn>(name);
  if (!Folder() || !Writes(flags)) return next(dirfd, path, flags, mode);
  Count();
  const bool existed = Exists(dirfd, path);
  return Opened(next(dirfd, path, flags, mode), flags, existed);
}

int Open(const char* name, const char* path, int flags, mode_t mode) {
  using Fn = int (*)(const char*, int, ...);
  static const Fn next = Next<Fn>(name);
  if (!Folder() || !Writes(flags)) return next(path, flags, mode);
  Count();
  const bool existed = Exists(AT_FDCWD, path);
  return Opened(next(path, flags, mode), flags, existed);
}

int Flush(const char* name, int fd) {
  using Fn = int (*)(int);
  static const Fn next = Next<Fn>(name);
  if (!Folder()) return next(fd);
  Count();
  const int result = next(fd);
  if (result == 0) {
    std::lock_guard<std::mutex> lock(bookkeeping);
    Keep(fd);
  }
  return result;
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

struct CallsAtExit {
  ~CallsAtExit() {
    if (!Folder()) return;
    const std::string text = std::to_string(calls.load()) + "\n";
    const int fd =
        RawOpen((std::string(Folder()) + "/calls").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    RawWriteAll(fd, text.data(), text.size());
    syscall(SYS_close, fd);
  }
} calls_at_exit;

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return Open("open", path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return Open("open64", path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  return OpenAt("openat64", dirfd, path, flags, mode);
}

int fsync(int fd) {
  return Flush("fsync", fd);
}

int fdatasync(int fd) {
  return Flush("fdatasync", fd);
}

int rename(const char* from, const char* to) {
  using Fn = int (*)(const char*, const char*);
  static const Fn next = Next<Fn>("rename");
  if (Folder()) Count();
  return next(from, to);
}

int link(const char* from, const char* to) {
  using Fn = int (*)(const char*, const char*);
  static const Fn next = Next<Fn>("link");
  if (Folder()) Count();
  return next(from, to);
}

int unlink(const char* path) {
  using Fn = int (*)(const char*);
  static const Fn next = Next<Fn>("unlink");
  if (Folder()) Count();
  return next(path);
}

}  // extern "C"
