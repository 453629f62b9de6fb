// A refused New Run or Open leaves no mixed state behind: a refused New Run keeps the
// population values as they were, and a Start after a failed Open shows the failure and
// writes nothing, whatever the values hold.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "app/commands.h"
#include "app/population_lock.h"
#include "app/run_context.h"
#include "app/run_control.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "support/recording_window.h"
#include "support/row_name.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

namespace fs = std::filesystem;

// The lock of population `name` in `folder`, held as another process would hold it.
class OtherCommand {
 public:
  OtherCommand(const fs::path& folder, const std::string& name) {
    fs::create_directories(folder / "_temp");
    fd_ = ::open((folder / "_temp" / (name + ".lock")).c_str(), O_RDWR | O_CREAT, 0666);
    locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~OtherCommand() {
    if (fd_ >= 0) ::close(fd_);
  }
  OtherCommand(const OtherCommand&) = delete;
  OtherCommand& operator=(const OtherCommand&) = delete;
  bool Locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

class RefusedCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "runs");
    fs::create_directories(root_ / "old");
    SetOptionsFolder(context_->Settings, (root_ / "options").string());
    context_->Settings.WorldOptions.GeneticAlphabetType = "Lsys";
    context_->Settings.RunParameters.Lifetime = 1;
    SeedRandom(context_->RunRandom, 11);
    window_.input_answer = "beta";
    window_.dialog_answer = (root_ / "runs" / "alpha").string();
    ASSERT_TRUE(NewRunCommand(*context_, window_));
    beta_ = context_->Population;
  }
  void TearDown() override {
    DisarmFileFault();
    context_->OpenPopulationLock.Release();
  }

  // Every file below the root with its content.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_.Path())) {
      if (entry.is_regular_file()) files[entry.path().string()] = ReadWholeFile(entry.path());
    }
    return files;
  }
  // The files made, changed or removed since `before`, one name a line; those in
  // `allowed` (a folder) are left out.
  std::string Changes(const std::map<std::string, std::string>& before,
                      const std::string& allowed = "") const {
    std::map<std::string, std::string> after = Files();
    if (!allowed.empty()) {
      std::erase_if(after, [&](const auto& file) { return file.first.rfind(allowed, 0) == 0; });
    }
    std::string changes;
    for (const auto& [path, content] : before) {
      if (!allowed.empty() && path.rfind(allowed, 0) == 0) continue;
      auto it = after.find(path);
      if (it == after.end()) {
        changes += "removed " + path + "\n";
      } else {
        if (it->second != content) changes += "changed " + path + "\n";
        after.erase(it);
      }
    }
    for (const auto& [path, content] : after) changes += "made " + path + "\n";
    return changes;
  }
  void ExpectValues(const PopulationValuesRecord& want) const {
    EXPECT_EQ(context_->Population.PopulationName, want.PopulationName);
    EXPECT_EQ(context_->Population.PopulationFile, want.PopulationFile);
    EXPECT_EQ(context_->Population.PopulationFolder, want.PopulationFolder);
    EXPECT_EQ(context_->Population.PopulationWorkCopy, want.PopulationWorkCopy);
    EXPECT_EQ(context_->Population.StatisticsFile, want.StatisticsFile);
    EXPECT_EQ(context_->Population.CurrentGeneration, want.CurrentGeneration);
  }
  // A Start that the first pending event stops: far enough to see which files it takes.
  RunOutcome StartAndStop() {
    window_.on_pending_events = [this] { StopClick(context_->RunControl); };
    const RunOutcome outcome = StartCommand(*context_, window_);
    window_.on_pending_events = nullptr;
    return outcome;
  }

  testing::ScratchFolder root_{"refused"};
  std::unique_ptr<RunContext> context_ = std::make_unique<RunContext>();
  testing::RecordingWindow window_;
  PopulationValuesRecord beta_;
};

struct NewRunCase {
  const char* name;
  const char* population_name;
  bool cancel_dialog;
  bool in_use;          // another command holds the new population's lock
  const char* message;  // a part of the message shown, or empty for none
};

class RefusedNewRunTest : public RefusedCommandsTest,
                          public ::testing::WithParamInterface<NewRunCase> {};

