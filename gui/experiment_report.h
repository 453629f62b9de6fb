#pragma once
// The report of an experiment as one self-contained HTML page: its file, the state of its
// runs, the band plots of its main measures, its summary, and per condition the best
// animat of the last generation with its brain, its line of descent and frames of its
// life. Every picture is inline (a data URI), nothing is fetched, and every text taken
// from a file is escaped.

#include <string>
#include <string_view>

#include "experiment/experiment_layout.h"

namespace ravlox {
class MainWindow;
}

namespace ravlox::gui {

// The text as HTML shows it as written, in content and in quoted attributes.
std::string EscapeHtml(std::string_view text);

// A table of tab-separated text (CR LF or LF): its first line the header, a row per
// further line; `name` becomes the table's id.
std::string TsvTable(std::string_view tsv, const std::string& name);

// The page. Sprites come from `graphics_folder`; `window` takes the replays' messages.
// Runs still going, or in use, are named as not done and drawn as far as they have come.
std::string ExperimentReport(const Experiment& experiment, const std::string& graphics_folder,
                             MainWindow& window);

}  // namespace ravlox::gui
