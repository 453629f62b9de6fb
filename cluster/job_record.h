#pragma once
// The jobs submitted for an experiment, kept in its folder ("slurm/jobs.tsv": a header
// line, then one line per submission with the job id and its runs as array indices).

#include <map>
#include <string>
#include <vector>

namespace ravlox {

struct SubmittedJob {
  long job = 0;
  std::vector<int> runs;  // ascending
};

std::string JobRecordPath(const std::string& folder);
// In the order submitted; none where nothing was submitted. A line that is not a job id and
// a run list raises FileError naming the file and line.
std::vector<SubmittedJob> ReadJobRecord(const std::string& folder);
// Appends one submission and flushes it to disk, creating the file with its header.
void AppendJobRecord(const std::string& folder, const SubmittedJob& submitted);
// For each run, the last job that was submitted for it.
std::map<int, long> LatestJobOfRuns(const std::vector<SubmittedJob>& jobs);

}  // namespace ravlox
