/*
 * Guards an experiment folder while it is laid out and records how far the work has come. The
 * expected order is lock, check, start, prepare the runs, finish. The check compares the folder
 * with the experiment text, and the start leaves a partial copy behind, so a broken-off create can
 * be resumed with the same text. Once the final copy is there, the check answers that nothing is
 * left to do.
 */
#include "experiment/experiment_creation.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/files.h"
#include "settings/world_options.h"

namespace ravlox {

namespace {

// The copy of the experiment file written before the runs, so that a create broken off
// can be run again into its own folder.
std::string PartialCopyFile(const std::string& folder) {
  return ExperimentCopyFile(folder) + ".part";
}

// The entries of the folder, sorted, but its lock file.
std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name != kExperimentLockName) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Names the folder in messages as the user gave it, without the trailing separator.
std::string WithoutSeparator(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

FileLock LockExperimentFolder(const std::string& folder) {
  RefuseLinkedFolder(folder);
  const std::string path = WithoutSeparator(folder);
  // The folder has to exist before the lock is tried, since the lock file is placed inside it.
  if (!FolderExists(folder)) CreateFolders(folder);
  FileLock lock = FileLock::TryLock(folder, kExperimentLockName, LockMode::kExclusive);
  if (!lock.Held())
    throw FileError(path, "is in use: another command is creating an experiment in it");
  return lock;
}

FolderState CheckExperimentFolder(const std::string& folder, const std::string& text) {
  RefuseLinkedFolder(folder);
  const std::string path = WithoutSeparator(folder);
  if (FileExists(path)) throw FileError(path, "is a file, not a folder");
  if (!FolderExists(folder)) return FolderState::kEmpty;
  const std::string copy = ExperimentCopyFile(folder);
  if (FileExists(copy)) {
    // The whole texts are compared, so even a changed comment makes it another experiment.
    if (ReadWholeFile(copy) == text) return FolderState::kSameAlready;
    throw FileError(path,
                    "holds another experiment (its experiment.ini differs); choose "
                    "an empty folder");
  }
  const std::string partial = PartialCopyFile(folder);
  if (FileExists(partial)) {
    if (ReadWholeFile(partial) == text) return FolderState::kEmpty;
    throw FileError(path,
                    "holds another experiment being created (its experiment.ini.part "
                    "differs); choose an empty folder");
  }
  // With neither copy present, any entry but the lock file blocks the folder; the lock is skipped
  // because LockExperimentFolder may just have made it. The names are sorted, so the message does
  // not depend on the order the directory iterator gives.
  if (const std::vector<std::string> found = EntriesOf(folder); !found.empty()) {
    throw FileError(path, "holds \"" + found.front() +
                              "\", which is not part of an experiment made from this "
                              "file; choose an empty folder");
  }
  return FolderState::kEmpty;
}

void StartExperimentFolder(const std::string& folder, const std::string& text) {
  WriteFileAtomically(PartialCopyFile(folder), text);
}

void PrepareRunFolder(WorldOptionsRecord& options, const Experiment& experiment,
                      const ExperimentRun& run) {
  RefuseLinkedFolder(experiment.RunFolder(run));
  CreateFolders(experiment.RunFolder(run));
  ApplyRunSettings(options, experiment.file, run);
  WriteFileAtomically(experiment.SettingsFile(run), StoredSettingsText(options));
}

void FinishExperimentFolder(const Experiment& experiment, const std::string& text) {
  WriteFileAtomically(ManifestFile(experiment.folder),
                      ManifestText(experiment.file, experiment.runs));
  // The partial copy is deleted last: a break between these steps leaves at least one of the two
  // copies, so the next check still recognises the folder.
  WriteFileAtomically(ExperimentCopyFile(experiment.folder), text);
  DeleteFileIfExists(PartialCopyFile(experiment.folder));
}

}  // namespace ravlox
