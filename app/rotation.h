#pragma once
// Putting a bred generation in place of the current one, so that no kill can lose or mix
// a generation: the population file is replaced by a rename, and a marker written before
// the genotype files move lets the next Open or Start finish an interrupted rotation.

#include <string>

#include "platform/background_removal.h"
#include "platform/background_task.h"

namespace ravlox {

// The marker of a rotation under way for the population file at `population_file`.
std::string RotationMarkerFileOf(const std::string& population_file);
struct PopulationValuesRecord;
struct ReplayRecord;

// What a rotation leaves to be done beside the next generation: the genotype files moved into
// place, which the next breeding reads, and then the removal of the files they replace. The
// caller keeps it until its next rotation or its end, which wait for it.
class PendingRotation {
 public:
  // Waits until the genotype files are in place; raises what moving them raised.
  void WaitForGenotypeFiles();

 private:
  friend void RotatePopulationFiles(const PopulationValuesRecord&, const ReplayRecord&,
                                    PendingRotation&);
  // the moves start the removal, so they end first
  BackgroundRemoval discard_;
  BackgroundTask moves_;
};

// Keeps the evaluated `population` and its replay record in the temp folder, then replaces
// PopulationFile by PopulationWorkCopy, and leaves to `pending` the replacement of each
// GenotypeFile by its NextGenotypeFile (for animats that have both) and the removal of the
// replaced files.
void RotatePopulationFiles(const PopulationValuesRecord& population, const ReplayRecord& evaluated,
                           PendingRotation& pending);
// Finishes a rotation of the population file at `population_file` that a kill
// interrupted; true when there was one. Genotype files of a generation before that a kill
// left to be removed are removed first. A marker whose population name is unsafe, or whose
// bred population file is missing, names another population or is not a complete
// generation, raises FileError naming the marker, and nothing is moved.
bool CompleteInterruptedRotation(const std::string& population_file);
// Removes what earlier runs of a population file left in its temp folder (the marker, the
// kept evaluated population and its replay record, half-written files, and the bred
// NextGenotypeFiles of the population `name`), so that none of it mixes with a new
// population made under that file and name.
void ClearRotationLeftovers(const std::string& population_file, const std::string& name);

}  // namespace ravlox
