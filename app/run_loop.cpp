// Start: the run loop, generation after generation until Stop.

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/evaluation.h"
#include "app/generation_report.h"
#include "app/generation_world.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/population_lock.h"
#include "app/replay_record.h"
#include "app/rotation.h"
#include "app/run_context.h"
#include "app/scores_file.h"
#include "app/version.h"
#include "brain/animat_record.h"
#include "brain/neuron_net.h"
#include "genetics/breeding.h"
#include "genetics/lineage_file.h"
#include "genetics/population_values.h"
#include "platform/background_removal.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/text_writer.h"
#include "settings/genetic_alphabet.h"
#include "settings/ini_file.h"
#include "settings/world_options.h"
#include "view/world_view.h"
#include "world/world_grid.h"

namespace ravlox {

namespace {

void HideReport(MainWindow& window) {
  window.ProgressBar1SetVisible(false);
  window.Memo1SetVisible(false);
  window.Memo2SetVisible(false);
}

void PrepareStatisticsFile(PopulationValuesRecord& population, MainWindow& window) {
  population.StatisticsFile =
      StatisticsFileOf(population.PopulationFolder, population.PopulationName);
  const std::string& path = population.StatisticsFile;
  if (FileExists(path)) {
    RepairStatisticsFile(path, population.CurrentGeneration);
    TextWriter(path, TextWriter::Mode::kAppend).Close();
    window.Memo2Append("Appended data file: " + path);
  } else {
    TextWriter statistics(path);
    statistics.WriteLine(kShortStatisticsHeader);
    statistics.CloseSynced();
    window.Memo2Append("Created data file: " + path);
  }
  window.Memo1SetText(ReadWholeFile(path));
  window.Memo1SetVisible(true);
}

// The settings a phase of a generation runs by: the stored ones as they are now, with the
// alphabet of the population, which no setting applied during the run may change.
WorldOptionsRecord PhaseOptions(const SettingsRecord& settings, const std::string& alphabet) {
  WorldOptionsRecord options = settings.WorldOptions;
  options.GeneticAlphabetType = alphabet;
  return options;
}

// Times the phases of a generation for RunLimits::on_phase_timed.
class PhaseClock {
 public:
  explicit PhaseClock(const RunLimits& limits) : limits_(limits) {}
  void Done(const char* phase) {
    const auto now = std::chrono::steady_clock::now();
    if (limits_.on_phase_timed)
      limits_.on_phase_timed(phase, std::chrono::duration<double>(now - last_).count());
    last_ = now;
  }

