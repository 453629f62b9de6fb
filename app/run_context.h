#pragma once
// RunContext: everything one instance of the program holds between its commands. Each
// front end's main() (and each test) makes one and passes it to the commands; a command
// passes on to each procedure only the records it reads or writes, so that two contexts
// in one process never share state.

#include <optional>
#include <string>

#include "app/run_control.h"
#include "brain/animat_record.h"
#include "genetics/population_values.h"
#include "platform/file_lock.h"
#include "platform/random.h"
#include "settings/world_options.h"
#include "world/world_grid.h"

namespace ravlox {

struct RunContext {
  // the stored settings, which the options dialog may change at any time; a run copies them
  // at the start of each phase of a generation
  SettingsRecord Settings;
  PopulationValuesRecord Population;  // set by New Run and Open, advanced by each generation
  WorldGridRecord WorldGrid;          // the world of the generation being evaluated
  AnimatRecordTable AnimatRecords;    // places and scores of the current generation
  RunControlRecord RunControl;        // Stop and the step delay
  RunRandomRecord RunRandom;          // the generator of the run's draws
  // The lock of the population that the last New Run or Open made ready, held until the
  // next one, so that no other process works on it between the commands of this one.
  FileLock OpenPopulationLock;
  // Set when an Open or New Run failed after it began to replace the population values:
  // Start then shows this message and runs nothing. Cleared when one succeeds.
  std::optional<std::string> StartRefusal;
};

}  // namespace ravlox
