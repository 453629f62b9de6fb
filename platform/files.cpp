/*
 * Wraps the POSIX file calls so that most failures surface as a FileError with the path and the
 * system's text; the noexcept helpers let theirs pass. OpenForReading and OpenForWriting settle a
 * file's kind on the open descriptor, and the whole-file readers and CopyFile build on them.
 * Replacing a file writes a temporary one beside it and renames that, so a reader sees the old
 * content or the new. The atomics are shared by the whole process: a switch for flushing, and a
 * counter that can make one chosen write or rename fail.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/errno_text.h"

namespace ravlox {

namespace {

std::atomic<long> operation_count{0};
// The number of the operation that is to fail, counted from 1; 0 means none.
std::atomic<long> fault_at{0};
std::atomic<int> fault_errno{0};
std::atomic<bool> disk_flushes{true};

// Counts one write or rename and tells whether a test has armed it to fail.
bool FaultInjected() {
  // the count this call made: another thread may count on before it is compared
  const long count = ++operation_count;
  // Equality makes the fault strike once: armed with 3, operations 1 and 2 go through, 3 fails and
  // 4 goes through again. errno is set so that callers report it like a real failure.
  if (fault_at != 0 && count == fault_at) {
    errno = fault_errno;
    return true;
  }
  return false;
}

// Owns one descriptor and closes it on every way out of the scope, a throw included; a negative
// value is a failed open and is left alone.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Some file systems report a failed write only at the close, which Fd's destructor would ignore.
// The descriptor is released first, so that it is not closed a second time when this throws.
void CloseChecked(Fd& fd, const std::string& path) {
  if (::close(fd.release()) != 0) throw FileError(path, "cannot write: " + ErrnoText(errno));
}

}  // namespace

FileError::FileError(const std::string& path, const std::string& problem)
    : std::runtime_error("File \"" + path + "\": " + problem), path_(path) {}

// stat follows links, so a link to nothing counts as missing. FIFOs and devices count as files
// here, unlike in RegularFileExists.
bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool RegularFileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder that is already there is no error, even when another process made it just before this
// call.
void CreateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && FolderExists(path)))
    throw FileError(path, "cannot create folder: " + ErrnoText(errno));
}

void RefuseLinkedFolder(const std::string& path) {
  std::string folder = path;
  // with its trailing separator lstat would look through the link
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat st;
  if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    throw FileError(folder, "it is a symbolic link, and files are not written through links");
}

// Creates each leading part in turn: "/a/b" gives "", which is skipped, then "/a" and "/a/b". A
// doubled or trailing separator only names a folder again that is there by then.
void CreateFolders(const std::string& path) {
  std::string partial;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    partial = path.substr(0, next);
    if (!partial.empty() && !FolderExists(partial)) CreateFolder(partial);
    pos = next + 1;
  }
}

// Returns a descriptor the caller must close, or -1 with errno set for WriteOpenProblem to put
// into words.
int OpenForWriting(const std::string& path, int mode_flags) {
  // non-blocking, so that a FIFO without a reader fails at once instead of holding the open
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | mode_flags, 0666);
  if (fd < 0) {
    if (errno == ENXIO) errno = ENODEV;  // a FIFO that nobody reads, a device without its driver
    return -1;
  }
  struct stat st;
  // The open descriptor is examined, not the name, so the answer holds for the very file that will
  // be written.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // Set after the close, which could change errno.
    errno = ENODEV;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string WriteOpenProblem(int error_number) {
  if (error_number == ELOOP)
    return "it is a symbolic link, and files are not written through links";
  if (error_number == ENODEV) return "it is not a regular file, and only regular files are written";
  return ErrnoText(error_number);
}

// lstat sees a link itself instead of its target. A missing path passes, as there is nothing to
// replace. The answer holds only for the moment of the call, which is why it is asked again right
// before a rename.
void RefuseSpecialOutput(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return;
  if (S_ISLNK(st.st_mode)) throw FileError(path, WriteOpenProblem(ELOOP));
  if (S_ISREG(st.st_mode)) return;
  const char* kind = S_ISDIR(st.st_mode)                          ? "a folder"
                     : S_ISFIFO(st.st_mode)                       ? "a FIFO"
                     : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                  : "not a regular file";
  throw FileError(path, std::string("it is ") + kind + ", and only a regular file is replaced");
}

// write may take less than it was given, so the loop goes on with the rest. Each try counts as an
// operation for FaultInjected: 1000 bytes taken as 600 and 400 count as two.
void WriteAll(int fd, const char* data, std::size_t size, const std::string& path) {
  while (size > 0) {
    if (FaultInjected()) throw FileError(path, "cannot write: " + ErrnoText(errno));
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, "cannot write: " + ErrnoText(errno));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Links are followed here, unlike in OpenForWriting. The first test keeps a device or FIFO from
// being opened at all; the second, on the descriptor, catches one that took the name in between.
int OpenForReading(const std::string& path) {
  const auto refuse = [&path](const struct stat& st) {
    throw FileError(path, S_ISDIR(st.st_mode) ? "cannot open for reading: it is a folder"
                                              : "cannot open for reading: not a regular file");
  };
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) refuse(st);
  // non-blocking, so that a FIFO put in place after the test cannot hold the open
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) throw FileError(path, "cannot open for reading: " + ErrnoText(errno));
  if (::fstat(fd.get(), &st) != 0) throw FileError(path, "cannot read: " + ErrnoText(errno));
  if (!S_ISREG(st.st_mode)) refuse(st);
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  return fd.release();
}

// Gives the file's length when all of it equals the start of `text`, and nothing at the first
// difference or when the file is longer. An empty file matches with length 0. `buffer` must not be
// empty, because a read of no bytes would look like the end of the file.
std::optional<std::uint64_t> FileIsPrefixOf(const std::string& path, std::string_view text,
                                            std::span<char> buffer) {
  Fd fd(OpenForReading(path));
  std::uint64_t size = 0;
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, "cannot read: " + ErrnoText(errno));
    }
    if (n == 0) return size;
    const auto got = static_cast<std::size_t>(n);
    // size never exceeds text.size(), so the subtraction cannot wrap: with a text of 10 bytes, 8
    // matched and 4 more read, 2 < 4 ends the comparison.
    if (text.size() - size < got || text.compare(size, got, {buffer.data(), got}) != 0)
      return std::nullopt;
    size += got;
  }
}

std::string ReadWholeFile(const std::string& path) {
  std::string content;
  // The read can leave the buffer longer than the file; this cuts it to what was read.
  content.resize(ReadWholeFileInto(path, content).size());
  return content;
}

// The buffer only grows, so a caller can use it for many files without new allocations. The view
// points into it and ends with its next change; bytes past the view are left over.
std::string_view ReadWholeFileInto(const std::string& path, std::string& buffer) {
  Fd fd(OpenForReading(path));
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) throw FileError(path, "cannot read: " + ErrnoText(errno));
  // read straight into room of the file's size; grow only if the file grows
  const auto expected = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  if (buffer.size() < expected) buffer.resize(expected);
  std::size_t size = 0;
  for (;;) {
    // A full buffer needs room for one more read, since only a read of 0 bytes shows the end. A
    // 1000-byte file read into an empty buffer grows it to 1000, then to 66536.
    if (size == buffer.size()) buffer.resize(buffer.size() + (1 << 16));
    ssize_t n = ::read(fd.get(), buffer.data() + size, buffer.size() - size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, "cannot read: " + ErrnoText(errno));
    }
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  return std::string_view(buffer).substr(0, size);
}

// `from` and `to` must be different files, as opening `to` empties it before the first read. A
// failure midway leaves `to` incomplete, and nothing is flushed to disk here.
void CopyFile(const std::string& from, const std::string& to) {
  Fd in(OpenForReading(from));
  Fd out(OpenForWriting(to, O_CREAT | O_TRUNC));
  if (out.get() < 0) throw FileError(to, "cannot create: " + WriteOpenProblem(errno));
  // Static to keep a megabyte off the stack, and one per thread so that copies can run side by
  // side.
  static thread_local char buffer[1 << 20];
  for (;;) {
    ssize_t n = ::read(in.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(from, "cannot read: " + ErrnoText(errno));
    }
    if (n == 0) break;
    WriteAll(out.get(), buffer, static_cast<std::size_t>(n), to);
  }
  CloseChecked(out, to);
}

namespace {

// Moves the caller's offset along with the bytes written, so that the next text follows on
// directly.
void WriteAllAt(int fd, std::string_view data, std::uint64_t& offset, const std::string& path) {
  while (!data.empty()) {
    if (FaultInjected()) throw FileError(path, "cannot write: " + ErrnoText(errno));
    const ssize_t n = ::pwrite(fd, data.data(), data.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError(path, "cannot write: " + ErrnoText(errno));
    }
    data.remove_prefix(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
}

}  // namespace

// Writes the texts one after another into an existing file and leaves its other bytes alone: at
// offset 100, texts of 4 and 6 bytes go to 100 and 104.
void WriteTextsAt(const std::string& to, std::uint64_t offset,
                  std::initializer_list<std::string_view> texts) {
  Fd out(::open(to.c_str(), O_WRONLY | O_CLOEXEC));
  if (out.get() < 0) throw FileError(to, "cannot open for writing: " + ErrnoText(errno));
  for (const std::string_view text : texts) WriteAllAt(out.get(), text, offset, to);
  CloseChecked(out, to);
}

// Sets blocks aside while the file's length stays 0, the length TakeSpareFile asks for.
void CreateFileWithRoom(const std::string& path, std::uint64_t size) noexcept {
  ::unlink(path.c_str());
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  // a file system without the call, or without the room, finds it at the writes
  if (fd.get() >= 0) ::fallocate(fd.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
}

bool TakeSpareFile(const std::string& spare, const std::string& path) noexcept {
  struct stat st;
  if (::lstat(spare.c_str(), &st) != 0) return false;
  // Content would show through in the new file, and a second link would share whatever is written
  // to it. A spare that fails the test or the rename is removed.
  if (S_ISREG(st.st_mode) && st.st_size == 0 && st.st_nlink == 1 &&
      ::rename(spare.c_str(), path.c_str()) == 0)
    return true;
  ::unlink(spare.c_str());
  return false;
}

void TrimFileRoom(const std::string& path) noexcept {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  struct stat st;
  // cutting a file to its own length frees the blocks set aside past it
  if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0) {
    [[maybe_unused]] const int ignored = ::ftruncate(fd.get(), st.st_size);
  }
}

// Only starts the writing of the range and does not wait for it, so it gives no promise that the
// data is on disk; a later flush has less left to do.
void StartWritingOut(const std::string& path, std::uint64_t offset, std::uint64_t size) {
  if (!disk_flushes) return;
  Fd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
  if (fd.get() >= 0)
    ::sync_file_range(fd.get(), static_cast<off_t>(offset), static_cast<off_t>(size),
                      SYNC_FILE_RANGE_WRITE);
}

void DeleteFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) throw FileError(path, "cannot delete: " + ErrnoText(errno));
}

void DeleteFileIfExists(const std::string& path) {
  // ENOTDIR means that a file stands where the path needs a folder, so the name cannot exist
  // either.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR)
    throw FileError(path, "cannot delete: " + ErrnoText(errno));
}

// True means both names share one file, so a change made in place through one shows in the other;
// false means a separate copy. `to` is deleted first because link does not replace a name, so it
// must not be the same path as `from`.
bool LinkOrCopyFile(const std::string& from, const std::string& to) {
  DeleteFileIfExists(to);
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  CopyFile(from, to);
  return false;
}

void RenameFile(const std::string& from, const std::string& to) {
  // The fault is asked for first, so an injected failure leaves both names as they were.
  if (FaultInjected() || ::rename(from.c_str(), to.c_str()) != 0)
    throw FileError(from, "cannot rename to \"" + to + "\": " + ErrnoText(errno));
}

void SyncFile(const std::string& path) {
  // fsync covers the file's data whichever process wrote it, and a descriptor for reading is
  // enough.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw FileError(path, "cannot open: " + ErrnoText(errno));
  if (FlushToDisk(fd.get()) != 0) throw FileError(path, "cannot write: " + ErrnoText(errno));
}

namespace {

void ReplaceFile(const std::string& path, std::string_view content, bool flushed) {
  RefuseSpecialOutput(path);
  // In the same folder, since a rename cannot cross file systems.
  const std::string temp = path + ".new";
  DeleteFileIfExists(temp);  // a write a kill cut short, or a link planted in its place
  try {
    {
      Fd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
      if (out.get() < 0) throw FileError(temp, "cannot create: " + WriteOpenProblem(errno));
      WriteAll(out.get(), content.data(), content.size(), temp);
      // The flush comes before the rename; otherwise a power loss could leave the final name on
      // content that never reached the disk.
      if (flushed && FlushToDisk(out.get()) != 0)
        throw FileError(temp, "cannot write: " + ErrnoText(errno));
      CloseChecked(out, temp);
    }
    RefuseSpecialOutput(path);  // what came in its place while the bytes were written
    RenameFile(temp, path);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view content) {
  ReplaceFile(path, content, true);
}

// Readers still see the old content or the new, but a power loss soon after may cost the content.
void ReplaceFileUnflushed(const std::string& path, std::string_view content) {
  ReplaceFile(path, content, false);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// Keeps the separator, so that a file name can be appended directly: "a/b.txt" gives "a/", and
// "b.txt" gives "./".
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "./";
  return path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ChangeExtension(const std::string& path, const std::string& extension) {
  std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  // A dot before the last separator belongs to a folder: "a.d/b" with ".png" becomes "a.d/b.png",
  // while "a/b.txt" becomes "a/b.png".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    return path.substr(0, dot) + extension;
  return path + extension;
}

int FlushToDisk(int fd) {
  return disk_flushes ? ::fsync(fd) : 0;
}

void SetDiskFlushes(bool on) {
  disk_flushes = on;
}

// Counting starts again from 0, so `n` is relative to this call. With `n` 0 nothing fails, and
// FileOperationCount then tells how many operations a run makes.
void ArmFileFault(long n, int error_number) {
  operation_count = 0;
  fault_at = n;
  fault_errno = error_number;
}

void DisarmFileFault() {
  fault_at = 0;
}

long FileOperationCount() {
  return operation_count;
}

}  // namespace ravlox
