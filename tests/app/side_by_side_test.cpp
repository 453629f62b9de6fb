// Two populations run side by side in one process, each with its own context, write the same
// files as when they run one after another: no state of a run is shared between contexts.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "app/commands.h"
#include "app/run_context.h"
#include "platform/files.h"
#include "settings/world_options.h"
#include "support/recording_window.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

namespace fs = std::filesystem;

struct PopulationRow {
  const char* alphabet;
  int seed;
};

constexpr std::array<PopulationRow, 2> kPopulations = {{{"Matrix", 2718}, {"Lsys", 31}}};

class SideBySideTest : public ::testing::Test {
 protected:
  // New Run and one generation of population `row` in its own folder below `under`.
  static void RunOne(const fs::path& under, const PopulationRow& row) {
    const fs::path folder = under / row.alphabet;
    fs::create_directories(folder);
    const auto context = std::make_unique<RunContext>();
    SetOptionsFolder(context->Settings, (folder / "options").string());
    WorldOptionsRecord& options = context->Settings.WorldOptions;
    options.GeneticAlphabetType = row.alphabet;
    options.WorldType = "Pac-man1";
    context->Settings.RunParameters.Lifetime = 40;
    SeedRandom(context->RunRandom, static_cast<std::uint64_t>(row.seed));
    testing::RecordingWindow window;
    window.minimised = true;
    window.input_answer = "pop";
    window.dialog_answer = (folder / "pop").string();
    ASSERT_TRUE(NewRunCommand(*context, window));
    RunLimits one;
    one.generations = 1;
    one.threads = 2;
    ASSERT_EQ(StartCommand(*context, window, one), RunOutcome::kGenerationsDone);
    context->OpenPopulationLock.Release();
  }

  // Every file below `under` but the locks, by its path below `under`.
  static std::map<std::string, std::string> Files(const fs::path& under) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(under)) {
      if (entry.is_regular_file() && entry.path().extension() != ".lock")
        files[fs::relative(entry.path(), under).string()] = ReadWholeFile(entry.path().string());
    }
    return files;
  }

  testing::ScratchFolder root_{"side-by-side"};
};

TEST_F(SideBySideTest, TwoContextsOnTwoThreadsWriteWhatEachWritesAlone) {
  for (const PopulationRow& row : kPopulations) RunOne(root_ / "alone", row);
  {
    std::jthread first([&] { RunOne(root_ / "together", kPopulations[0]); });
    std::jthread second([&] { RunOne(root_ / "together", kPopulations[1]); });
  }
  const std::map<std::string, std::string> alone = Files(root_ / "alone");
  const std::map<std::string, std::string> together = Files(root_ / "together");
  ASSERT_GT(alone.size(), 2u * 240u);
  ASSERT_EQ(alone.size(), together.size());
  for (const auto& [path, text] : alone) {
    const auto it = together.find(path);
    ASSERT_NE(it, together.end()) << path;
    EXPECT_TRUE(it->second == text) << path << " differs";
  }
}

}  // namespace
}  // namespace ravlox
