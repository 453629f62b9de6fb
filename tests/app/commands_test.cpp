#include "app/commands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/replay.h"
#include "app/replay_record.h"
#include "app/rotation.h"
#include "app/run_context.h"
#include "app/run_control.h"
#include "brain/animat_record.h"
#include "brain/section_search.h"
#include "genetics/breeding.h"
#include "genetics/genotype_match.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "support/recording_window.h"
#include "support/scratch_folder.h"

namespace ravlox {
namespace {

namespace fs = std::filesystem;

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "runs");
    SetOptionsFolder(context_->Settings, (root_ / "options").string());
    context_->Settings.WorldOptions.GeneticAlphabetType = "Lsys";
    context_->Settings.WorldOptions.WorldType = "Pac-man1";
    SeedRandom(context_->RunRandom, 7);
  }

  // New Run of population beta in file runs/alpha.
  void NewBeta() {
    window_.input_answer = "beta";
    window_.dialog_answer = (root_ / "runs" / "alpha").string();
    ASSERT_TRUE(NewRunCommand(*context_, window_));
  }
  // Where a rotation moves the genotype files it replaces.
  fs::path DiscardFolder() const {
    return fs::path(TempFolder(context_->Population)) /
           (FileNameOf(context_->Population.PopulationFile) + ".discarded");
  }
  // Generation 1 as breeding writes it, section n holding "next n", as the next genotype
  // files of the rotation tests do.
  std::string BredGenerationOne() const {
    std::string bred = ReadWholeFile(context_->Population.PopulationFile);
    bred.replace(bred.find("PopulationGeneration=0"), 22, "PopulationGeneration=1");
    bred.resize(bred.find("[Herbivore 1]"));
    for (int n = 1; n <= kAnimats; ++n)
      bred += SectionHeader(n) + "\r\nnext " + std::to_string(n) + "\r\n\r\n";
    return bred;
  }
  bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  testing::ScratchFolder root_{"commands"};
  std::unique_ptr<RunContext> context_ = std::make_unique<RunContext>();
  testing::RecordingWindow window_;
};

TEST_F(CommandsTest, NewRunNamesFilesAfterNameAndChosenFile) {
  NewBeta();
  EXPECT_TRUE(fs::exists(root_ / "runs" / "alpha.npf"));
  EXPECT_TRUE(fs::exists(root_ / "runs" / "beta.dat"));
  EXPECT_TRUE(fs::exists(root_ / "runs" / "_temp" / "alpha.npf"));
  for (int n : {1, 120, 240})
    EXPECT_TRUE(fs::exists(root_ / "runs" / "_temp" / ("betacg4h" + std::to_string(n) + ".ncf")));
  EXPECT_EQ(ReadWholeFile((root_ / "runs" / "beta.dat").string()),
            "generation\tmax food ct\tavg food ct\tmax bump ct\tavg bump ct\r\n");
  EXPECT_EQ(context_->Population.CurrentGeneration, 0);
  EXPECT_EQ(
      window_.memo2.back(),
      "Done creating temp gnn animat files.  Click menu item Run -> Start to start your run.");
  EXPECT_TRUE(window_.menu[MenuItem::kLoadFromFile1]);
  EXPECT_EQ(window_.menu.count(MenuItem::kStop), 0u);
}

TEST_F(CommandsTest, NewRunWithEmptyOrUnsafeNameWritesNothing) {
  window_.dialog_answer = (root_ / "runs" / "alpha").string();
  for (const char* name : {"", "../up", "a/b"}) {
    window_.input_answer = name;
    EXPECT_FALSE(NewRunCommand(*context_, window_));
  }
  EXPECT_FALSE(fs::exists(root_ / "runs" / "alpha.npf"));
  EXPECT_EQ(window_.messages.size(), 2u);  // the empty name ends silently
}

