/*
 * Composes the sbatch script and the command that submits it, as text only; SlurmFolder is the one
 * function here that changes the disk. The script's output path is relative and depends on the
 * --chdir that SubmitCommand passes. JobScript copies the partition and the time limit as they
 * are, so CheckPartitionName and CheckTimeLimit belong before it.
 */
#include "cluster/job_script.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "cluster/array_indices.h"
#include "platform/files.h"

namespace ravlox {

namespace {

// Shared by job names, shell quoting and partition names, so a character added here is let through
// in all three.
bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.';
}

// #SBATCH lines are split at blanks: the job name keeps only safe characters.
std::string JobName(std::string_view name) {
  std::string job = "ravlox-";
  for (char c : name) job += IsNameCharacter(c) ? c : '_';
  return job;
}

// True for empty text, so callers test for that themselves.
bool AllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string ShellQuote(std::string_view word) {
  // An empty word is not plain: unquoted it would vanish from the command line, so it comes out as
  // ''.
  bool plain = !word.empty();
  for (char c : word) plain = plain && (IsNameCharacter(c) || c == '/' || c == '=' || c == ':');
  if (plain) return std::string(word);
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ShellCommandLine(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += ShellQuote(word);
  }
  return line;
}

std::string JobScript(const JobArray& array) {
  std::string array_spec = FormatArrayIndices(array.runs);
  // The suffix is sbatch's limit on tasks running at once: runs 0-3 with max_running 2 give
  // "0-3%2".
  if (array.options.max_running > 0) array_spec += '%' + std::to_string(array.options.max_running);
  std::string script = "#!/bin/bash\n";
  script += "# ravlox experiment \"" + array.name + "\": one array task per unfinished run\n";
  script += "#SBATCH --job-name=" + JobName(array.name) + "\n";
  script += "#SBATCH --array=" + array_spec + "\n";
  script += "#SBATCH --cpus-per-task=" + std::to_string(array.options.cpus_per_task) + "\n";
  if (!array.options.partition.empty())
    script += "#SBATCH --partition=" + array.options.partition + "\n";
  if (!array.options.time.empty()) script += "#SBATCH --time=" + array.options.time + "\n";
  // relative to the experiment folder, which the submission makes the working folder
  script += "#SBATCH --output=" + std::string(kSlurmFolder) + "/%A_%a.out\n";
  // The Slurm variables stay in double quotes and outside ShellQuote because bash has to expand
  // them in each task; the thread count falls back to 1 where Slurm sets none. With exec the
  // program takes the shell's place, so its exit status is the task's.
  script += "exec " + ShellQuote(array.program) + " experiment task " + ShellQuote(array.folder) +
            " \"$SLURM_ARRAY_TASK_ID\" --threads \"${SLURM_CPUS_PER_TASK:-1}\"\n";
  return script;
}

std::string SlurmFolder(const std::string& folder) {
  std::string slurm = JoinPath(folder, kSlurmFolder);
  std::error_code error;
  if (std::filesystem::is_symlink(slurm, error))
    throw FileError(slurm, "is a symbolic link; the experiment's Slurm files stay in its folder");
  CreateFolders(slurm);
  return slurm;
}

std::vector<std::string> SubmitCommand(const std::string& folder) {
  return {"sbatch", "--parsable", "--chdir=" + folder,
          JoinPath(JoinPath(folder, kSlurmFolder), kJobScriptName)};
}

void CheckPartitionName(std::string_view partition) {
  bool good = !partition.empty();
  for (char c : partition) good = good && (IsNameCharacter(c) || c == ',');
  if (!good)
    throw std::invalid_argument("bad partition \"" + std::string(partition) +
                                "\": letters, digits, '_', '-', '.' and ',' only");
}

void CheckTimeLimit(std::string_view time) {
  if (time == "UNLIMITED" || time == "INFINITE") return;
  // [D-]G[:G[:G]], every part digits
  const std::size_t dash = time.find('-');
  const std::string_view days = dash == std::string_view::npos ? "0" : time.substr(0, dash);
  const std::string_view groups = dash == std::string_view::npos ? time : time.substr(dash + 1);
  bool good = !days.empty() && AllDigits(days);
  int count = 0;
  // Ends at the first bad group or after the last one. "1-12:30" has the days "1" and two groups;
  // "12:" fails on the empty group after its colon, and "1:2:3:4" is refused below with a count of
  // 4.
  for (std::size_t start = 0; good && start != std::string_view::npos; ++count) {
    const std::size_t colon = groups.find(':', start);
    const std::string_view group = groups.substr(start, colon - start);
    good = !group.empty() && AllDigits(group);
    start = colon == std::string_view::npos ? colon : colon + 1;
  }
  if (!good || count > 3)
    throw std::invalid_argument("bad time limit \"" + std::string(time) +
                                "\": minutes, MM:SS, HH:MM:SS, D-HH, D-HH:MM or D-HH:MM:SS");
}

}  // namespace ravlox
