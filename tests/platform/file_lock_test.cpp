/*
 * Locks "p.lock" in a scratch "_temp" folder through FileLock and probes the result with plain
 * flock calls on separately opened descriptors. A flock belongs to the open file description, so
 * these probes meet the same conflicts another process would. The table sets each mode against an
 * outside holder; the later tests cover handles sharing one lock inside the process, several locks
 * in one handle, and the paths that must be refused with a FileError.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "support/row_name.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

namespace fs = std::filesystem;

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "_temp");
    // The closing slash matters to the link test: a path ending in one is resolved through a
    // symbolic link, so the folder check has to cope with that form.
    folder_ = (dir_ / "_temp").string() + "/";
  }
  void TearDown() override {
    // Closing the descriptor also drops its flock; -1 means OtherHolds never ran.
    if (other_ >= 0) ::close(other_);
  }

  // Another holder: a descriptor of its own conflicts with this process's lock as another
  // process's would.
  void OtherHolds(int operation) {
    // Kept open in other_ until TearDown, since the outside lock lasts only as long as this
    // descriptor.
    other_ = ::open((dir_ / "_temp" / "p.lock").c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(other_, 0);
    ASSERT_EQ(::flock(other_, operation | LOCK_NB), 0);
  }
  bool OtherCanLock(int operation) {
    // Opened without O_CREAT, so the answer is also false when the lock file does not exist.
    // Closing the descriptor gives back a lock the probe got.
    const int fd = ::open((dir_ / "_temp" / "p.lock").c_str(), O_RDWR);
    const bool locked = fd >= 0 && ::flock(fd, operation | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return locked;
  }
  // Gives the message of the FileError, or an empty string when TryLock returns normally, whether
  // or not the lock is held.
  std::string Refusal() {
    try {
      FileLock::TryLock(folder_, "p.lock", LockMode::kShared);
    } catch (const FileError& e) {
      return e.what();
    }
    return "";
  }

  testing::ScratchFolder dir_{"lock"};
  std::string folder_;
  int other_ = -1;
};

struct ModeCase {
  const char* name;
  int other;  // 0: nobody else holds it
  LockMode mode;
  bool held;
};

class FileLockModeTest : public FileLockTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FileLockModeTest, OnlyReadersShare) {
  if (GetParam().other != 0) OtherHolds(GetParam().other);
  // A conflict is reported by a handle that is not held, not by an exception.
  EXPECT_EQ(FileLock::TryLock(folder_, "p.lock", GetParam().mode).Held(), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileLockModeTest,
    ::testing::Values(ModeCase{"FreeShared", 0, LockMode::kShared, true},
                      ModeCase{"FreeExclusive", 0, LockMode::kExclusive, true},
                      ModeCase{"SharedBesideShared", LOCK_SH, LockMode::kShared, true},
                      ModeCase{"ExclusiveBesideShared", LOCK_SH, LockMode::kExclusive, false},
                      ModeCase{"SharedBesideExclusive", LOCK_EX, LockMode::kShared, false},
                      ModeCase{"ExclusiveBesideExclusive", LOCK_EX, LockMode::kExclusive, false}),
    testing::RowName());

TEST_F(FileLockTest, ExcludesOthersUntilTheLastHolderLetsGo) {
  FileLock first = FileLock::TryLock(folder_, "p.lock", LockMode::kExclusive);
  ASSERT_TRUE(first.Held());
  EXPECT_FALSE(OtherCanLock(LOCK_SH));
  // a command inside another shares the process's lock instead of locking itself out
  FileLock inner = FileLock::TryLock(folder_ + "../_temp", "p.lock", LockMode::kShared);
  // The path ".../_temp/../_temp" spells the same folder differently, so the process must
  // recognise its lock by more than the text of the path.
  EXPECT_TRUE(inner.Held());
  FileLock copy = inner;
  first.Release();
  inner.Release();
  // Only the copy of a handle asked for as kShared is left, yet an outside reader is still kept
  // out: the lock stays exclusive until the last handle goes.
  EXPECT_FALSE(OtherCanLock(LOCK_SH));
  copy.Release();
  // Probed with LOCK_EX because LOCK_SH would also succeed beside a leftover shared lock.
  EXPECT_TRUE(OtherCanLock(LOCK_EX));
}

TEST_F(FileLockTest, OneHandleHoldsTheLocksAddedToIt) {
  FileLock both = FileLock::TryLock(folder_, "p.lock", LockMode::kExclusive);
  both.Add(FileLock::TryLock(folder_, "q.lock", LockMode::kExclusive));
  EXPECT_FALSE(OtherCanLock(LOCK_SH));
  const int q = ::open((dir_ / "_temp" / "q.lock").c_str(), O_RDWR);
  EXPECT_NE(::flock(q, LOCK_SH | LOCK_NB), 0);
  both.Release();
  EXPECT_EQ(::flock(q, LOCK_EX | LOCK_NB), 0);
  ::close(q);
  EXPECT_TRUE(OtherCanLock(LOCK_EX));
}

TEST_F(FileLockTest, AReaderInThisProcessKeepsOutItsWriter) {
  const FileLock reader = FileLock::TryLock(folder_, "p.lock", LockMode::kShared);
  ASSERT_TRUE(reader.Held());
  // The process's own shared lock is not raised to exclusive, and the failed request must leave it
  // shared, as the last probe shows.
  EXPECT_FALSE(FileLock::TryLock(folder_, "p.lock", LockMode::kExclusive).Held());
  EXPECT_TRUE(FileLock::TryLock(folder_, "p.lock", LockMode::kShared).Held());
  EXPECT_TRUE(OtherCanLock(LOCK_SH));
}

TEST_F(FileLockTest, RefusesLinksAndOtherFiles) {
  fs::create_directories(dir_ / "outside");
  const fs::path lock = dir_ / "_temp" / "p.lock";
  // The link's target does not exist, so an open that followed the link with O_CREAT would make
  // it; the check on "target" below would catch that.
  fs::create_symlink(dir_ / "outside" / "target", lock);
  EXPECT_NE(Refusal().find("p.lock\": is a symbolic link"), std::string::npos) << Refusal();
  EXPECT_FALSE(fs::exists(dir_ / "outside" / "target"));

  fs::remove(lock);
  ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0);
  EXPECT_NE(Refusal().find("is not a regular file"), std::string::npos) << Refusal();

  fs::remove_all(dir_ / "_temp");
  // Now the lock's folder is itself the link, and "outside" must stay empty, with no lock file
  // made behind it.
  fs::create_directory_symlink(dir_ / "outside", dir_ / "_temp");
  EXPECT_NE(Refusal().find("its folder is a symbolic link"), std::string::npos) << Refusal();
  EXPECT_TRUE(fs::is_empty(dir_ / "outside"));

  // Removes the link alone, leaving no folder at that name.
  fs::remove(dir_ / "_temp");
  EXPECT_NE(Refusal().find("cannot open its folder"), std::string::npos) << Refusal();
}

}  // namespace
}  // namespace ravlox
