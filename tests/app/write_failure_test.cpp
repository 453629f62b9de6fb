// The n-th file write or rename of a generation fails, for every n, with a full disk or an
// I/O error: the run ends with a message that names the file, and the previous generation
// is still whole and opens.
//
// To keep this fast each life is one step long, the files live on tmpfs when there is one,
// and the generation is evaluated once: at the end of its evaluation the test forks one
// child per n, each of which goes on with the fault armed, while the parent puts the files
// back between children. Nothing here needs to outlive a power loss, so the flushes to disk
// are off: where the files cannot live on tmpfs they would make the test take an hour.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/evaluation.h"
#include "app/run_context.h"
#include "brain/animat_record.h"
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

struct Alphabet {
  const char* name;
  long every;      // the n tried after the evaluation: 1 and every multiple of this,
  long last_ones;  // and all of the last calls: the rotation's
};

// Section n of a population file without its header and without the empty line after it.
std::vector<std::string> Sections(const std::string& text) {
  std::vector<std::string> sections;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(pos, end - pos);
    if (line.rfind("[Herbivore ", 0) == 0) {
      if (line != "[Herbivore " + std::to_string(sections.size() + 1) + "]\r\n") return {};
      sections.emplace_back();
    } else if (!sections.empty()) {
      sections.back() += line;
    }
    pos = end;
  }
  for (std::string& s : sections) {
    if (s.size() >= 4 && s.compare(s.size() - 4, 4, "\r\n\r\n") == 0) s.resize(s.size() - 2);
  }
  return sections;
}

class WriteFailureTest : public ::testing::TestWithParam<Alphabet> {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "runs");
    SetDiskFlushes(false);
    SetOptionsFolder(context_->Settings, (root_ / "options").string());
    context_->Settings.WorldOptions.GeneticAlphabetType = GetParam().name;
    context_->Settings.WorldOptions.WorldType = "Pac-man1";
    context_->Settings.RunParameters.Lifetime = 1;
    SeedRandom(context_->RunRandom, 5);
    window_.input_answer = "pop";
    window_.dialog_answer = (root_ / "runs" / "pop").string();
    window_.minimised = true;
    ASSERT_TRUE(NewRunCommand(*context_, window_));
    fs::copy(root_ / "runs", root_ / "new_run", fs::copy_options::recursive);
    population_ = context_->Population;
  }
  void TearDown() override {
    DisarmFileFault();
    SetDiskFlushes(true);
  }

  void PutBack(const fs::path& from) {
    fs::remove_all(root_ / "runs");
    fs::copy(from, root_ / "runs", fs::copy_options::recursive);
  }

  // One Start of one generation; `at_evaluated` runs when the evaluation is done.
  RunOutcome StartOneGeneration(const std::function<void()>& at_evaluated) {
    context_->Population = population_;
    SeedRandom(context_->RunRandom, 5);
    RunLimits one;
    one.generations = 1;
    one.threads = 2;
    one.on_phase_timed = [&](const char* phase, double) {
      if (std::string(phase) == "evaluation") at_evaluated();
    };
    return StartCommand(*context_, window_, one);
  }

  // What is wrong after a failed Start, as text; empty when all is well.
  std::string Problems(RunOutcome outcome) {
    std::string problems;
    if (outcome != RunOutcome::kFailed) problems += "the run did not fail; ";
    if (window_.messages.empty() ||
        window_.messages.back().find(root_.Path().string()) == std::string::npos) {
      problems += "no message naming a file: \"" +
                  (window_.messages.empty() ? std::string() : window_.messages.back()) + "\"; ";
    }
    DisarmFileFault();
    window_.dialog_answer = population_.PopulationFile;
    if (!OpenCommand(*context_, window_))
      return problems + "Open failed: " + window_.messages.back();
    const std::string text = ReadWholeFile(context_->Population.PopulationFile);
    const std::vector<std::string> sections = Sections(text);
    if (sections.size() != static_cast<std::size_t>(kAnimats))
      return problems + "the population file has " + std::to_string(sections.size()) +
             " sections in order; ";
    if (context_->Population.CurrentGeneration != 0 && context_->Population.CurrentGeneration != 1)
      problems += "generation " + std::to_string(context_->Population.CurrentGeneration) + "; ";
    for (int n = 1; n <= kAnimats; ++n) {
      std::string genotype = ReadWholeFile(GenotypeFile(context_->Population, n));
      if (genotype.size() >= 4 && genotype.compare(genotype.size() - 4, 4, "\r\n\r\n") == 0)
        genotype.resize(genotype.size() - 2);
      if (genotype != sections[static_cast<std::size_t>(n - 1)]) {
        problems += "genotype file " + std::to_string(n) + " differs from its section; ";
        break;
      }
    }
    return problems;
  }

  // in memory where it can be: the population is written again for every call tried
  testing::ScratchFolder root_{"write-failure", fs::is_directory("/dev/shm")
                                                    ? fs::path("/dev/shm")
                                                    : fs::temp_directory_path()};
  PopulationValuesRecord population_;
  std::unique_ptr<RunContext> context_ = std::make_unique<RunContext>();
  testing::RecordingWindow window_;
};

