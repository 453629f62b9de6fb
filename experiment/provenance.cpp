/*
 * Appends rows to an experiment's provenance file. AppendProvenance builds the whole line first,
 * from the clock, the host, this process's command line and the caller's row, and only then takes
 * the folder's exclusive lock. It holds the lock until the writer is closed, so that the test for
 * a new file, the header and the row are one step to other processes taking the same lock.
 */
#include "experiment/provenance.h"

#include <poll.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "app/build_commit.h"
#include "app/version.h"
#include "experiment/experiment_layout.h"
#include "platform/clock.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/text_writer.h"

namespace ravlox {

namespace {

constexpr int kLockWaitMs = 30000;
constexpr const char* kHeader =
    "time\thost\tversion\tcommit\tevent\trun\texit\tgenerations\tthreads\tcommand";

// A field without the characters that would break the row.
std::string Field(std::string text) {
  // Tabs and line ends are below 0x20. The cast keeps bytes from 0x80 up, as in UTF-8 text, from
  // comparing as negative where char is signed.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return text;
}

std::string UtcTime() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string HostName() {
  // Zero-filled, with one byte held back from the call, so the name is terminated even if it was
  // cut short.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

// This process's command line, its words joined by blanks, quoted where they hold one.
std::string CommandLine() {
  std::string words;
  try {
    words = ReadWholeFile("/proc/self/cmdline");
  } catch (const FileError&) {
    return "";
  }
  std::string line;
  std::size_t start = 0;
  // The kernel ends each argument with a null byte, so an empty argument is an empty word here and
  // is written as ''.
  while (start < words.size()) {
    std::size_t end = words.find('\0', start);
    if (end == std::string::npos) end = words.size();
    std::string word = words.substr(start, end - start);
    if (word.empty() || word.find_first_of(" '\"\\$") != std::string::npos) {
      std::string quoted = "'";
      // A quote inside the word closes the quoting, adds an escaped quote and opens it again: it's
      // becomes 'it'\''s'.
      for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
      word = quoted + "'";
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return line;
}

FileLock WaitForLock(const std::string& folder) {
  const std::int64_t end = TickCountMs() + kLockWaitMs;
  for (;;) {
    FileLock lock = FileLock::TryLock(folder, kExperimentLockName, LockMode::kExclusive);
    if (lock.Held()) return lock;
    if (TickCountMs() >= end)
      throw FileError(ProvenanceFile(folder), "cannot be written: the experiment is in use");
    ::poll(nullptr, 0, 10);
  }
}

}  // namespace

std::string ProvenanceFile(const std::string& folder) {
  return JoinPath(folder, "provenance.tsv");
}

void AppendProvenance(const std::string& folder, const ProvenanceRow& row) {
  const std::string line = Field(UtcTime()) + "\t" + Field(HostName()) + "\t" + kVersion + "\t" +
                           Field(BuildCommit()) + "\t" + Field(row.event) + "\t" + Field(row.run) +
                           "\t" + Field(row.exit) + "\t" + Field(row.generations) + "\t" +
                           Field(row.threads) + "\t" + Field(CommandLine());
  const FileLock lock = WaitForLock(folder);
  const std::string file = ProvenanceFile(folder);
  std::error_code error;
  // On an error file_size returns the largest value, not 0, so a file whose size cannot be read
  // gets no second header.
  const bool fresh = !FileExists(file) || std::filesystem::file_size(file, error) == 0;
  TextWriter writer(file, TextWriter::Mode::kAppend);
  if (fresh) writer.WriteLine(kHeader);
  writer.WriteLine(line);
  writer.Close();
}

}  // namespace ravlox