TEST_F(CommandsTest, OpenFindsOrRecreatesGenotypeFiles) {
  NewBeta();
  const std::string file = (root_ / "runs" / "alpha.npf").string();
  window_.memo2.clear();
  window_.dialog_answer = file;
  ASSERT_TRUE(OpenCommand(*context_, window_));
  EXPECT_EQ(window_.memo2[0], "Read file " + file + " with population name beta and generation 0");
  EXPECT_EQ(window_.memo2[1], "Temp gnn animat files found.");
  EXPECT_EQ(window_.menu.count(MenuItem::kStop), 0u);

  const std::string g17 = GenotypeFile(context_->Population, 17);
  const std::string before = ReadWholeFile(g17);
  fs::remove(GenotypeFile(context_->Population, 5));
  window_.memo2.clear();
  ASSERT_TRUE(OpenCommand(*context_, window_));
  EXPECT_EQ(window_.memo2[1], "No temp gnn animat files found.");
  EXPECT_TRUE(fs::exists(GenotypeFile(context_->Population, 5)));
  EXPECT_EQ(ReadWholeFile(g17), before);
  EXPECT_TRUE(window_.menu[MenuItem::kStop]);
}

TEST_F(CommandsTest, OpenWithoutGenerationKeyResumesAtOne) {
  fs::create_directories(root_ / "old");
  const std::string file = (root_ / "old" / "p.npf").string();
  // Open refuses a file without its 240 sections
  std::string text = "[Main]\r\nPopulationName=p\r\nGeneticAlphabetType=Lsys\r\n";
  for (int n = 1; n <= kAnimats; ++n) text += "[Herbivore " + std::to_string(n) + "]\r\n";
  std::ofstream(file, std::ios::binary) << text;
  window_.dialog_answer = file;
  ASSERT_TRUE(OpenCommand(*context_, window_));
  EXPECT_EQ(context_->Population.CurrentGeneration, 1);
}

TEST_F(CommandsTest, OpenRefusesBadAlphabetAndBadName) {
  fs::create_directories(root_ / "old");
  const std::string file = (root_ / "old" / "p.npf").string();
  window_.dialog_answer = file;
  std::ofstream(file, std::ios::binary)
      << "[Main]\r\nPopulationName=p\r\nGeneticAlphabetType=matrix\r\n";
  EXPECT_FALSE(OpenCommand(*context_, window_));
  EXPECT_EQ(window_.messages.back(),
            "Error in npf file, bad or missing key value GeneticAlphabetType");
  std::ofstream(file, std::ios::binary)
      << "[Main]\r\nPopulationName=../x\r\nGeneticAlphabetType=Lsys\r\n";
  EXPECT_FALSE(OpenCommand(*context_, window_));
  EXPECT_NE(window_.messages.back().find("cannot be used"), std::string::npos);
  EXPECT_FALSE(fs::exists(root_ / "x"));
}

TEST_F(CommandsTest, StartWithoutItsPopulationFileShowsTheAlphabetMessageOnly) {
  NewBeta();
  fs::remove(context_->Population.PopulationFile);
  const auto menu = window_.menu;
  window_.messages.clear();
  EXPECT_EQ(StartCommand(*context_, window_), RunOutcome::kRefused);
  EXPECT_EQ(
      window_.messages,
      std::vector<std::string>{"Error in npf file, bad or missing key value GeneticAlphabetType"});
  EXPECT_EQ(window_.menu, menu);
}

// Breeding writes g + 1: the largest 32-bit generation is refused by Open, and a run that
// reaches it ends there with the same message.
TEST_F(CommandsTest, TheLastGenerationIsRefused) {
  context_->Settings.RunParameters.Lifetime = 1;
  NewBeta();
  const std::string file = context_->Population.PopulationFile;
  const std::string text = ReadWholeFile(file);
  const std::string g0 = "PopulationGeneration=0\r\n";
  ASSERT_NE(text.find(g0), std::string::npos);
  const auto with_generation = [&](const std::string& g) {
    std::string changed = text;
    changed.replace(changed.find(g0), g0.size(), "PopulationGeneration=" + g + "\r\n");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << changed;
  };
  const std::string message =
      "File \"" + file +
      "\": PopulationGeneration=2147483647 cannot be counted up to a next generation";
  window_.dialog_answer = file;
  with_generation("2147483647");
  EXPECT_FALSE(OpenCommand(*context_, window_));
  EXPECT_EQ(window_.messages.back(), message);
  with_generation("2147483646");
  ASSERT_TRUE(OpenCommand(*context_, window_));
  RunLimits two;
  two.generations = 2;
  EXPECT_EQ(StartCommand(*context_, window_, two), RunOutcome::kFailed);
  EXPECT_EQ(window_.messages.back(), message);
  EXPECT_NE(ReadWholeFile(file).find("PopulationGeneration=2147483647\r\n"), std::string::npos);
  const std::string statistics = ReadWholeFile(context_->Population.StatisticsFile);
  ASSERT_NE(statistics.find("\r\n2147483646\t"), std::string::npos);
  EXPECT_EQ(statistics.find("\r\n2147483646\t"), statistics.rfind("\r\n2147483646\t"));
  EXPECT_EQ(statistics.find("2147483647\t"), std::string::npos);
}

