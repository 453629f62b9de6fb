// Every reader of the file layer refuses a FIFO, a device or a folder with a message that
// names it, instead of blocking in the open or read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/text_reader.h"
#include "support/row_name.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

namespace fs = std::filesystem;

struct Reader {
  const char* name;
  std::function<void(const std::string&)> read;
};

class NonRegularFileTest : public ::testing::TestWithParam<Reader> {
 protected:
  void SetUp() override {
    fs::create_directories(folder_ / "folder");
    fifo_ = (folder_ / "pop.npf").string();
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
  }

  // The read's error text; a read still blocked after two seconds is let go by a writer
  // and counts as a failure.
  std::string ErrorOf(const std::string& path) {
    auto read = std::async(std::launch::async, [&] {
      try {
        GetParam().read(path);
      } catch (const FileError& e) {
        return std::string(e.what());
      }
      return std::string("no error");
    });
    if (read.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
      const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
      read.wait();
      return "blocked";
    }
    return read.get();
  }

  testing::ScratchFolder folder_{"non-regular"};
  std::string fifo_;
};

TEST_P(NonRegularFileTest, RefusesWithAMessageNamingTheFile) {
  for (const std::string& path : {fifo_, std::string("/dev/null"), (folder_ / "folder").string()}) {
    const std::string error = ErrorOf(path);
    EXPECT_NE(error.find("File \"" + path + "\": cannot open for reading: "), std::string::npos)
        << error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, NonRegularFileTest,
    ::testing::Values(Reader{"ReadWholeFile", [](const std::string& p) { ReadWholeFile(p); }},
                      Reader{"TextReader", [](const std::string& p) { TextReader reader(p); }},
                      Reader{"MappedFile", [](const std::string& p) { MappedFile file(p); }},
                      Reader{"CopyFile",
                             [](const std::string& p) {
                               const testing::ScratchFolder target("non-regular-copy");
                               CopyFile(p, (target / "copy").string());
                             }}),
    testing::RowName());

}  // namespace
}  // namespace ravlox
