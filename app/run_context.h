#pragma once
// RunContext: everything one instance of the program holds between its commands. Each
// front end's main() (and each test) makes one and passes it to the commands; a command
// passes on to each procedure only the records it reads or writes, so that two contexts
// in one process never share state.

#include "app/run_control.h"
#include "brain/animat_record.h"
#include "settings/world_options.h"
#include "world/world_grid.h"

namespace ravlox {

struct RunContext {
  // the stored settings, which the options dialog may change at any time; a run copies them
  // at the start of each phase of a generation
  SettingsRecord Settings;
  WorldGridRecord WorldGrid;        // the world of the generation being evaluated
  AnimatRecordTable AnimatRecords;  // places and scores of the current generation
  RunControlRecord RunControl;      // Stop, the step delay and the worker counts
};

}  // namespace ravlox