TEST_F(CommandsTest, StartCreatesThenAppendsStatistics) {
  NewBeta();
  fs::remove(root_ / "runs" / "beta.dat");
  RunLimits one;
  one.generations = 1;
  ASSERT_EQ(StartCommand(*context_, window_, one), RunOutcome::kGenerationsDone);
  const std::string dat = (root_ / "runs" / "beta.dat").string();
  EXPECT_TRUE(Has(window_.memo2_log, "Created data file: " + dat));
  std::string text = ReadWholeFile(dat);
  EXPECT_EQ(text.rfind("gen\tmfct\tafct\tmbct\tabct\r\n0\t", 0), 0u);
  EXPECT_EQ(context_->Population.CurrentGeneration, 1);
  EXPECT_NE(ReadWholeFile(context_->Population.PopulationFile).find("PopulationGeneration=1\r\n"),
            std::string::npos);

  ASSERT_EQ(StartCommand(*context_, window_, one), RunOutcome::kGenerationsDone);
  EXPECT_TRUE(Has(window_.memo2_log, "Appended data file: " + dat));
  EXPECT_EQ(ReadWholeFile(dat).rfind(text, 0), 0u);  // rows only appended
  EXPECT_TRUE(window_.menu[MenuItem::kLoadFromFile1]);
  EXPECT_FALSE(window_.menu[MenuItem::kStop]);
}

TEST_F(CommandsTest, StopDuringAnimat17KeepsTheRestAtZero) {
  NewBeta();
  const std::string population = ReadWholeFile(context_->Population.PopulationFile);
  window_.on_pending_events = [&] {
    if (!window_.captions.empty() &&
        window_.captions.back().find(" - GNN Animat 17 ") != std::string::npos)
      StopClick(context_->RunControl);
  };
  EXPECT_EQ(StartCommand(*context_, window_), RunOutcome::kStopped);
  EXPECT_EQ(window_.messages.back(), "User termination of run");
  for (int i = 18; i <= kAnimats; ++i) EXPECT_EQ(context_->AnimatRecords[i].FoodEaten, 0);
  // animat 1's caption has no best count; animat 5's names the best of animats 1..4
  EXPECT_EQ(window_.captions[0].find("Max food count"), std::string::npos);
  EXPECT_EQ(
      window_.captions[0].rfind("Ravlox - beta - Generation 0 - GNN Animat 1 - Food amount is ", 0),
      0u);
  int best = 0, best_animat = 0;
  for (int i = 1; i <= 4; ++i) {
    if (context_->AnimatRecords[i].FoodEaten > best) {
      best = context_->AnimatRecords[i].FoodEaten;
      best_animat = i;
    }
  }
  const std::string& caption5 = window_.captions[4];
  EXPECT_NE(caption5.find(" - GNN Animat 5 - Food amount is "), std::string::npos);
  EXPECT_NE(caption5.find("  - Max food count this generation is " + std::to_string(best) +
                          " for gnn animat number " + std::to_string(best_animat)),
            std::string::npos);
  EXPECT_EQ(context_->Population.CurrentGeneration, 0);
  EXPECT_EQ(ReadWholeFile(context_->Population.PopulationFile), population);
  EXPECT_EQ(ReadWholeFile(context_->Population.StatisticsFile),
            "generation\tmax food ct\tavg food ct\tmax bump ct\tavg bump ct\r\n");
  EXPECT_TRUE(window_.menu[MenuItem::kOpen1]);
  EXPECT_FALSE(window_.menu[MenuItem::kStop]);
}

