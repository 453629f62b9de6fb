/*
 * Starts ravlox-render as a child process and returns its exit code. RenderPicture checks the
 * values that DeclarePictureOptions collected, turns them into a fixed argument list and hands it
 * to RunRenderer, which finds the program, puts the common settings before the arguments and waits
 * for the child. Bad picture options raise UsageError before a process is started; a renderer that
 * is not found raises a runtime_error instead.
 */
#include "cli/renderer.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <stdexcept>

#include "cli/support/stop_signal.h"
#include "platform/child_process.h"

namespace ravlox::cli {
namespace {

namespace fs = std::filesystem;

// The order is the order of preference: the folder of the running executable first, so a build
// tree uses its own renderer, then the install prefix. If the /proc link cannot be read, only the
// install prefix is tried.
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
    // The first place with an executable file wins; program stays empty when neither has one.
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
  // The settings options must precede the picture name, and the sets keep the order in which they
  // were given.
  if (common.options_file) line.insert(line.end(), {"--options", *common.options_file});
  for (const std::string& set : common.sets) line.insert(line.end(), {"--set", set});
  line.push_back(picture);
  line.insert(line.end(), args.begin(), args.end());

  // A stop is passed on, and a kill of this process alone reaches the renderer as SIGTERM:
  // either way it removes the partial file it writes and ends.
  InstallStopSignals();
  ChildSetup setup;
  setup.death_signal = SIGTERM;
  return WaitForChild(StartChildProcess(line, setup).pid, &stop_signal);
}

void DeclarePictureOptions(CLI::App& command, PictureOptions& options) {
  AddText(command, "--out", options.out, "OUT.png|.svg|.pdf",
          "the picture to write, in the format its extension names");
  AddText(command, "--png", options.png, "OUT.png", "the PNG picture to write (as --out)");
  AddWholeNumber(command, "--width", options.width, 100, 10000,
                 "the picture's width in pixels (default: 1000)");
  AddWholeNumber(command, "--height", options.height, 100, 10000,
                 "the picture's height in pixels (default: 600)");
}

int RenderPicture(const std::string& picture, const std::string& input,
                  const PictureOptions& options, const CommonOptions& common,
                  const std::vector<std::string>& extra) {
  if (options.out && options.png) throw UsageError("give --out or --png, not both");
  if (!options.out && !options.png) throw UsageError("--out OUT.png|.svg|.pdf is required");
  const std::string out = options.out ? *options.out : *options.png;
  // Without a dot rfind gives npos, which min cuts to the size, so the extension is empty and is
  // refused below; substr would throw on npos itself.
  const std::string extension = out.substr(std::min(out.size(), out.rfind('.')));
  std::string lower;
  // The comparison ignores case: "plot.PNG" passes as ".png". The cast matters because tolower is
  // undefined for the negative values a char of a non-ASCII name may have.
  for (char c : extension) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (options.png ? lower != ".png" : lower != ".png" && lower != ".svg" && lower != ".pdf") {
    throw UsageError("the picture \"" + out + "\" must end in " +
                     (options.png ? ".png" : ".png, .svg or .pdf"));
  }
  std::vector<std::string> args = {input, out, std::to_string(options.width.value_or(1000)),
                                   std::to_string(options.height.value_or(600))};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunRenderer(picture, args, common);
}

}  // namespace ravlox::cli
