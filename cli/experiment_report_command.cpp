// ravlox-cli experiment report DIR --out OUT.html: the report of an experiment as one
// self-contained HTML page, drawn by ravlox-render without a display.

#include <optional>
#include <string>

#include "cli/registry.h"
#include "cli/renderer.h"
#include "cli/support/command_line.h"

namespace ravlox::cli {
namespace {

struct {
  std::optional<std::string> dir;
  std::optional<std::string> out;
} values;

void Declare(CLI::App& command) {
  AddText(command, "DIR", values.dir, "", "the experiment folder");
  AddText(command, "--out", values.out, "OUT.html", "the page to write (required)");
}

int Run(RunContext&, const CommonOptions& common) {
  if (!values.dir) throw UsageError("the experiment folder is required");
  if (!values.out) throw UsageError("--out OUT.html is required");
  const std::string& out = *values.out;
  const std::size_t dot = out.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : out.substr(dot);
  if (extension != ".html" && extension != ".htm")
    throw UsageError("the page \"" + out + "\" must end in .html");
  return RunRenderer("report", {*values.dir, out}, common);
}

const CommandRegistration registration(
    {"experiment report", "DIR --out OUT.html",
     "write an experiment's report as one HTML page: its file, its runs' state, band plots, "
     "summary and each condition's best animat (with ravlox-render)",
     Declare, Run});

}  // namespace
}  // namespace ravlox::cli
