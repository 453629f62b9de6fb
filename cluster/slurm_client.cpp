/*
 * Runs Slurm's programs and turns their output into job ids and task states. Submitting is strict:
 * a nonzero exit code or an unreadable id throws. Asking for states is lenient: a missing program,
 * a refusal or an odd line only leaves tasks out of the map.
 */
#include "cluster/slurm_client.h"

#include <charconv>
#include <stdexcept>

#include "cluster/job_script.h"

namespace ravlox {

long ParseSubmittedJob(std::string_view output) {
  // "123;cluster" is cut to "123", and what remains must be a positive number as a whole, so any
  // text printed ahead of the id raises the error.
  const std::string_view first = output.substr(0, output.find_first_of(";\r\n"));
  long job = 0;
  auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), job);
  if (first.empty() || error != std::errc() || end != first.data() + first.size() || job <= 0)
    throw std::invalid_argument("sbatch printed no job id: \"" + std::string(output) + "\"");
  return job;
}

long SubmitJobScript(const std::string& folder) {
  const ProgramOutput output = RunProgram(SubmitCommand(folder));
  if (output.exit_code != 0) {
    // The output stands in for the message when sbatch wrote nothing to its error stream.
    std::string message = output.err.empty() ? output.out : output.err;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
      message.pop_back();
    throw std::runtime_error("sbatch refused the job (exit code " +
                             std::to_string(output.exit_code) + "): " + message);
  }
  return ParseSubmittedJob(output.out);
}

void ReadTaskStates(std::string_view output, TaskStates& states) {
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string_view::npos) end = output.size();
    const std::string_view line = output.substr(start, end - start);
    start = end + 1;
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) continue;
    const std::string_view id = line.substr(0, bar);
    // Only digits may follow the underscore: "123_4" is kept, a plain "123" or a step such as
    // "123_4.batch" is passed over.
    const std::size_t underscore = id.find('_');
    // an array's pending remainder ("123_[4-7]") names no single task
    if (underscore == std::string_view::npos || underscore + 1 == id.size() ||
        id.find_first_not_of("0123456789", underscore + 1) != std::string_view::npos)
      continue;
    std::string_view state = line.substr(bar + 1);
    state = state.substr(0, state.find_first_of(" \r|"));
    // emplace keeps an entry that is already there, so the program asked first, squeue, wins over
    // sacct.
    if (!state.empty()) states.emplace(std::string(id), std::string(state));
  }
}

TaskStates QueryTaskStates(const std::vector<long>& jobs) {
  TaskStates states;
  if (jobs.empty()) return states;
  std::string list;
  for (long job : jobs) {
    if (!list.empty()) list += ',';
    list += std::to_string(job);
  }
  const std::vector<std::vector<std::string>> queries = {
      {"squeue", "--noheader", "--array", "--states=all", "--jobs=" + list, "--format=%i|%T"},
      {"sacct", "--noheader", "--parsable2", "--allocations", "--jobs=" + list,
       "--format=JobID,State"}};
  for (const auto& query : queries) {
    // Only a missing program is passed over; any other exception from RunProgram reaches the
    // caller.
    try {
      const ProgramOutput output = RunProgram(query);
      // squeue refuses the whole list when it knows none of the jobs any more
      if (output.exit_code == 0) ReadTaskStates(output.out, states);
    } catch (const ProgramMissing&) {
    }
  }
  return states;
}

bool IsActiveState(std::string_view state) {
  // Compares whole words, so any state not listed counts as inactive, the "unknown" of
  // LastTasksOfRuns included.
  for (std::string_view active :
       {"PENDING", "CONFIGURING", "RUNNING", "COMPLETING", "SUSPENDED", "STOPPED", "REQUEUED",
        "REQUEUE_HOLD", "REQUEUE_FED", "RESIZING", "SIGNALING", "STAGE_OUT", "RESV_DEL_HOLD"})
    if (state == active) return true;
  return false;
}

}  // namespace ravlox