TEST_F(CommandsTest, RotationKeepsAnimatWithoutNextGenotype) {
  NewBeta();
  for (int n = 1; n <= kAnimats; ++n) {
    std::ofstream(NextGenotypeFile(context_->Population, n), std::ios::binary)
        << "next " << n << "\r\n";
  }
  fs::remove(NextGenotypeFile(context_->Population, 9));
  const std::string old9 = ReadWholeFile(GenotypeFile(context_->Population, 9));
  std::ofstream(context_->Population.PopulationWorkCopy, std::ios::binary) << "new population\r\n";
  {
    PendingRotation pending;
    RotatePopulationFiles(context_->Population, ReplayRecord{}, pending);
    pending.WaitForGenotypeFiles();
  }
  EXPECT_EQ(ReadWholeFile(context_->Population.PopulationFile), "new population\r\n");
  EXPECT_EQ(ReadWholeFile(GenotypeFile(context_->Population, 8)), "next 8\r\n");
  EXPECT_EQ(ReadWholeFile(GenotypeFile(context_->Population, 9)), old9);
  EXPECT_FALSE(fs::exists(NextGenotypeFile(context_->Population, 8)));
  EXPECT_FALSE(fs::exists(RotationMarkerFileOf(context_->Population.PopulationFile)));
  // the replaced files, removed in the background, leave no folder behind
  for (const auto& entry : fs::directory_iterator(TempFolder(context_->Population)))
    EXPECT_FALSE(entry.is_directory()) << entry.path();
}

// The genotype files move after the rotation returns: a move that fails is raised where the
// run waits for them, and the marker it leaves lets Open finish the rotation.
TEST_F(CommandsTest, AFailedMoveIsRaisedByTheWaitAndFinishedByOpen) {
  NewBeta();
  const auto bred = [&] {
    for (int n = 1; n <= kAnimats; ++n) {
      std::ofstream(NextGenotypeFile(context_->Population, n), std::ios::binary)
          << "next " << n << "\r\n";
    }
    std::ofstream(context_->Population.PopulationWorkCopy, std::ios::binary) << BredGenerationOne();
  };
  bred();
  ArmFileFault(0, 0);
  {
    PendingRotation pending;
    RotatePopulationFiles(context_->Population, ReplayRecord{}, pending);
    pending.WaitForGenotypeFiles();
  }
  const long operations = FileOperationCount();
  NewBeta();
  bred();
  // the last of them: child 240's file into its place
  ArmFileFault(operations, EIO);
  {
    PendingRotation pending;
    RotatePopulationFiles(context_->Population, ReplayRecord{}, pending);
    EXPECT_THROW(pending.WaitForGenotypeFiles(), FileError);
  }
  DisarmFileFault();
  const std::string& file = context_->Population.PopulationFile;
  EXPECT_TRUE(fs::exists(RotationMarkerFileOf(file)));
  EXPECT_EQ(ReadWholeFile(GenotypeFile(context_->Population, 239)), "next 239\r\n");
  window_.dialog_answer = file;
  ASSERT_TRUE(OpenCommand(*context_, window_)) << window_.messages.back();
  EXPECT_FALSE(fs::exists(RotationMarkerFileOf(file)));
  EXPECT_EQ(context_->Population.CurrentGeneration, 1);
}

// Replaced genotype files that a kill left to be removed go at the next Open.
TEST_F(CommandsTest, DiscardedFilesLeftByAKillGoAtOpen) {
  NewBeta();
  const fs::path left = DiscardFolder();
  fs::create_directory(left);
  std::ofstream(left / "betacg4h1.ncf", std::ios::binary) << "old 1\r\n";
  // and the next work copy's room, which holds room on the disk
  const std::string room = WorkCopyRoomFile(context_->Population.PopulationWorkCopy);
  CreateFileWithRoom(room, 1 << 20);
  window_.dialog_answer = context_->Population.PopulationFile;
  ASSERT_TRUE(OpenCommand(*context_, window_));
  EXPECT_FALSE(fs::exists(left));
  EXPECT_FALSE(fs::exists(room));
}

