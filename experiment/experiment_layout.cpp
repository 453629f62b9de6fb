/*
 * Derives an experiment's runs, names and paths from the parsed experiment file. PlanRuns fixes
 * the name, seed and values of each run; the path methods build on that name, ManifestText lists
 * the runs, and ApplyRunSettings turns one run into world options. OpenExperiment plans again from
 * the stored copy instead of reading the manifest, so the same file must keep giving the same
 * runs, or existing folders are no longer found.
 */
#include "experiment/experiment_layout.h"

#include "app/rotation.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/random.h"
#include "settings/ini_file.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

// Pads to the width of the largest number, so that names sort in numeric order: 7 of 12 gives
// "07", 7 of 9 gives "7".
std::string Padded(long n, long largest) {
  std::string text = std::to_string(n);
  const std::size_t width = std::to_string(largest).size();
  return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string Experiment::RunFolder(const ExperimentRun& run) const {
  return folder + run.name + "/";
}
std::string Experiment::PopulationFile(const ExperimentRun& run) const {
  return RunFolder(run) + run.name + ".npf";
}
std::string Experiment::StatisticsFile(const ExperimentRun& run) const {
  return RunFolder(run) + run.name + ".dat";
}
std::string Experiment::SettingsFile(const ExperimentRun& run) const {
  return RunFolder(run) + "settings.ini";
}

std::string Experiment::ScoresFile(const ExperimentRun& run) const {
  return RunFolder(run) + run.name + ".scores.tsv";
}

std::string ExperimentCopyFile(const std::string& folder) {
  return WithSeparator(folder) + "experiment.ini";
}
std::string ManifestFile(const std::string& folder) {
  return WithSeparator(folder) + "manifest.tsv";
}

std::vector<ExperimentRun> PlanRuns(const ExperimentFile& file) {
  std::vector<ExperimentRun> runs;
  const long conditions = file.Conditions();
  runs.reserve(static_cast<std::size_t>(conditions * file.replicates));
  for (long c = 1; c <= conditions; ++c) {
    std::vector<std::string> values(file.varied.size());
    long rest = c - 1;
    // Reads c - 1 as a number with one digit per varied setting, the last one lowest. With lists
    // of 2 and 3 values, condition 5 starts with rest 4: the second list takes index 4 % 3 = 1 and
    // leaves 1, then the first takes 1 % 2 = 1. When nothing varies, the loop is skipped and the
    // single condition has no values.
    for (std::size_t k = file.varied.size(); k-- > 0;) {
      const auto& list = file.varied[k].values;
      values[k] = list[static_cast<std::size_t>(rest % static_cast<long>(list.size()))];
      rest /= static_cast<long>(list.size());
    }
    for (int r = 1; r <= file.replicates; ++r) {
      ExperimentRun run;
      run.index = static_cast<int>(runs.size()) + 1;
      run.condition = static_cast<int>(c);
      run.replicate = r;
      run.name = "c" + Padded(c, conditions) + "-r" + Padded(r, file.replicates);
      // Depends on the base seed and the two numbers alone, so raising the replicates leaves the
      // seeds of the earlier ones as they were. The shift clears the top bit, which keeps the
      // result in the signed range.
      run.seed = MixSeed(MixSeed(file.seed, static_cast<std::uint64_t>(c)),
                         static_cast<std::uint64_t>(r)) >>
                 1;
      run.values = values;
      runs.push_back(std::move(run));
    }
  }
  return runs;
}

std::string ManifestText(const ExperimentFile& file, const std::vector<ExperimentRun>& runs) {
  std::string text = "run\tfolder\tcondition\treplicate\tseed";
  for (const VariedSetting& v : file.varied) text += "\t" + v.key;
  text += "\r\n";
  for (const ExperimentRun& run : runs) {
    text += std::to_string(run.index) + "\t" + run.name + "\t" + std::to_string(run.condition) +
            "\t" + std::to_string(run.replicate) + "\t" + std::to_string(run.seed);
    for (const std::string& value : run.values) text += "\t" + value;
    text += "\r\n";
  }
  return text;
}

void ApplyRunSettings(WorldOptionsRecord& options, const ExperimentFile& file,
                      const ExperimentRun& run) {
  // Starting from the defaults wipes the settings an earlier run left in the record, so one record
  // can serve run after run.
  SetDefaultWorldOptions(options);
  for (const auto& [key, value] : file.fixed) SetWorldOption(options, key, value);
  for (std::size_t k = 0; k < file.varied.size(); ++k) {
    SetWorldOption(options, file.varied[k].key, run.values[k]);
  }
}

Experiment OpenExperiment(const std::string& folder) {
  Experiment experiment;
  experiment.folder = WithSeparator(folder);
  const std::string copy = ExperimentCopyFile(folder);
  if (!FileExists(copy)) {
    throw FileError(copy,
                    "is missing: the folder holds no experiment (make one with "
                    "\"ravlox-cli experiment create FILE.ini DIR\")");
  }
  experiment.file = ReadExperimentFile(copy);
  experiment.runs = PlanRuns(experiment.file);
  return experiment;
}

int CompletedGenerations(const std::string& population_file) {
  if (!FileExists(population_file)) return 0;
  std::string file = population_file;
  const std::string work_copy = TempFolderOf(population_file) + FileNameOf(population_file);
  // The work copy is read when it and the rotation marker are both there; with either missing, the
  // population file itself counts. A file without the key counts as generation 1.
  if (FileExists(RotationMarkerFileOf(population_file)) && FileExists(work_copy)) file = work_copy;
  return IniFile::LoadSection(file, "Main").ReadInt("Main", "PopulationGeneration", 1);
}

}  // namespace ravlox
