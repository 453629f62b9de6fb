/*
 * Joins the experiment's job record with Slurm's view: the record tells which job last took each
 * run, and the states of all recorded jobs are fetched together, then looked up by task id.
 */
#include "cluster/run_tasks.h"

#include "cluster/job_record.h"
#include "cluster/slurm_client.h"

namespace ravlox {

// Must have the form of the TaskStates keys, "123_4" for run 4 of job 123.
std::string RunTask::Id() const {
  return std::to_string(job) + "_" + std::to_string(run);
}

std::map<int, RunTask> LastTasksOfRuns(const std::string& folder) {
  const std::vector<SubmittedJob> jobs = ReadJobRecord(folder);
  std::vector<long> job_ids;
  job_ids.reserve(jobs.size());
  for (const SubmittedJob& submitted : jobs) job_ids.push_back(submitted.job);
  const TaskStates states = QueryTaskStates(job_ids);
  std::map<int, RunTask> tasks;
  for (const auto& [run, job] : LatestJobOfRuns(jobs)) {
    RunTask task{job, run, "unknown"};
    const auto state = states.find(task.Id());
    if (state != states.end()) task.state = state->second;
    tasks.emplace(run, task);
  }
  return tasks;
}

}  // namespace ravlox
