#include "app/rotation.h"

#include "app/replay_record.h"
#include "brain/animat_record.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "settings/ini_file.h"

namespace ravlox {

namespace {

std::string MarkerFor(const std::string& population_file) {
  return TempFolderOf(population_file) + FileNameOf(population_file) + ".rotation";
}

// Every step can be repeated: the marker stays until the last one is done.
void RotateFiles(const std::string& population_file, const std::string& work_copy,
                 const std::string& name, const std::string& marker) {
  if (FileExists(work_copy)) {
    const std::string next = population_file + ".new";
    CopyFile(work_copy, next);
    SyncFile(next);
    RenameFile(next, population_file);
  }
  const std::string temp_folder = TempFolderOf(population_file);
  for (int n = 1; n <= kAnimats; ++n) {
    const std::string current = GenotypeFileIn(temp_folder, name, n, ".ncf");
    const std::string next = GenotypeFileIn(temp_folder, name, n, ".tncf");
    if (FileExists(current) && FileExists(next)) RenameFile(next, current);
  }
  DeleteFile(marker);
}

}  // namespace

std::string RotationMarkerFile() {
  return MarkerFor(Population.PopulationFile);
}

std::string RotationMarkerFileOf(const std::string& population_file) {
  return MarkerFor(population_file);
}

void RotatePopulationFiles(const ReplayRecord& evaluated) {
  const std::string& population = Population.PopulationFile;
  LinkOrCopyFile(population, PreviousPopulationFile(population));
  WriteReplayRecord(ReplayRecordFile(population), evaluated);
  const std::string marker = RotationMarkerFile();
  // the bred files are complete on disk before the marker says so
  SyncFile(Population.PopulationWorkCopy);
  WriteFileAtomically(marker, "[Main]\r\nPopulationName=" + Population.PopulationName + "\r\n");
  RotateFiles(Population.PopulationFile, Population.PopulationWorkCopy, Population.PopulationName,
              marker);
}

bool CompleteInterruptedRotation(const std::string& population_file) {
  const std::string marker = MarkerFor(population_file);
  if (!FileExists(marker)) return false;
  const std::string name = IniFile::Load(marker).ReadText("Main", "PopulationName", "");
  const std::string work_copy = TempFolderOf(population_file) + FileNameOf(population_file);
  RotateFiles(population_file, work_copy, name, marker);
  return true;
}

}  // namespace ravlox
