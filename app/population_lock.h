#pragma once
// One command at a time on a population's files, across processes too: New Run, Open and
// Start lock the population exclusive, the readers (replay, brain) shared. The lock files
// lie in the temp folder: one named after the population, so two population files naming
// one population share it, and one after the population file, which New Run rewrites.

#include <stdexcept>
#include <string>

#include "platform/file_lock.h"

namespace ravlox {

// Another command holds the lock; the message names the population file.
class PopulationInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The locks of population `name` and of `population_file`, whose temp folder must exist.
// Raises PopulationInUse when another command holds either.
FileLock LockPopulation(const std::string& population_file, const std::string& name, LockMode mode);

// Reads the PopulationName in the [Main] of `population_file`, refuses a name that cannot
// be used, makes the temp folder if missing and locks the population, checking that the
// file still names it once the lock is held. The name goes to `name`.
FileLock LockNamedPopulation(const std::string& population_file, LockMode mode, std::string& name);

// New Run over an existing population file: the lock of the population that the file
// names, when that is not `new_name`; holds nothing when the file names none.
FileLock LockReplacedPopulation(const std::string& population_file, const std::string& new_name);

}  // namespace ravlox