 private:
  const RunLimits& limits_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

RunOutcome RunGenerations(RunContext& context, MainWindow& window, const RunLimits& limits) {
  WorldGridRecord& grid = context.WorldGrid;
  AnimatRecordTable& records = context.AnimatRecords;
  RunControlRecord& control = context.RunControl;
  RunRandomRecord& random = context.RunRandom;
  PopulationValuesRecord& population = context.Population;
  if (context.StartRefusal) {
    window.ShowMessage(*context.StartRefusal);
    return RunOutcome::kRefused;
  }
  // held for the whole run; the process holds it already when this population was opened
  const FileLock lock =
      LockPopulation(population.PopulationFile, population.PopulationName, LockMode::kExclusive);
  // the replaced genotype files of each generation go while the next is evaluated, and all
  // before the lock is let go
  BackgroundRemoval discarded;
  // preparation
  RefuseLinkedFolder(TempFolder(population));
  const bool rotated = CompleteInterruptedRotation(population.PopulationFile);
  // a population file that is missing or cannot be read has no GeneticAlphabetType: its
  // message, and nothing else changes
  std::optional<IniFile> main;
  try {
    main.emplace(IniFile::LoadSection(population.PopulationFile, "Main"));
  } catch (const FileError&) {
  }
  if (rotated && main)
    population.CurrentGeneration = main->ReadInt("Main", "PopulationGeneration", 1);
  const std::string alphabet =
      main ? main->ReadText("Main", "GeneticAlphabetType", "NotFound") : "NotFound";
  context.Settings.WorldOptions.GeneticAlphabetType = alphabet;
  if (!ParseGeneticAlphabet(alphabet)) {
    window.ShowError("Error in npf file, bad or missing key value GeneticAlphabetType");
    return RunOutcome::kRefused;
  }
  if (auto problem =
          UncountableGeneration(population.PopulationFile, population.CurrentGeneration)) {
    window.ShowMessage(*problem);
    return RunOutcome::kRefused;
  }
  EnterMenuState(window, MenuState::kRunning);
  control.StopRequested = false;
  DrawingSurface& surface = window.Surface();
  WorldViewRecord& view = window.View();
  LoadSprites(surface, view, context.Settings.WorldOptions);
  surface.DrawText(surface.ClientWidth() / 20, surface.ClientHeight() / 2, kVersionCaption);
  PrepareStatisticsFile(population, window);
  RepairLineageFile(LineageFile(population), population.CurrentGeneration);
  if (!limits.scores_file.empty())
    PrepareScoresFile(limits.scores_file, population.CurrentGeneration);
  ResetGrid(grid, CellBarrier);
  auto net = AllocateNeuronNet();

  for (int done = 0;; ++done) {
    if (limits.generations >= 0 && done >= limits.generations) return RunOutcome::kGenerationsDone;
    if (limits.until_generation >= 0 && population.CurrentGeneration >= limits.until_generation)
      return RunOutcome::kGenerationsDone;
    const int g = population.CurrentGeneration;
    // a run that has counted up to the last generation it can breed from
    if (auto problem = UncountableGeneration(population.PopulationFile, g)) {
      window.ShowMessage(*problem);
      return RunOutcome::kFailed;
    }
    // with a seed given, a generation's draws depend only on that seed and its number
    if (random.UserSeed)
      random.Generator.Seed(MixSeed(*random.UserSeed, static_cast<std::uint64_t>(g)));
    for (int n = 1; n <= kAnimats; ++n) {
      AnimatRecord& r = records[n];
      r.Number = static_cast<std::uint16_t>(n);
      r.FoodEaten = 0;
      r.Bumps = 0;
      r.LastMealStep = 0;
    }
    HideReport(window);
    PhaseClock clock(limits);
    // the world has a stream of its own, so that a replay can build it again
    ReplayRecord evaluated;
    evaluated.generation = g;
    const WorldOptionsRecord world_options = PhaseOptions(context.Settings, alphabet);
    evaluated.world_type = world_options.WorldType;
    evaluated.world_seed = random.Generator.NextSeed();
    if (!BuildGenerationWorld(grid, window, evaluated.world_type, evaluated.world_seed)) {
      window.ShowError("The world \"" + world_options.WorldType +
                       "\" has no free start cell after " + std::to_string(kMaxWorldBuilds) +
                       " builds; the run ends.");
      return RunOutcome::kFailed;
    }
    DrawBarriers(surface, view, grid);
    clock.Done("world");
    evaluated.life_seeds = DrawLifeSeeds(random.Generator);
    EvaluateGeneration(PhaseOptions(context.Settings, alphabet), population, window, control, grid,
                       records, g, *net, evaluated.life_seeds);
    clock.Done("evaluation");
    if (control.StopRequested) {
      window.ShowMessage("User termination of run");
      return RunOutcome::kStopped;
    }
    ClearWorldView(surface);
    window.Memo1SetVisible(true);
    window.Memo2SetVisible(true);
    window.Memo2Clear();
    window.ProgressBar1SetPosition(0);
    window.ProgressBar1SetVisible(true);
    WriteGenerationReport(window, population.StatisticsFile, records, g);
    if (!limits.scores_file.empty()) AppendScores(limits.scores_file, g, records);
    clock.Done("report");
    WorldOptionsRecord breeding_options = PhaseOptions(context.Settings, alphabet);
    BreedNewGeneration(breeding_options, population, records, g, control.BreedingThreads, window,
                       random.Generator);
    context.Settings.WorldOptions.num_cross_lsystem = breeding_options.num_cross_lsystem;
    clock.Done("breeding");
    for (int n = 1; n <= kAnimats; ++n) {
      evaluated.food[static_cast<std::size_t>(n)] = records[n].FoodEaten;
      evaluated.bumps[static_cast<std::size_t>(n)] = records[n].Bumps;
    }
    RotatePopulationFiles(population, evaluated, discarded);
    clock.Done("rotation");
    population.CurrentGeneration = g + 1;
    HideReport(window);
    if (limits.on_generation_done) limits.on_generation_done(g, records);
  }
}

}  // namespace

RunOutcome StartCommand(RunContext& context, MainWindow& window, const RunLimits& limits) {
  RunOutcome outcome;
  try {
    outcome = RunGenerations(context, window, limits);
  } catch (const PopulationInUse& e) {
    window.ShowMessage(e.what());
    outcome = RunOutcome::kRefused;
  } catch (const std::exception& e) {
    window.ShowError(e.what());
    outcome = RunOutcome::kFailed;
  }
  // the menu is the same after every end of a run, so that the user can go on
  if (outcome != RunOutcome::kRefused) EnterMenuState(window, MenuState::kRunEnded);
  return outcome;
}

}  // namespace ravlox
