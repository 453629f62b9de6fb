#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/text_writer.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

class FileWritesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  testing::ScratchFolder folder_{"files"};
};

TEST_F(FileWritesTest, NewFileLeavesTheOldContentToItsOtherNames) {
  Write("a", "old\r\n");
  LinkOrCopyFile(Path("a"), Path("b"));
  TextWriter writer(Path("a"), TextWriter::Mode::kNewFile);
  writer.WriteLine("new");
  writer.Close();
  EXPECT_EQ(ReadWholeFile(Path("a")), "new\r\n");
  EXPECT_EQ(ReadWholeFile(Path("b")), "old\r\n");
}

TEST_F(FileWritesTest, TruncateRewritesTheFileUnderEveryName) {
  Write("a", "old\r\n");
  LinkOrCopyFile(Path("a"), Path("b"));
  TextWriter(Path("a")).Close();
  EXPECT_EQ(ReadWholeFile(Path("b")), "");
}

TEST_F(FileWritesTest, WriteAtFillsItsPlaceAndLeavesTheRest) {
  Write("whole", "0123456789");
  const std::string part(70000, 'x');
  WriteTextsAt(Path("whole"), 3, {"<", part, ">"});
  const std::string text = ReadWholeFile(Path("whole"));
  EXPECT_EQ(text, "012<" + part + ">");
  WriteTextsAt(Path("whole"), 1, {"", "ab", ""});
  EXPECT_EQ(ReadWholeFile(Path("whole")).substr(0, 5), "0ab<x");
}

TEST_F(FileWritesTest, WriteAtNamesAMissingFileAndMakesNone) {
  try {
    WriteTextsAt(Path("missing"), 0, {"a"});
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Path(), Path("missing"));
  }
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
}

}  // namespace
}  // namespace ravlox
