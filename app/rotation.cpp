#include "app/rotation.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_set>

#include "app/population_name.h"
#include "app/replay_record.h"
#include "brain/animat_record.h"
#include "brain/section_search.h"
#include "genetics/population_values.h"
#include "platform/background_removal.h"
#include "platform/files.h"
#include "platform/mapped_file.h"
#include "settings/ini_file.h"

namespace ravlox {

namespace {

std::string MarkerFor(const std::string& population_file) {
  return TempFolderOf(population_file) + FileNameOf(population_file) + ".rotation";
}

// Where the genotype files of the generation before go, to be removed while the next one is
// evaluated.
std::string DiscardFolderOf(const std::string& population_file) {
  // no separator at the end, so that a link of this name is never looked through
  return TempFolderOf(population_file) + FileNameOf(population_file) + ".discarded";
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

// The names of the files in `folder` that are not folders, read in one pass.
std::unordered_set<std::string> FileNamesIn(const std::string& folder) {
  std::unordered_set<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    // the type comes with the listing, so no file is looked at on its own
    if (!it->is_directory(error)) names.insert(it->path().filename().string());
    error.clear();
  }
  if (error) throw FileError(folder, "cannot list the folder: " + error.message());
  return names;
}

// The names of the files in `folder`, none where there is no such folder.
std::unordered_set<std::string> FileNamesIfAny(const std::string& folder) {
  if (!FolderExists(folder)) return {};
  return FileNamesIn(folder);
}

// The population file becomes a second name of the work copy, whose content is on disk
// already: breeding never rewrites it in place, and the population file becomes it in one
// rename; a copy, where the file system has no links, is flushed of its own.
void RotatePopulationFile(const std::string& population_file, const std::string& work_copy) {
  const std::string next = population_file + ".new";
  if (!LinkOrCopyFile(work_copy, next)) SyncFile(next);
  RenameFile(next, population_file);
  // where a repeat finds the population file already a name of the work copy, the rename
  // of one name of a file over another does nothing and leaves this one
  DeleteFileIfExists(next);
}

// Each bred genotype file in place of the current one, which is first moved into the
// discard folder, so that neither rename lands on a file (one over a file waits for the new
// one's blocks to be placed and the old one's to be freed); a repeat knows from that folder
// the files it moved.
void MoveGenotypeFiles(const std::string& population_file, const std::string& name) {
  const std::string temp_folder = TempFolderOf(population_file);
  const std::string discard = DiscardFolderOf(population_file);
  RefuseLinkedFolder(discard);
  const std::unordered_set<std::string> present = FileNamesIn(temp_folder);
  const std::unordered_set<std::string> moved = FileNamesIfAny(discard);
  CreateFolder(discard);
  for (int n = 1; n <= kAnimats; ++n) {
    const std::string current = GenotypeFileIn(temp_folder, name, n, ".ncf");
    const std::string bred = GenotypeFileIn(temp_folder, name, n, ".tncf");
    const std::string current_name = FileNameOf(current);
    if (!present.contains(FileNameOf(bred))) continue;
    if (present.contains(current_name)) {
      RenameFile(current, JoinPath(discard, current_name));
    } else if (!moved.contains(current_name)) {
      continue;  // an animat with no genotype file keeps none
    }
    RenameFile(bred, current);
  }
}

}  // namespace

std::string RotationMarkerFileOf(const std::string& population_file) {
  return MarkerFor(population_file);
}

// The flushes of a generation, and why there are no more. A kill needs none: what was
// written stays in the system's cache, and every file that another name must not see half
// written is written beside and renamed (the marker, the population file, the replay record),
// or is repaired by the next Start (a statistics or lineage row cut short). A power loss may
// lose any data not flushed, but not the order of the renames. So a generation flushes:
// - the statistics row and the lineage rows, when they are written, so that a generation
//   that becomes current never lacks them (the next Start drops those of one that did not);
// - the work copy, before the marker, as the marker says that it is complete; the marker is
//   a second name of it (its [Main] names the population), so it needs no flush of its own.
// Nothing else: the population file becomes a second name of the flushed work copy (a copy
// of it, where there are no links, is flushed of its own); a genotype file that a power loss
// cut differs from its section of that file, and Open makes it again; a replay record or a
// kept evaluated population cut short is refused by the replay, which names it. As the
// renames keep their order, a power loss before the marker's leaves the old generation, and
// one after it the marker, which the next Open or Start finishes.
void RotatePopulationFiles(const PopulationValuesRecord& population, const ReplayRecord& evaluated,
                           PendingRotation& pending) {
  const std::string& file = population.PopulationFile;
  // the generation before's files are gone before this one's are kept
  pending.moves_.Wait();
  pending.discard_.Wait();
  const std::string discard_folder = DiscardFolderOf(file);
  RemoveFolderNow(discard_folder);
  CreateFolder(discard_folder);
  // the population kept from the evaluation before goes with them: freeing a large one
  // would hold up the rotation
  const std::string previous = PreviousPopulationFile(file);
  if (FileExists(previous)) RenameFile(previous, JoinPath(discard_folder, FileNameOf(previous)));
  LinkOrCopyFile(file, previous);
  WriteReplayRecord(ReplayRecordFile(file), evaluated);
  const std::string marker = MarkerFor(file);
  SyncFile(population.PopulationWorkCopy);
  const std::string beside = marker + ".new";
  if (!LinkOrCopyFile(population.PopulationWorkCopy, beside)) SyncFile(beside);
  RenameFile(beside, marker);
  RotatePopulationFile(file, population.PopulationWorkCopy);
  // The genotype files, 480 renames in one folder, move beside the next evaluation, which
  // reads only the population file. Renames on one disk keep their order, so what was said
  // above of a power loss holds; a kill leaves the marker for the next Open or Start.
  pending.moves_.Start([file, name = population.PopulationName, marker, &pending] {
    MoveGenotypeFiles(file, name);
    DeleteFile(marker);
    pending.discard_.Start(DiscardFolderOf(file));
  });
}

void PendingRotation::WaitForGenotypeFiles() {
  moves_.Wait();
}

bool CompleteInterruptedRotation(const std::string& population_file) {
  const std::string marker = MarkerFor(population_file);
  if (!FileExists(marker)) {
    // files of the generation before, and the room of the next work copy, that a kill left
    RemoveFolderNow(DiscardFolderOf(population_file));
    DeleteFileIfExists(WorkCopyRoomFile(WorkCopyOf(population_file)));
    return false;
  }
  // a marker is the bred population file itself, or (from older runs) its [Main] alone
  const std::string name =
      IniFile::LoadSection(marker, "Main").ReadText("Main", "PopulationName", "");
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
  // every step can be repeated: the marker stays until the last one is done
  RotatePopulationFile(population_file, WorkCopyOf(population_file));
  MoveGenotypeFiles(population_file, name);
  DeleteFile(marker);
  RemoveFolderNow(DiscardFolderOf(population_file));
  return true;
}

void ClearRotationLeftovers(const std::string& population_file, const std::string& name) {
  RemoveFolderNow(DiscardFolderOf(population_file));
  DeleteFileIfExists(MarkerFor(population_file));
  DeleteFileIfExists(population_file + ".new");
  DeleteFileIfExists(WorkCopyRoomFile(WorkCopyOf(population_file)));
  DeleteFileIfExists(PreviousPopulationFile(population_file));
  DeleteFileIfExists(ReplayRecordFile(population_file));
  const std::string temp_folder = TempFolderOf(population_file);
  for (int n = 1; n <= kAnimats; ++n) {
    DeleteFileIfExists(GenotypeFileIn(temp_folder, name, n, ".tncf"));
    DeleteFileIfExists(GenotypeFileIn(temp_folder, name, n, ".ncf.new"));
  }
}

}  // namespace ravlox
