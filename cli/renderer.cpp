#include "cli/renderer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace ravlox::cli {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> RendererPlaces() {
  std::vector<std::string> places;
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error) places.push_back((self.parent_path() / "ravlox-render").string());
  places.push_back(std::string(RAVLOX_INSTALL_BINDIR) + "/ravlox-render");
  return places;
}

}  // namespace

int RunRenderer(const std::string& picture, const std::vector<std::string>& args,
                const CommonOptions& common) {
  const std::vector<std::string> places = RendererPlaces();
  std::string program;
  for (const std::string& place : places) {
    if (::access(place.c_str(), X_OK) == 0) {
      program = place;
      break;
    }
  }
  if (program.empty()) {
    std::string looked;
    for (const std::string& place : places) looked += (looked.empty() ? "" : " and ") + place;
    throw std::runtime_error(
        "ravlox-render is not installed (looked for " + looked +
        "); it draws the pictures and videos and comes with the desktop program");
  }

  std::vector<std::string> line = {program};
  if (common.options_file) line.insert(line.end(), {"--options", *common.options_file});
  for (const std::string& set : common.sets) line.insert(line.end(), {"--set", set});
  line.push_back(picture);
  line.insert(line.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : line) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (spawned != 0) {
    throw std::runtime_error(program + " cannot be started: " + std::strerror(spawned));
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), program);
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace ravlox::cli
