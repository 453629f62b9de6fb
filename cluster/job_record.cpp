/*
 * Keeps the submissions as a log that only grows: AppendJobRecord adds a line, ReadJobRecord
 * returns the lines in the same order, and LatestJobOfRuns relies on that order to let a newer job
 * win.
 */
#include "cluster/job_record.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "cluster/array_indices.h"
#include "cluster/job_script.h"
#include "platform/files.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"

namespace ravlox {

namespace {

constexpr const char* kHeader = "job\truns";

SubmittedJob ParseLine(const std::string& line, const std::string& path, long number) {
  const std::size_t tab = line.find('\t');
  SubmittedJob submitted;
  // Without a tab the whole line is the number's range, which keeps the pointers valid; the
  // missing tab is refused below.
  const char* end = line.data() + (tab == std::string::npos ? line.size() : tab);
  auto [stop, error] = std::from_chars(line.data(), end, submitted.job);
  // The catch takes both the exception thrown here and the one from ParseArrayIndices, so either
  // is reported with its file and line.
  try {
    if (tab == std::string::npos || error != std::errc() || stop != end || submitted.job <= 0)
      throw std::invalid_argument("no job id");
    submitted.runs = ParseArrayIndices(std::string_view(line).substr(tab + 1));
  } catch (const std::invalid_argument& e) {
    throw FileError(path, "line " + std::to_string(number) + ": " + e.what() +
                              " (expected a job id, a tab and its runs)");
  }
  return submitted;
}

}  // namespace

std::string JobRecordPath(const std::string& folder) {
  return JoinPath(JoinPath(folder, kSlurmFolder), "jobs.tsv");
}

std::vector<SubmittedJob> ReadJobRecord(const std::string& folder) {
  const std::string path = JobRecordPath(folder);
  std::vector<SubmittedJob> jobs;
  // A missing file means no submissions, but a file that exists must have the header, even when it
  // is empty.
  if (!FileExists(path)) return jobs;
  TextReader reader(path);
  std::string line;
  if (!reader.ReadLine(line) || line != kHeader)
    throw FileError(path, "line 1: expected the header \"job<TAB>runs\"");
  for (long number = 2; reader.ReadLine(line); ++number)
    jobs.push_back(ParseLine(line, path, number));
  return jobs;
}

void AppendJobRecord(const std::string& folder, const SubmittedJob& submitted) {
  SlurmFolder(folder);
  const std::string path = JobRecordPath(folder);
  std::error_code error;
  if (std::filesystem::is_symlink(path, error))
    throw FileError(path, "is a symbolic link; the job record is only written in its folder");
  // Asked before the writer opens the file, since opening it may create it and hide that the
  // header is still due.
  const bool is_new = !FileExists(path);
  TextWriter writer(path, TextWriter::Mode::kAppend);
  if (is_new) writer.WriteLine(kHeader);
  writer.WriteInt(submitted.job);
  writer.Put('\t');
  writer.WriteLine(FormatArrayIndices(submitted.runs));
  writer.CloseSynced();
}

std::map<int, long> LatestJobOfRuns(const std::vector<SubmittedJob>& jobs) {
  // With job 10 for runs 0-3 and then job 12 for run 2, run 2 maps to 12 and the others stay at
  // 10.
  std::map<int, long> latest;
  for (const SubmittedJob& submitted : jobs)
    for (int run : submitted.runs) latest[run] = submitted.job;
  return latest;
}

}  // namespace ravlox
