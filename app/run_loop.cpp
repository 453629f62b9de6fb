// Start: the run loop, generation after generation until Stop.

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/evaluation.h"
#include "app/generation_report.h"
#include "app/generation_state.h"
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
#include "genetics/phase_inputs.h"
#include "genetics/population_values.h"
#include "genetics/work_copy_room.h"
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

// The one setting a run writes: the population's alphabet into the stored settings, as Open
// writes it, so that what the window shows and New Run takes after a Start is the alphabet of
// the population that ran. The settings file keeps its own value.
void AdoptPopulationAlphabet(SettingsRecord& settings, const std::string& alphabet) {
  settings.WorldOptions.GeneticAlphabetType = alphabet;
}

// What a phase of the current generation reads: the stored settings as they are now, with
// the alphabet of the population, which no setting applied during the run may change.
PhaseInputs Phase(const RunContext& context, const std::string& alphabet, const RunLimits& limits) {
  PhaseInputs in{context.Settings.WorldOptions, context.Settings.RunParameters, context.Population,
                 context.Population.CurrentGeneration, limits.threads};
  in.Options.GeneticAlphabetType = alphabet;
  return in;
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

// The alphabet of the population file: "NotFound" for a file that is missing, cannot be read
// or lacks the key. A rotation that a kill interrupted is finished first, and the population
// stands at the generation it made.
std::string PopulationAlphabet(PopulationValuesRecord& population) {
  const bool rotated = CompleteInterruptedRotation(population.PopulationFile);
  std::optional<IniFile> main;
  try {
    main.emplace(IniFile::LoadSection(population.PopulationFile, "Main"));
  } catch (const FileError&) {
  }
  if (rotated && main)
    population.CurrentGeneration = main->ReadInt("Main", "PopulationGeneration", 1);
  return main ? main->ReadText("Main", "GeneticAlphabetType", "NotFound") : "NotFound";
}

// Preparation: the population's alphabet checked, the menu locked, the sprites loaded, the
// statistics, lineage and scores files repaired, the grid all barriers. The alphabet, or
// nothing when the population cannot be run (its message shown).
std::optional<std::string> PrepareRun(RunContext& context, MainWindow& window,
                                      const RunLimits& limits) {
  PopulationValuesRecord& population = context.Population;
  RefuseLinkedFolder(TempFolder(population));
  const std::string alphabet = PopulationAlphabet(population);
  AdoptPopulationAlphabet(context.Settings, alphabet);
  if (!ParseGeneticAlphabet(alphabet)) {
    window.ShowError("Error in npf file, bad or missing key value GeneticAlphabetType");
    return std::nullopt;
  }
  if (auto problem =
          UncountableGeneration(population.PopulationFile, population.CurrentGeneration)) {
    window.ShowMessage(*problem);
    return std::nullopt;
  }
  EnterMenuState(window, MenuState::kRunning);
  context.RunControl.StopRequested = false;
  DrawingSurface& surface = window.Surface();
  LoadSprites(surface, window.View(), context.Settings.WorldOptions);
  surface.DrawText(surface.ClientWidth() / 20, surface.ClientHeight() / 2, kVersionCaption);
  PrepareStatisticsFile(population, window);
  RepairLineageFile(LineageFile(population), population.CurrentGeneration);
  if (!limits.scores_file.empty())
    PrepareScoresFile(limits.scores_file, population.CurrentGeneration);
  ResetGrid(context.WorldGrid, CellBarrier);
  return alphabet;
}

// True once the run has completed the generations it was asked for.
bool RunIsDone(const PopulationValuesRecord& population, const RunLimits& limits, int done) {
  return (limits.generations >= 0 && done >= limits.generations) ||
         (limits.until_generation >= 0 && population.CurrentGeneration >= limits.until_generation);
}

// The start of a generation: its draws seeded (with a seed given, they depend only on that
// seed and the generation's number), the scores reset, the report hidden. False when the
// population has counted up to the last generation it can breed from (its message shown).
bool BeginGeneration(RunContext& context, MainWindow& window) {
  const int g = context.Population.CurrentGeneration;
  if (auto problem = UncountableGeneration(context.Population.PopulationFile, g)) {
    window.ShowMessage(*problem);
    return false;
  }
  RunRandomRecord& random = context.RunRandom;
  if (random.UserSeed)
    random.Generator.Seed(MixSeed(*random.UserSeed, static_cast<std::uint64_t>(g)));
  for (int n = 1; n <= kAnimats; ++n) {
    AnimatRecord& r = context.AnimatRecords[n];
    r.Number = static_cast<std::uint16_t>(n);
    r.FoodEaten = 0;
    r.Bumps = 0;
    r.LastMealStep = 0;
  }
  HideReport(window);
  return true;
}

// The world, from a stream of its own so that a replay can build it again, drawn; false when
// no build had a free start cell (its message shown).
bool WorldPhase(const PhaseInputs& in, GenerationState& state, MainWindow& window, Random& random,
                ReplayRecord& evaluated) {
  evaluated.generation = in.Generation;
  evaluated.world_type = in.Options.WorldType;
  evaluated.world_seed = random.NextSeed();
  if (!BuildGenerationWorld(state.Grid, window, evaluated.world_type, evaluated.world_seed)) {
    window.ShowError("The world \"" + in.Options.WorldType + "\" has no free start cell after " +
                     std::to_string(kMaxWorldBuilds) + " builds; the run ends.");
    return false;
  }
  DrawBarriers(window.Surface(), window.View(), state.Grid);
  return true;
}

// The lives, each from a seed of its own that the replay record keeps.
void EvaluationPhase(const PhaseInputs& in, GenerationState& state, RunControlRecord& control,
                     MainWindow& window, Random& random, ReplayRecord& evaluated) {
  evaluated.life_seeds = DrawLifeSeeds(random);
  EvaluateGeneration({in, evaluated.life_seeds}, state, control, window);
}

// The statistics row (and the scores rows) of the evaluated generation, with the report shown.
void ReportPhase(const PhaseInputs& in, const GenerationState& state, MainWindow& window,
                 const RunLimits& limits) {
  ClearWorldView(window.Surface());
  window.Memo1SetVisible(true);
  window.Memo2SetVisible(true);
  window.Memo2Clear();
  window.ProgressBar1SetPosition(0);
  window.ProgressBar1SetVisible(true);
  WriteGenerationReport(window, in.Population.StatisticsFile, state.Records, in.Generation);
  if (!limits.scores_file.empty()) AppendScores(limits.scores_file, in.Generation, state.Records);
}

// The bred generation's files put in place, with the replay record of the evaluated one; the
// genotype files move, and the files they replace go, by `pending`.
void RotationPhase(const PhaseInputs& in, const GenerationState& state, ReplayRecord& evaluated,
                   PendingRotation& pending) {
  for (int n = 1; n <= kAnimats; ++n) {
    evaluated.food[static_cast<std::size_t>(n)] = state.Records[n].FoodEaten;
    evaluated.bumps[static_cast<std::size_t>(n)] = state.Records[n].Bumps;
  }
  RotatePopulationFiles(in.Population, evaluated, pending);
}

// The generation counted complete.
void EndGeneration(RunContext& context, MainWindow& window, const RunLimits& limits) {
  const int g = context.Population.CurrentGeneration++;
  HideReport(window);
  if (limits.on_generation_done) limits.on_generation_done(g, context.AnimatRecords);
}

RunOutcome RunGenerations(RunContext& context, MainWindow& window, const RunLimits& limits) {
  if (context.StartRefusal) {
    window.ShowMessage(*context.StartRefusal);
    return RunOutcome::kRefused;
  }
  // held for the whole run; the process holds it already when this population was opened
  const FileLock lock = LockPopulation(context.Population.PopulationFile,
                                       context.Population.PopulationName, LockMode::kExclusive);
  // the genotype files of each generation move, and the files they replace go, while the
  // next is evaluated, and all before the lock is let go
  PendingRotation rotation;
  WorkCopyRoom room;
  const std::optional<std::string> alphabet = PrepareRun(context, window, limits);
  if (!alphabet) return RunOutcome::kRefused;
  auto net = AllocateNeuronNet();
  GenerationState state{context.WorldGrid, context.AnimatRecords, *net};
  Random& random = context.RunRandom.Generator;
  for (int done = 0; !RunIsDone(context.Population, limits, done); ++done) {
    if (!BeginGeneration(context, window)) return RunOutcome::kFailed;
    PhaseClock clock(limits);
    ReplayRecord evaluated;
    if (!WorldPhase(Phase(context, *alphabet, limits), state, window, random, evaluated))
      return RunOutcome::kFailed;
    clock.Done("world");
    room.Start(context.Population);  // the next work copy, made beside the lives
    EvaluationPhase(Phase(context, *alphabet, limits), state, context.RunControl, window, random,
                    evaluated);
    room.Wait();
    clock.Done("evaluation");
    if (context.RunControl.StopRequested) {
      rotation.WaitForGenotypeFiles();  // a failure to move them is what the user is told
      window.ShowMessage("User termination of run");
      return RunOutcome::kStopped;
    }
    ReportPhase(Phase(context, *alphabet, limits), state, window, limits);
    clock.Done("report");
    rotation.WaitForGenotypeFiles();  // the parents' files
    BreedNewGeneration(Phase(context, *alphabet, limits), state.Records, window, random);
    clock.Done("breeding");
    RotationPhase(Phase(context, *alphabet, limits), state, evaluated, rotation);
    clock.Done("rotation");
    EndGeneration(context, window, limits);
  }
  rotation.WaitForGenotypeFiles();
  return RunOutcome::kGenerationsDone;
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