// A New Run over an older population of the same name that fails on its last write leaves
// no half-written genotype file, and Open, finding the old one there, makes all again.
TEST_F(CommandsTest, NewRunCutShortIsMadeAgainByOpen) {
  NewBeta();
  ArmFileFault(0, 0);
  NewBeta();
  const long writes = FileOperationCount();
  for (long n : {writes, writes - 1}) {
    window_.dialog_answer = (root_ / "runs" / "alpha").string();
    ArmFileFault(n, EIO);
    EXPECT_FALSE(NewRunCommand(*context_, window_)) << n;
    DisarmFileFault();
    EXPECT_FALSE(ReadWholeFile(GenotypeFile(context_->Population, kAnimats)).empty()) << n;
    window_.memo2.clear();
    window_.dialog_answer = context_->Population.PopulationFile;
    ASSERT_TRUE(OpenCommand(*context_, window_)) << window_.messages.back();
    EXPECT_TRUE(Has(window_.memo2, "No temp gnn animat files found.")) << n;
    EXPECT_TRUE(GenotypeFilesMatchPopulation(context_->Population,
                                             ReadWholeFile(context_->Population.PopulationFile)))
        << n;
  }
}

// A kill after the marker, and (second case) after genotype file 7 was moved aside but
// before its successor took its name.
class InterruptedRotationTest : public CommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(InterruptedRotationTest, IsCompletedByOpen) {
  NewBeta();
  for (int n = 1; n <= kAnimats; ++n)
    std::ofstream(NextGenotypeFile(context_->Population, n), std::ios::binary)
        << "next " << n << "\r\n";
  // as if killed right after the marker was written
  std::ofstream(RotationMarkerFileOf(context_->Population.PopulationFile), std::ios::binary)
      << "[Main]\r\nPopulationName=beta\r\n";
  const fs::path discard = DiscardFolder();
  if (GetParam()) {
    fs::create_directory(discard);
    fs::rename(GenotypeFile(context_->Population, 7),
               discard / fs::path(GenotypeFile(context_->Population, 7)).filename());
  }
  // the bred sections hold what the next genotype files hold, as breeding writes them
  std::ofstream(context_->Population.PopulationWorkCopy, std::ios::binary) << BredGenerationOne();
  window_.dialog_answer = context_->Population.PopulationFile;
  ASSERT_TRUE(OpenCommand(*context_, window_));
  EXPECT_EQ(context_->Population.CurrentGeneration, 1);
  EXPECT_EQ(ReadWholeFile(GenotypeFile(context_->Population, 7)), "next 7\r\n");
  EXPECT_EQ(ReadWholeFile(GenotypeFile(context_->Population, 240)), "next 240\r\n");
  EXPECT_FALSE(fs::exists(RotationMarkerFileOf(context_->Population.PopulationFile)));
  EXPECT_FALSE(fs::exists(discard));
}

INSTANTIATE_TEST_SUITE_P(Kills, InterruptedRotationTest, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "MidMove" : "AfterMarker"; });

// The rotation makes the population file a second name of the work copy; neither the
// next breeding nor an Open may then write through one name into the other.
TEST_F(CommandsTest, BreedingAndOpenAfterARotationLeaveThePopulationFile) {
  NewBeta();
  std::string bred = ReadWholeFile(context_->Population.PopulationFile);
  bred.replace(bred.find("PopulationGeneration=0"), 22, "PopulationGeneration=1");
  std::ofstream(context_->Population.PopulationWorkCopy, std::ios::binary) << bred;
  {
    PendingRotation pending;
    RotatePopulationFiles(context_->Population, ReplayRecord{}, pending);
    pending.WaitForGenotypeFiles();
  }
  ASSERT_EQ(ReadWholeFile(context_->Population.PopulationFile), bred);
  AnimatRecordTable records;
  Random random(3);
  BreedNewGeneration(
      {context_->Settings.WorldOptions, context_->Settings.RunParameters, context_->Population, 1},
      records, window_, random);
  EXPECT_EQ(ReadWholeFile(context_->Population.PopulationFile), bred);
  EXPECT_NE(ReadWholeFile(context_->Population.PopulationWorkCopy), bred);
  window_.dialog_answer = context_->Population.PopulationFile;
  ASSERT_TRUE(OpenCommand(*context_, window_));
  EXPECT_EQ(ReadWholeFile(context_->Population.PopulationFile), bred);
  EXPECT_EQ(ReadWholeFile(context_->Population.PopulationWorkCopy), bred);
}