TEST_P(RefusedNewRunTest, KeepsThePopulationValuesAndStartRunsTheOpenPopulation) {
  const NewRunCase& c = GetParam();
  std::optional<OtherCommand> other;
  if (c.in_use) {
    ASSERT_TRUE(other.emplace(root_ / "old", c.population_name).Locked());
  }
  const auto files = Files();
  window_.messages.clear();
  window_.input_answer = c.population_name;
  window_.dialog_answer.reset();
  if (!c.cancel_dialog) window_.dialog_answer = (root_ / "old" / "gamma").string();
  EXPECT_FALSE(NewRunCommand(*context_, window_));
  if (*c.message) {
    ASSERT_EQ(window_.messages.size(), 1u);
    EXPECT_NE(window_.messages[0].find(c.message), std::string::npos) << window_.messages[0];
  } else {
    EXPECT_TRUE(window_.messages.empty());
  }
  ExpectValues(beta_);
  EXPECT_EQ(Changes(files), "");

  // Start still works on the population that was open, and only on its files
  EXPECT_EQ(StartAndStop(), RunOutcome::kStopped);
  EXPECT_EQ(window_.messages.back(), "User termination of run");
  EXPECT_NE(std::find(window_.memo2_log.begin(), window_.memo2_log.end(),
                      "Appended data file: " + beta_.StatisticsFile),
            window_.memo2_log.end());
  EXPECT_EQ(Changes(files, beta_.PopulationFolder), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedNewRunTest,
    ::testing::Values(NewRunCase{"UnsafeName", "../evil", false, false, "cannot be used"},
                      NewRunCase{"SeparatorInName", "a/b", false, false, "cannot be used"},
                      NewRunCase{"DialogCancelled", "gamma", true, false, ""},
                      NewRunCase{"InUse", "gamma", false, true, "is in use"}),
    testing::RowName());

TEST_F(RefusedCommandsTest, ANewRunFailedHalfWayIsNotStarted) {
  window_.input_answer = "gamma";
  window_.dialog_answer = (root_ / "old" / "gamma").string();
  ArmFileFault(3, ENOSPC);
  EXPECT_FALSE(NewRunCommand(*context_, window_));
  DisarmFileFault();
  const std::string failure = window_.messages.back();
  EXPECT_NE(failure.find((root_ / "old").string()), std::string::npos) << failure;
  const auto files = Files();
  EXPECT_EQ(StartAndStop(), RunOutcome::kRefused);
  EXPECT_EQ(window_.messages.back(), failure);
  EXPECT_EQ(Changes(files), "");
}

struct OpenCase {
  const char* name;
  const char* main;     // the [Main] section of old/p.npf; nullptr: no such file
  bool in_use;          // another command holds population p's lock
  bool touches_folder;  // the refusal comes after the work copy was made
};

class FailedOpenTest : public RefusedCommandsTest,
                       public ::testing::WithParamInterface<OpenCase> {};

TEST_P(FailedOpenTest, StartShowsTheFailureAndWritesNothing) {
  const OpenCase& c = GetParam();
  const fs::path file = root_ / "old" / "p.npf";
  if (c.main) std::ofstream(file, std::ios::binary) << "[Main]\r\n" << c.main;
  std::optional<OtherCommand> other;
  if (c.in_use) {
    ASSERT_TRUE(other.emplace(root_ / "old", "p").Locked());
  }
  auto files = Files();
  window_.dialog_answer = file.string();
  EXPECT_FALSE(OpenCommand(*context_, window_));
  const std::string failure = window_.messages.back();
  if (c.touches_folder) {
    // the work copy is replaced before the alphabet is read; no genotype file is made
    EXPECT_EQ(Changes(files).find(".ncf"), std::string::npos) << Changes(files);
    files = Files();
  } else {
    EXPECT_EQ(Changes(files), "");
  }
  const auto menu = window_.menu;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(StartAndStop(), RunOutcome::kRefused);
    EXPECT_EQ(window_.messages.back(), failure);
  }
  EXPECT_EQ(Changes(files), "");
  EXPECT_EQ(window_.menu, menu);

  // an Open that succeeds makes Start run again
  window_.dialog_answer = beta_.PopulationFile;
  ASSERT_TRUE(OpenCommand(*context_, window_));
  EXPECT_EQ(StartAndStop(), RunOutcome::kStopped);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedOpenTest,
    ::testing::Values(
        OpenCase{"UnsafeName", "PopulationName=../x\r\nGeneticAlphabetType=Lsys\r\n", false, false},
        OpenCase{"BadAlphabet", "PopulationName=p\r\nGeneticAlphabetType=matrix\r\n", false, true},
        OpenCase{"InUse", "PopulationName=p\r\nGeneticAlphabetType=Lsys\r\n", true, false},
        // no genotype file is made from a file cut after its first section
        OpenCase{"CutFile",
                 "PopulationName=p\r\nGeneticAlphabetType=Lsys\r\n[Herbivore 1]\r\n1\r\n", false,
                 true},
        OpenCase{"Missing", nullptr, false, false}),
    testing::RowName());

}  // namespace
}  // namespace ravlox
