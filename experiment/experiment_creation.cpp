#include "experiment/experiment_creation.h"

#include "platform/files.h"
#include "settings/world_options.h"

namespace ravlox {

FolderState CheckExperimentFolder(const std::string& folder, const std::string& text) {
  const std::string copy = ExperimentCopyFile(folder);
  if (FileExists(copy)) {
    if (ReadWholeFile(copy) == text) return FolderState::kSameAlready;
    throw FileError(folder,
                    "holds another experiment (its experiment.ini differs); choose "
                    "an empty folder");
  }
  if (FileExists(folder)) throw FileError(folder, "is a file, not a folder");
  return FolderState::kEmpty;
}

void PrepareRunFolder(WorldOptionsRecord& options, const Experiment& experiment,
                      const ExperimentRun& run) {
  CreateFolders(experiment.RunFolder(run));
  ApplyRunSettings(options, experiment.file, run);
  WriteFileAtomically(experiment.SettingsFile(run), StoredSettingsText(options));
}

void FinishExperimentFolder(const Experiment& experiment, const std::string& text) {
  WriteFileAtomically(ManifestFile(experiment.folder),
                      ManifestText(experiment.file, experiment.runs));
  WriteFileAtomically(ExperimentCopyFile(experiment.folder), text);
}

}  // namespace ravlox