// Killed after the population file became the work copy's second name but before the marker
// went: finishing the rotation renames one name of a file over another of the same file,
// which the system does by doing nothing, and must still leave no name beside it.
TEST_F(CommandsTest, RotationFinishedAgainLeavesNoSecondName) {
  NewBeta();
  std::ofstream(context_->Population.PopulationWorkCopy, std::ios::binary) << BredGenerationOne();
  const std::string& file = context_->Population.PopulationFile;
  fs::remove(file);
  fs::create_hard_link(context_->Population.PopulationWorkCopy, file);
  fs::create_hard_link(context_->Population.PopulationWorkCopy, RotationMarkerFileOf(file));
  window_.dialog_answer = file;
  ASSERT_TRUE(OpenCommand(*context_, window_)) << window_.messages.back();
  EXPECT_EQ(context_->Population.CurrentGeneration, 1);
  EXPECT_FALSE(fs::exists(file + ".new"));
  EXPECT_FALSE(fs::exists(RotationMarkerFileOf(file)));
}

// The food amount that a life's caption names, or -1 for a caption of no life of generation g.
int CaptionFood(const std::string& caption, int g) {
  if (caption.find(" - Generation " + std::to_string(g) + " - GNN Animat ") == std::string::npos)
    return -1;
  const std::string key = "Food amount is ";
  return std::stoi(caption.substr(caption.find(key) + key.size()));
}

// Settings applied while a generation is evaluated leave that evaluation alone and reach the
// phases after it: the breeding of the same generation, then the world and lives of the next.
TEST_F(CommandsTest, SettingsAppliedDuringARunReachItsNextPhase) {
  NewBeta();
  WorldOptionsRecord& stored = context_->Settings.WorldOptions;
  RunParametersRecord& parameters = context_->Settings.RunParameters;
  parameters.Lifetime = 1;
  bool applied = false;
  window_.on_pending_events = [&] {
    if (applied || window_.captions.empty() || CaptionFood(window_.captions.back(), 0) < 0) return;
    parameters.FoodPercent = 0;
    stored.UseStandardGeneticAlgorithm = false;
    stored.WorldType = "Maze2";
    applied = true;
  };
  RunLimits two;
  two.generations = 2;
  ASSERT_EQ(StartCommand(*context_, window_, two), RunOutcome::kGenerationsDone);
  ASSERT_TRUE(applied);
  int lives[2] = {0, 0};
  for (const std::string& caption : window_.captions) {
    if (const int food = CaptionFood(caption, 0); food >= 0) {
      EXPECT_GT(food, 0) << caption;
      ++lives[0];
    }
    if (const int food = CaptionFood(caption, 1); food >= 0) {
      EXPECT_EQ(food, 0) << caption;
      ++lives[1];
    }
  }
  EXPECT_EQ(lives[0], kAnimats);
  EXPECT_EQ(lives[1], kAnimats);
  EXPECT_FALSE(Has(window_.memo2_log, "Using Standard Genetic Algorithm"));
  EXPECT_TRUE(Has(window_.memo2_log, "Using Elitist Genetic Algorithm."));
  EXPECT_EQ(OpenReplay(context_->Population.PopulationFile).record.world_type, "Maze2");
}

// A run writes no setting but the population's alphabet: the Lsys crossover takes its piece
// count from LSystemCrossoverMode where it uses it, and the stored count stays as it was.
TEST_F(CommandsTest, ARunWritesNoSettingButThePopulationsAlphabet) {
  context_->Settings.RunParameters.Lifetime = 1;
  NewBeta();  // an Lsys population, by the built-in alphabet
  WorldOptionsRecord& stored = context_->Settings.WorldOptions;
  stored.num_cross_lsystem = 1;
  stored.LSystemCrossoverMode = "Per character";
  stored.GeneticAlphabetType = "Matrix";
  const std::string before = StoredSettingsText(stored);
  RunLimits one;
  one.generations = 1;
  ASSERT_EQ(StartCommand(*context_, window_, one), RunOutcome::kGenerationsDone);
  EXPECT_EQ(stored.GeneticAlphabetType, "Lsys");
  stored.GeneticAlphabetType = "Matrix";
  EXPECT_EQ(StoredSettingsText(stored), before);
}

}  // namespace
}  // namespace ravlox
