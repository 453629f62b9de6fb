#pragma once
// Advisory locks between processes: a lock file held shared by readers or exclusive by one
// writer, never waited for. Within one process a lock already held on the same file is
// shared by every holder, so that a command run inside another does not lock itself out.

#include <memory>
#include <string>
#include <vector>

namespace ravlox {

enum class LockMode { kShared, kExclusive };

class FileLock {
 public:
  FileLock() = default;  // holds nothing

  // Locks file `name` in `folder` (created if missing; the folder must exist) without
  // waiting. Holds nothing when another process holds a lock that excludes this one, or
  // this process holds it shared and asks for it exclusive. Raises FileError naming the
  // lock file when it cannot be opened, or when it or its folder is a symbolic link or not
  // a regular file.
  static FileLock TryLock(const std::string& folder, const std::string& name, LockMode mode);

  bool Held() const { return !files_.empty(); }
  // Holds the locks of `other` as well, until this one lets go.
  void Add(FileLock&& other);
  // Lets go of this holder's share of the lock; the last holder releases it.
  void Release() { files_.clear(); }

 private:
  struct LockedFile;
  std::vector<std::shared_ptr<LockedFile>> files_;
};

}  // namespace ravlox
