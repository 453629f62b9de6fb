#pragma once
// Laying out an experiment folder: the checks before, the files around the runs after.

#include <string>

#include "experiment/experiment_layout.h"

namespace ravlox {

enum class FolderState {
  kEmpty,        // no experiment yet: create it
  kSameAlready,  // it holds this very experiment file: nothing to do
};

// Whether `folder` can take the experiment file whose text is `text`; raises FileError
// when it holds another experiment.
FolderState CheckExperimentFolder(const std::string& folder, const std::string& text);
// The run's folder and its settings file, with `options` set for the run.
void PrepareRunFolder(WorldOptionsRecord& options, const Experiment& experiment,
                      const ExperimentRun& run);
// The manifest, then the copy of the experiment file, which marks the folder complete.
void FinishExperimentFolder(const Experiment& experiment, const std::string& text);

}  // namespace ravlox
