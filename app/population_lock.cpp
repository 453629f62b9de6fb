/*
 * Takes the lock files that keep commands off each other's population. The name is read from the
 * population file, the locks on that name and on the file are tried, and the name is read once
 * more, since it decided which lock was taken. A lock held elsewhere ends the command with a
 * PopulationInUse instead of a wait.
 */
#include "app/population_lock.h"

#include "app/population_name.h"
#include "genetics/population_values.h"
#include "platform/files.h"
#include "settings/ini_file.h"

namespace ravlox {

namespace {

std::string NameIn(const std::string& population_file) {
  return IniFile::LoadSection(population_file, "Main")
      .ReadText("Main", "PopulationName", "NoPopulationNameFound");
}

PopulationInUse InUse(const std::string& population_file, const std::string& name) {
  return PopulationInUse("The population file \"" + population_file +
                         "\" is in use: another command is working on its population \"" + name +
                         "\"; nothing was changed.");
}

// The name read before the lock was taken may be another command's old one.
void CheckStillNamed(const std::string& population_file, const std::string& name) {
  // If the file named A when first read and names B now, the lock held is A's and guards nothing
  // of B, so the command is refused.
  if (NameIn(population_file) != name) throw InUse(population_file, name);
}

}  // namespace

FileLock LockPopulation(const std::string& population_file, const std::string& name,
                        LockMode mode) {
  const std::string temp_folder = TempFolderOf(population_file);
  FileLock lock = FileLock::TryLock(temp_folder, name + ".lock", mode);
  if (!lock.Held()) throw InUse(population_file, name);
  // the file's own lock too: while New Run writes it, it names no population or another
  FileLock file = FileLock::TryLock(temp_folder, FileNameOf(population_file) + ".lock", mode);
  if (!file.Held()) throw InUse(population_file, name);
  // One returned object then carries both locks, so a caller cannot keep one and drop the other.
  lock.Add(std::move(file));
  return lock;
}

FileLock LockNamedPopulation(const std::string& population_file, LockMode mode, std::string& name) {
  name = NameIn(population_file);
  // The name is tested before it becomes part of a lock file's path.
  if (auto problem = PopulationNameProblem(name)) {
    throw std::runtime_error("File \"" + population_file + "\": the population name \"" + name +
                             "\" cannot be used: " + *problem + ".");
  }
  const std::string temp_folder = TempFolderOf(population_file);
  // The lock files lie in this folder, so it has to exist before LockPopulation runs.
  if (!FolderExists(temp_folder)) CreateFolder(temp_folder);
  FileLock lock = LockPopulation(population_file, name, mode);
  CheckStillNamed(population_file, name);
  return lock;
}

FileLock LockReplacedPopulation(const std::string& population_file, const std::string& new_name) {
  if (!FileExists(population_file)) return {};
  std::string name;
  try {
    name = NameIn(population_file);
  } catch (const FileError&) {
    return {};  // a file that cannot be read cannot be open in another command either
  }
  if (name == new_name || PopulationNameProblem(name)) return {};
  FileLock lock = LockPopulation(population_file, name, LockMode::kExclusive);
  CheckStillNamed(population_file, name);
  return lock;
}

}  // namespace ravlox