TEST_P(WriteFailureTest, EveryFailedWriteEndsTheRunAndKeepsThePopulation) {
  // a generation without faults: how many calls it makes after its evaluation
  long before = 0, evaluated = 0;
  before = FileOperationCount();
  ASSERT_EQ(StartOneGeneration([&] { evaluated = FileOperationCount(); }),
            RunOutcome::kGenerationsDone);
  const long during_evaluation = evaluated - before;
  const long after_evaluation = FileOperationCount() - evaluated;
  ASSERT_GT(after_evaluation, GetParam().last_ones);
  // faults before the evaluation's end need a Start of their own each
  for (long n = 1; n <= during_evaluation; ++n) {
    PutBack(root_ / "new_run");
    window_.messages.clear();
    ArmFileFault(n, ENOSPC);
    const RunOutcome outcome = StartOneGeneration([] {});
    EXPECT_EQ(Problems(outcome), "") << "call " << n;
  }

  std::vector<long> cases;
  for (long n = 1; n <= after_evaluation; ++n) {
    if (n % GetParam().every == 0 || n == 1 || n > after_evaluation - GetParam().last_ones)
      cases.push_back(n);
  }
  PutBack(root_ / "new_run");
  const std::string reports = (root_ / "reports.txt").string();
  bool child = false;
  long child_case = 0;
  int child_error = 0;
  const RunOutcome outcome = StartOneGeneration([&] {
    fs::copy(root_ / "runs", root_ / "evaluated", fs::copy_options::recursive);
    for (long n : cases) {
      {
        // disk full and I/O error in turn
        const int error = n % 2 == 1 ? ENOSPC : EIO;
        PutBack(root_ / "evaluated");
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
          child = true;
          child_case = n;
          child_error = error;
          window_.messages.clear();
          ArmFileFault(n, error);
          return;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
          ADD_FAILURE() << "call " << during_evaluation + n << ": the child died";
      }
    }
    PutBack(root_ / "evaluated");
  });
  if (child) {
    const std::string problems = Problems(outcome);
    if (!problems.empty()) {
      std::ofstream(reports, std::ios::binary | std::ios::app)
          << "call " << during_evaluation + child_case << " ("
          << (child_error == EIO ? "EIO" : "ENOSPC") << "): " << problems << "\n";
    }
    ::_exit(0);
  }
  EXPECT_EQ(fs::exists(reports) ? ReadWholeFile(reports) : "", "");
  EXPECT_EQ(outcome, RunOutcome::kGenerationsDone);
  std::printf("%s: %ld calls during the evaluation, %zu of %ld after it tried\n", GetParam().name,
              during_evaluation, cases.size(), after_evaluation);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAVLOX_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(RAVLOX_ADDRESS_SANITIZER)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Lsys: every call. A Matrix generation moves 300 MB, so it tries every 250th call and the
// rotation's last six. Under the sanitizers a fork costs a third of a second: Lsys tries every
// 25th call and the last twelve, Matrix the first and the last two.
INSTANTIATE_TEST_SUITE_P(Alphabets, WriteFailureTest,
                         ::testing::Values(Alphabet{"Lsys", kSanitized ? 25 : 1, 12},
                                           Alphabet{"Matrix", kSanitized ? 100000 : 250,
                                                    kSanitized ? 2 : 6}),
                         testing::RowName());

}  // namespace
}  // namespace ravlox
