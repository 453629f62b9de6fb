#pragma once
// DIR/provenance.tsv: an append-only record of what made an experiment's numbers, one row
// per event ("create", a task's "start" and "end", "submit") with the UTC time, the host,
// the program's version and commit, and the command line.

#include <string>

namespace ravlox {

struct ProvenanceRow {
  std::string event;
  std::string run;          // the run's name, a submitted array's indices, or empty
  std::string exit;         // "end": the task's exit code
  std::string generations;  // "start" and "end": the generations the run has completed
  std::string threads;
};

std::string ProvenanceFile(const std::string& folder);  // folder/provenance.tsv

// Appends the row (and the header to a new file) under the experiment's lock, waiting a
// while for it, so that tasks on several nodes never mix their rows; raises FileError.
void AppendProvenance(const std::string& folder, const ProvenanceRow& row);

}  // namespace ravlox
