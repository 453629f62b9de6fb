/*
 * Checks the file helpers on real files in a scratch folder, chiefly what happens to a file's
 * other names when one name is rewritten or replaced. Tests write raw bytes, call one helper, then
 * read back each name involved. Hard links show whether a write went into the shared file or to a
 * new one, and symbolic links show whether a helper followed them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/text_writer.h"
#include "support/row_name.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

class FileWritesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // Binary mode keeps "\r\n" as given; the stream is a temporary, so the file is closed before the
  // next step reads it.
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
  // WriteLine ends the line with "\r\n", and "b" keeps the old file because "a" now names a new
  // one.
  EXPECT_EQ(ReadWholeFile(Path("a")), "new\r\n");
  EXPECT_EQ(ReadWholeFile(Path("b")), "old\r\n");
}

TEST_F(FileWritesTest, TruncateRewritesTheFileUnderEveryName) {
  Write("a", "old\r\n");
  LinkOrCopyFile(Path("a"), Path("b"));
  // The default mode empties the file in place. The test relies on LinkOrCopyFile having made a
  // link here, as a copy would keep its "old\r\n".
  TextWriter(Path("a")).Close();
  EXPECT_EQ(ReadWholeFile(Path("b")), "");
}

TEST_F(FileWritesTest, WriteAtFillsItsPlaceAndLeavesTheRest) {
  Write("whole", "0123456789");
  const std::string part(70000, 'x');
  // The three pieces make 70002 bytes written from offset 3: they cover "3456789" and grow the
  // file from 10 to 70005 bytes.
  WriteTextsAt(Path("whole"), 3, {"<", part, ">"});
  const std::string text = ReadWholeFile(Path("whole"));
  EXPECT_EQ(text, "012<" + part + ">");
  // Empty pieces take no room, so "ab" lands on offsets 1 and 2, turning "012<x" into "0ab<x", and
  // the file is not cut after it.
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

TEST_F(FileWritesTest, ReadIntoKeepsItsRoomAndGivesTheFileOnly) {
  Write("long", std::string(100000, 'l'));
  Write("short", "s\r\n");
  std::string buffer;
  EXPECT_EQ(ReadWholeFileInto(Path("long"), buffer), std::string(100000, 'l'));
  EXPECT_EQ(ReadWholeFileInto(Path("short"), buffer), "s\r\n");
  // The buffer stays at its largest size after the 3-byte read, so the content is what the call
  // returns, not the buffer as a whole.
  EXPECT_GE(buffer.size(), 100000u);
  Write("empty", "");
  EXPECT_EQ(ReadWholeFileInto(Path("empty"), buffer), "");
}

TEST_F(FileWritesTest, RoomSetAsideIsGivenBackPastTheEnd) {
  Write("target", "kept");
  std::filesystem::create_symlink(Path("target"), Path("room"));
  // a link of the name is replaced, never written through
  CreateFileWithRoom(Path("room"), 8 << 20);
  EXPECT_FALSE(std::filesystem::is_symlink(Path("room")));
  EXPECT_EQ(ReadWholeFile(Path("room")), "");
  EXPECT_EQ(ReadWholeFile(Path("target")), "kept");
  WriteTextsAt(Path("room"), 0, {"abc"});
  TrimFileRoom(Path("room"));
  EXPECT_EQ(ReadWholeFile(Path("room")), "abc");
  struct stat st;
  ASSERT_EQ(::stat(Path("room").c_str(), &st), 0);
  // st_blocks counts units of 512 bytes, whatever the file system's block size. The 1 MiB bound
  // leaves slack for rounding yet fails if the 8 MiB were still held.
  EXPECT_LE(st.st_blocks * 512, 1 << 20);
}

// What stands at the spare's name before the work copy "work", a second name of "pop", is
// to be replaced by it.
struct SpareRow {
  const char* name;
  enum class Spare { kNone, kMadeWithRoom, kWritten, kSecondNameOfPop, kLink } spare;
  // The expected result of TakeSpareFile, which also decides whether "work" ends up empty or
  // unchanged.
  bool taken;
};

class SpareFileTest : public FileWritesTest, public ::testing::WithParamInterface<SpareRow> {};

TEST_P(SpareFileTest, OnlyAnEmptyFileOfItsOwnIsTaken) {
  using Spare = SpareRow::Spare;
  Write("pop", "old\r\n");
  LinkOrCopyFile(Path("pop"), Path("work"));
  // Empty on purpose: followed through the link, it would pass for a usable spare, so the Link row
  // fails unless the link itself is noticed.
  Write("target", "");
  switch (GetParam().spare) {
    case Spare::kNone:
      break;
    case Spare::kMadeWithRoom:
      CreateFileWithRoom(Path("spare"), 1 << 20);
      break;
    case Spare::kWritten:
      Write("spare", "stale\r\n");
      break;
    case Spare::kSecondNameOfPop:
      LinkOrCopyFile(Path("pop"), Path("spare"));
      break;
    case Spare::kLink:
      std::filesystem::create_symlink(Path("target"), Path("spare"));
      break;
  }
  EXPECT_EQ(TakeSpareFile(Path("spare"), Path("work")), GetParam().taken);
  // The spare's name is gone in every row, taken or not. symlink_status looks at the name itself;
  // a plain exists would follow a link to "target".
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Path("spare"))));
  EXPECT_EQ(ReadWholeFile(Path("pop")), "old\r\n");
  // A taken spare replaces only the name "work", so "pop" keeps the old content that both names
  // shared before.
  EXPECT_EQ(ReadWholeFile(Path("work")), GetParam().taken ? "" : "old\r\n");
  EXPECT_TRUE(std::filesystem::exists(Path("target")));
}

INSTANTIATE_TEST_SUITE_P(
    Spares, SpareFileTest,
    ::testing::Values(SpareRow{"None", SpareRow::Spare::kNone, false},
                      SpareRow{"MadeWithRoom", SpareRow::Spare::kMadeWithRoom, true},
                      SpareRow{"Written", SpareRow::Spare::kWritten, false},
                      SpareRow{"SecondNameOfPop", SpareRow::Spare::kSecondNameOfPop, false},
                      SpareRow{"Link", SpareRow::Spare::kLink, false}),
    testing::RowName());

}  // namespace
}  // namespace ravlox
