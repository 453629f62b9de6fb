// ravlox-cli experiment report DIR --out OUT.html: the report of an experiment as one
// self-contained HTML page, drawn by ravlox-render without a display.

#include <memory>
#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/renderer.h"
#include "cli/support/command_line.h"

namespace ravlox::cli {
namespace {

// Checks the two paths and passes them to the renderer, whose result becomes the exit code.
class ExperimentReportCommand final : public Command {
 public:
  using Command::Command;
  void Declare(CLI::App& command) override;
  int Run(RunContext& context, const CommonOptions& common) override;

 private:
  struct {
    std::optional<std::string> dir;
    std::optional<std::string> out;
  } values_;
};

void ExperimentReportCommand::Declare(CLI::App& command) {
  AddText(command, "DIR", values_.dir, "", "the experiment folder");
  AddText(command, "--out", values_.out, "OUT.html", "the page to write (required)");
}

int ExperimentReportCommand::Run(RunContext&, const CommonOptions& common) {
  if (!values_.dir) throw UsageError("the experiment folder is required");
  // Declared like an optional value, so its presence has to be checked here before it is
  // dereferenced.
  if (!values_.out) throw UsageError("--out OUT.html is required");
  const std::string& out = *values_.out;
  const std::size_t dot = out.rfind('.');
  // The extension runs from the last dot to the end, dot included: "a.b.html" gives ".html" and
  // "report" gives an empty string. With "v1.2/report" it is ".2/report", which is refused as
  // well.
  const std::string extension = dot == std::string::npos ? "" : out.substr(dot);
  // The comparison is case sensitive, so "OUT.HTML" is refused. Though the message names .html
  // alone, .htm passes too.
  if (extension != ".html" && extension != ".htm")
    throw UsageError("the page \"" + out + "\" must end in .html");
  // The order of the arguments matters: the experiment folder first, then the page.
  return RunRenderer("report", {*values_.dir, out}, common);
}

}  // namespace

std::unique_ptr<Command> MakeExperimentReportCommand() {
  return std::make_unique<ExperimentReportCommand>(CommandInfo{
      "experiment report", "DIR --out OUT.html",
      "write an experiment's report as one HTML page: its file, its runs' state, band plots, "
      "summary and each condition's best animat (with ravlox-render)"});
}

}  // namespace ravlox::cli
