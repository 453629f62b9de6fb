#include "platform/background_removal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/scratch_folder.h"

namespace ravlox {
namespace {

namespace fs = std::filesystem;

TEST(BackgroundRemovalTest, RemovesTheFolderAndWhatItHoldsByItsEnd) {
  const testing::ScratchFolder scratch;
  const fs::path folder = scratch / "discarded";
  fs::create_directories(folder / "inner");
  std::ofstream(folder / "a.ncf") << "a";
  std::ofstream(folder / "inner" / "b.ncf") << "b";
  {
    BackgroundRemoval removal;
    removal.Start(folder.string());
  }
  EXPECT_FALSE(fs::exists(folder));
}

// A second Start waits for the first, so that two removals never race on one folder.
TEST(BackgroundRemovalTest, EachStartFollowsTheOneBefore) {
  const testing::ScratchFolder scratch;
  BackgroundRemoval removal;
  for (const char* name : {"one", "two"}) {
    fs::create_directory(scratch / name);
    std::ofstream(scratch / name / "f") << name;
    removal.Start((scratch / name).string());
  }
  removal.Wait();
  EXPECT_FALSE(fs::exists(scratch / "one"));
  EXPECT_FALSE(fs::exists(scratch / "two"));
}

// A link planted in the folder's place goes itself; what it points to stays.
TEST(BackgroundRemovalTest, RemoveFolderNowTakesALinkNotWhatItPointsTo) {
  const testing::ScratchFolder scratch;
  fs::create_directory(scratch / "kept");
  std::ofstream(scratch / "kept" / "precious") << "x";
  fs::create_directory_symlink(scratch / "kept", scratch / "discarded");
  RemoveFolderNow((scratch / "discarded").string());
  EXPECT_FALSE(fs::exists(fs::symlink_status(scratch / "discarded")));
  EXPECT_TRUE(fs::exists(scratch / "kept" / "precious"));
  RemoveFolderNow((scratch / "missing").string());  // nothing there is no fault
}

}  // namespace
}  // namespace ravlox
