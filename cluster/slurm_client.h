#pragma once
// The Slurm commands an experiment uses: sbatch to submit, squeue and sacct for the
// state of its tasks. They are run as programs found on PATH.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child_process.h"

namespace ravlox {

// The job id of `sbatch --parsable` ("123" or "123;cluster"); std::invalid_argument otherwise.
long ParseSubmittedJob(std::string_view output);
// Submits the job script written in `folder`; raises std::runtime_error with sbatch's
// message where it refuses, ProgramMissing where there is no sbatch.
long SubmitJobScript(const std::string& folder);

// The state of each array task, keyed "JOB_INDEX" ("123_4").
using TaskStates = std::map<std::string, std::string>;
// Lines "ID|STATE" of squeue -o '%i|%T' or sacct -P -o JobID,State; the state's first word
// ("CANCELLED by 0" is CANCELLED), lines without a task index left out.
void ReadTaskStates(std::string_view output, TaskStates& states);
// squeue first, then sacct for the tasks squeue no longer knows; either may be missing or
// refuse (a cluster without accounting), and then says nothing.
TaskStates QueryTaskStates(const std::vector<long>& jobs);
// Pending, running or about to run again: the task still owns its run.
bool IsActiveState(std::string_view state);

}  // namespace ravlox
