#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/errno_text.h"
#include "platform/files.h"

namespace ravlox {

struct FileLock::LockedFile {
  LockedFile(int fd_, LockMode mode_) : fd(fd_), mode(mode_) {}
  ~LockedFile() { ::close(fd); }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  int fd;
  LockMode mode;
  dev_t device = 0;
  ino_t inode = 0;
};

namespace {

// The folder itself, refused when it is a link: a lock file must not land elsewhere.
int OpenFolder(const std::string& folder, const std::string& lock_path) {
  std::string path = folder;
  // a trailing separator would make the open follow a link
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // a link to a folder fails as "not a folder" when links are not followed
    if (errno == ELOOP || (errno == ENOTDIR && FolderExists(path)))
      throw FileError(lock_path, "its folder is a symbolic link");
    throw FileError(lock_path, "cannot open its folder: " + ErrnoText(errno));
  }
  return fd;
}

// Read and write where allowed (a lock over a network file system needs it), else read
// only, which is enough to share a lock file another user made.
int OpenLockFile(const std::string& folder, const std::string& name, const std::string& lock_path) {
  const int folder_fd = OpenFolder(folder, lock_path);
  constexpr int kFlags = O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
  int fd = ::openat(folder_fd, name.c_str(), O_RDWR | kFlags, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = ::openat(folder_fd, name.c_str(), O_RDONLY | kFlags, 0666);
  const int error_number = errno;
  ::close(folder_fd);
  if (fd < 0 && error_number == ELOOP) throw FileError(lock_path, "is a symbolic link");
  if (fd < 0) throw FileError(lock_path, "cannot open: " + ErrnoText(error_number));
  return fd;
}

}  // namespace

FileLock FileLock::TryLock(const std::string& folder, const std::string& name, LockMode mode) {
  static std::mutex registry_mutex;
  static std::vector<std::weak_ptr<LockedFile>> registry;

  const std::string lock_path = JoinPath(folder, name);
  auto file = std::make_shared<LockedFile>(OpenLockFile(folder, name, lock_path), mode);
  const int fd = file->fd;
  struct stat st;
  if (::fstat(fd, &st) != 0) throw FileError(lock_path, "cannot open: " + ErrnoText(errno));
  if (!S_ISREG(st.st_mode)) throw FileError(lock_path, "is not a regular file");
  file->device = st.st_dev;
  file->inode = st.st_ino;

  std::lock_guard guard(registry_mutex);
  std::erase_if(registry, [](const std::weak_ptr<LockedFile>& w) { return w.expired(); });
  for (const auto& weak : registry) {
    auto held = weak.lock();
    if (!held || held->device != file->device || held->inode != file->inode) continue;
    FileLock lock;
    // a second descriptor would conflict with this process's own lock
    if (held->mode == LockMode::kExclusive || mode == LockMode::kShared)
      lock.files_.push_back(held);
    return lock;
  }
  const int operation = (mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  while (::flock(fd, operation) != 0) {
    if (errno == EWOULDBLOCK) return FileLock();
    if (errno != EINTR) throw FileError(lock_path, "cannot lock: " + ErrnoText(errno));
  }
  registry.push_back(file);
  FileLock lock;
  lock.files_.push_back(std::move(file));
  return lock;
}

void FileLock::Add(FileLock&& other) {
  files_.insert(files_.end(), other.files_.begin(), other.files_.end());
  other.files_.clear();
}

}  // namespace ravlox
