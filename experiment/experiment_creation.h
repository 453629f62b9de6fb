#pragma once
// Laying out an experiment folder: the checks before, the files around the runs after.

#include <string>

#include "experiment/experiment_layout.h"
#include "platform/file_lock.h"

namespace ravlox {

enum class FolderState {
  kEmpty,        // no experiment yet: create it
  kSameAlready,  // it holds this very experiment file: nothing to do
};

// The lock of the experiment folder (made if missing) for its creation; raises FileError
// when the folder is a link or another create holds the lock.
FileLock LockExperimentFolder(const std::string& folder);
// Whether `folder` can take the experiment file whose text is `text`: missing, empty, or
// holding this experiment, made or broken off while it was made. Raises FileError naming
// a file it found otherwise, or when it is a link or a file.
FolderState CheckExperimentFolder(const std::string& folder, const std::string& text);
// Marks the folder as taken by the experiment file before its runs are made.
void StartExperimentFolder(const std::string& folder, const std::string& text);
// The run's folder and its settings file, with `options` set for the run.
void PrepareRunFolder(WorldOptionsRecord& options, const Experiment& experiment,
                      const ExperimentRun& run);
// The manifest, then the copy of the experiment file, which marks the folder complete.
void FinishExperimentFolder(const Experiment& experiment, const std::string& text);

}  // namespace ravlox
