#include "app/rotation.h"

#include <optional>

#include "app/population_name.h"
#include "app/replay_record.h"
#include "brain/animat_record.h"
#include "brain/section_search.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "settings/ini_file.h"

namespace ravlox {

namespace {

std::string MarkerFor(const std::string& population_file) {
  return TempFolderOf(population_file) + FileNameOf(population_file) + ".rotation";
}

std::string WorkCopyOf(const std::string& population_file) {
  return TempFolderOf(population_file) + FileNameOf(population_file);
}

// What keeps the bred population file at `work_copy` from being the complete generation of
// the population `name`, or nothing: breeding writes its 240 sections in order, each
// genotype followed by one empty line.
std::optional<std::string> BredPopulationProblem(const std::string& work_copy,
                                                 const std::string& name) {
  if (!RegularFileExists(work_copy)) return "the bred population file is missing";
  const IniFile main = IniFile::LoadSection(work_copy, "Main");
  if (main.ReadText("Main", "PopulationName", "") != name)
    return "the bred population file names another population";
  const MappedFile bred(work_copy);
  const std::string_view text = bred.Text();
  std::size_t pos = 0;
  for (int n = 1; n <= kAnimats; ++n) {
    const std::string header = "\r\n" + SectionHeader(n) + "\r\n";
    pos = text.find(header, pos);
    if (pos == std::string_view::npos)
      return "the bred population file has no section " + std::to_string(n);
    pos += header.size();
  }
  if (!text.substr(pos).ends_with("\r\n\r\n")) return "the bred population file is cut short";
  return std::nullopt;
}

// Every step can be repeated: the marker stays until the last one is done.
void RotateFiles(const std::string& population_file, const std::string& work_copy,
                 const std::string& name, const std::string& marker) {
  // a second name of the synced work copy, which breeding never rewrites in place
  const std::string next = population_file + ".new";
  LinkOrCopyFile(work_copy, next);
  SyncFile(next);
  RenameFile(next, population_file);
  const std::string temp_folder = TempFolderOf(population_file);
  for (int n = 1; n <= kAnimats; ++n) {
    const std::string current = GenotypeFileIn(temp_folder, name, n, ".ncf");
    const std::string next = GenotypeFileIn(temp_folder, name, n, ".tncf");
    if (FileExists(current) && FileExists(next)) RenameFile(next, current);
  }
  DeleteFile(marker);
}

}  // namespace

std::string RotationMarkerFileOf(const std::string& population_file) {
  return MarkerFor(population_file);
}

void RotatePopulationFiles(const PopulationValuesRecord& population,
                           const ReplayRecord& evaluated) {
  const std::string& file = population.PopulationFile;
  LinkOrCopyFile(file, PreviousPopulationFile(file));
  WriteReplayRecord(ReplayRecordFile(file), evaluated);
  const std::string marker = MarkerFor(file);
  // the bred files are complete on disk before the marker says so
  SyncFile(population.PopulationWorkCopy);
  WriteFileAtomically(marker, "[Main]\r\nPopulationName=" + population.PopulationName + "\r\n");
  RotateFiles(file, population.PopulationWorkCopy, population.PopulationName, marker);
}

bool CompleteInterruptedRotation(const std::string& population_file) {
  const std::string marker = MarkerFor(population_file);
  if (!FileExists(marker)) return false;
  const std::string name = IniFile::Load(marker).ReadText("Main", "PopulationName", "");
  // a marker that does not fit what it would finish is refused before anything moves
  const auto refuse = [&](const std::string& problem) {
    throw FileError(marker,
                    "marks an unfinished change of generation that cannot be finished: " + problem +
                        "; remove this file to go on with the current generation");
  };
  if (auto problem = PopulationNameProblem(name))
    refuse("the population name \"" + name + "\" cannot be used: " + *problem);
  if (IniFile::LoadSection(population_file, "Main").ReadText("Main", "PopulationName", "") != name)
    refuse("the population file names another population");
  if (auto problem = BredPopulationProblem(WorkCopyOf(population_file), name)) refuse(*problem);
  RotateFiles(population_file, WorkCopyOf(population_file), name, marker);
  return true;
}

void ClearRotationLeftovers(const std::string& population_file, const std::string& name) {
  DeleteFileIfExists(MarkerFor(population_file));
  DeleteFileIfExists(population_file + ".new");
  DeleteFileIfExists(PreviousPopulationFile(population_file));
  DeleteFileIfExists(ReplayRecordFile(population_file));
  const std::string temp_folder = TempFolderOf(population_file);
  for (int n = 1; n <= kAnimats; ++n) {
    DeleteFileIfExists(GenotypeFileIn(temp_folder, name, n, ".tncf"));
    DeleteFileIfExists(GenotypeFileIn(temp_folder, name, n, ".ncf.new"));
  }
}

}  // namespace ravlox
