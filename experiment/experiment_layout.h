#pragma once
// An experiment on disk: DIR/experiment.ini (the experiment file's copy), DIR/manifest.tsv,
// and one folder per run, named after its condition and replicate ("c2-r07"), holding its
// settings file "settings.ini", its population of the same name and its scores file.

#include <cstdint>
#include <string>
#include <vector>

#include "experiment/experiment_file.h"
#include "settings/world_options.h"

namespace ravlox {

struct ExperimentRun {
  int index = 0;      // from 1: the conditions in turn, the replicates within each
  int condition = 0;  // from 1: the last varied setting changes fastest
  int replicate = 0;  // from 1
  std::string name;   // the run's folder and population name
  std::uint64_t seed = 0;
  std::vector<std::string> values;  // the value of each varied setting
};

struct Experiment {
  std::string folder;  // with a trailing separator
  ExperimentFile file;
  std::vector<ExperimentRun> runs;

  std::string RunFolder(const ExperimentRun& run) const;  // with a trailing separator
  std::string PopulationFile(const ExperimentRun& run) const;
  std::string StatisticsFile(const ExperimentRun& run) const;
  std::string SettingsFile(const ExperimentRun& run) const;
  std::string ScoresFile(const ExperimentRun& run) const;  // NAME.scores.tsv
};

std::string ExperimentCopyFile(const std::string& folder);  // folder/experiment.ini
std::string ManifestFile(const std::string& folder);        // folder/manifest.tsv

// The runs of the file, in manifest order; each run's seed mixes the base seed, the
// condition and the replicate, and fits a signed 64-bit number.
std::vector<ExperimentRun> PlanRuns(const ExperimentFile& file);
// Header "run folder condition replicate seed" and the varied keys, then one line per run;
// tab-separated, CR LF.
std::string ManifestText(const ExperimentFile& file, const std::vector<ExperimentRun>& runs);
// `options` for the run: the built-in values, the fixed settings, the run's values; each
// by the settings file's value rules.
void ApplyRunSettings(WorldOptionsRecord& options, const ExperimentFile& file,
                      const ExperimentRun& run);

// The experiment in `folder`, from its copy of the experiment file; raises FileError when
// the folder holds none.
Experiment OpenExperiment(const std::string& folder);
// Generations the population has completed: its file's PopulationGeneration, or the work
// copy's while a rotation to it is pending; 0 when there is no population file yet.
int CompletedGenerations(const std::string& population_file);

}  // namespace ravlox
