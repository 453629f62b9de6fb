/*
 * Builds a report on an experiment as one HTML string that carries its own style and pictures.
 * Tables are first put together as tab-separated text and turned into markup by TsvTable, pictures
 * become base64 data URIs, and plain text passes through EscapeHtml. The plots, the summary, the
 * comparison and the best animats catch their own errors and leave a note instead, so the rest of
 * the page is still made. Errors in reading the experiment file, the provenance or the progress of
 * the runs go to the caller.
 */
#include "gui/experiment_report.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <vector>

#include "app/animat_brain.h"
#include "app/lineage.h"
#include "app/replay.h"
#include "app/version.h"
#include "brain/network_dot.h"
#include "brain/neuron_net.h"
#include "experiment/experiment_compare.h"
#include "experiment/experiment_summary.h"
#include "experiment/experiment_table.h"
#include "experiment/run_progress.h"
#include "gui/graphviz_picture.h"
#include "gui/replay_video.h"
#include "platform/files.h"
#include "plot/experiment_plot.h"
#include "settings/world_options.h"

namespace ravlox::gui {

namespace {

// Readable from a phone's width to a wide screen, and on paper; nothing is fetched.
constexpr const char* kStyle = R"(
body { font-family: sans-serif; margin: 0 auto; padding: 0 1rem 2rem; max-width: 72rem;
  color: #1a1a1a; line-height: 1.4; }
h1 { font-size: 1.6rem; overflow-wrap: anywhere; }
h2 { font-size: 1.25rem; margin-top: 2rem; border-bottom: 1px solid #ccc; }
h3 { font-size: 1.05rem; overflow-wrap: anywhere; }
pre { background: #f4f4f4; padding: 0.6rem; white-space: pre-wrap; overflow-wrap: anywhere; }
img { max-width: 100%; height: auto; }
figure { margin: 1rem 0; }
figcaption { font-size: 0.9rem; color: #444; }
.scroll { overflow-x: auto; }
table { border-collapse: collapse; font-size: 0.85rem; }
th, td { border: 1px solid #ccc; padding: 0.15rem 0.4rem; text-align: left; white-space: nowrap; }
th { background: #eee; }
img.brain { max-width: 40rem; width: 100%; }
.frames { display: flex; flex-wrap: wrap; gap: 0.5rem; }
.frames img { width: 15rem; }
.note { color: #7a3b00; }
@media print { body { max-width: none; } h2 { break-after: avoid; }
  figure, table { break-inside: avoid; } .scroll { overflow: visible; } }
)";

constexpr int kBrainLinks = 500;  // a page of four brains stays small
constexpr int kFrames = 4;        // shown of a life, evenly spread
constexpr int kFrameEvery = 100;  // steps between the frames drawn to choose from

// Base64 contains no quotes or angle brackets, so the result can stand in an attribute without
// escaping.
std::string DataUri(const char* type, const QByteArray& bytes) {
  return std::string("data:") + type + ";base64," + bytes.toBase64().toStdString();
}

// The alternative text is escaped here, so callers pass it plain. The class goes in as it is and
// must be a plain name; null leaves the attribute out.
std::string Picture(const char* type, const std::string& bytes, const std::string& alt,
                    const char* css_class = nullptr) {
  // The size is passed along because image bytes may contain zeros, at which a plain C string
  // would end.
  return std::string("<img") + (css_class ? std::string(" class=\"") + css_class + "\"" : "") +
         " src=\"" + DataUri(type, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))) +
         "\" alt=\"" + EscapeHtml(alt) + "\">";
}

std::string Png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The buffer writes straight into bytes, and has to be open before the image is saved to it.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// Expects plain text: markup in it would appear as characters. That makes it fit for exception
// messages, which can hold file names and quotes.
std::string Note(const std::string& text) {
  return "<p class=\"note\">" + EscapeHtml(text) + "</p>\n";
}

// Only the title is escaped; the id must already be valid in an attribute.
std::string Section(const std::string& id, const std::string& title) {
  return "<h2 id=\"" + id + "\">" + EscapeHtml(title) + "</h2>\n";
}

std::string StatusSection(const Experiment& experiment) {
  // The columns here and in the rows below must keep the same order, with the varied settings
  // between the seed and the generations.
  std::string tsv = "run\tfolder\tcondition\treplicate\tseed";
  for (const VariedSetting& v : experiment.file.varied) tsv += "\t" + v.key;
  tsv += "\tgenerations\tstate\n";
  int unfinished = 0;
  for (const ExperimentRun& run : experiment.runs) {
    const int completed = ReadRunProgress(experiment, run).completed;
    // A run that went beyond the number of generations asked for also counts as done.
    const bool done = completed >= experiment.file.generations;
    if (!done) ++unfinished;
    tsv += std::to_string(run.index) + "\t" + run.name + "\t" + std::to_string(run.condition) +
           "\t" + std::to_string(run.replicate) + "\t" + std::to_string(run.seed);
    for (const std::string& value : run.values) tsv += "\t" + value;
    // With 50 generations asked for, 0 completed reads "not started", 20 "not done" and 50 "done".
    tsv += "\t" + std::to_string(completed) + " of " + std::to_string(experiment.file.generations) +
           "\t" +
           (done             ? "done"
            : completed == 0 ? "not started"
                             : "not done") +
           "\n";
  }
  std::string html = Section("runs", "Runs");
  if (unfinished > 0) {
    html += Note(std::to_string(unfinished) + " of " + std::to_string(experiment.runs.size()) +
                 " runs are not done; the figures below hold the generations completed so far.");
  }
  return html + TsvTable(tsv, "status-table");
}

// The section is built in a local string, so when one plot fails the whole section is dropped,
// heading included, and the caller puts a note in its place.
std::string PlotsSection(const Experiment& experiment) {
  std::string html = Section("plots", "Band plots");
  for (const char* measure : {"max_food", "mean_food", "mean_bumps"}) {
    PlotChoice choice;
    choice.measure = measure;
    const std::string svg =
        RenderExperimentPlot(experiment, choice, QString::fromStdString(MeasureLabel(measure)),
                             1000, 560, PictureFormat::kSvg);
    html += "<figure>" + Picture("image/svg+xml", svg, MeasureLabel(measure) + " by generation") +
            "<figcaption>" + EscapeHtml(MeasureLabel(measure)) +
            ": the mean over each condition's runs in the band of its 95 % interval; n is the "
            "number of runs.</figcaption></figure>\n";
  }
  return html;
}

// Food starts at -1 so that an animat that ate nothing can still become the best; a null run means
// that none was found.
struct Best {
  const ExperimentRun* run = nullptr;
  int animat = 0, generation = 0, food = -1, bumps = 0;
};

// Works in three stages: find the best animat over the runs of the condition, show its brain and
// frames of its life, then list its ancestors. A failure in one stage leaves a note and does not
// undo the text already added.
std::string BestAnimatSection(const Experiment& experiment, int condition,
                              const std::string& graphics_folder, MainWindow& window) {
  std::string html =
      "<h3>" + EscapeHtml(ConditionName(experiment, condition).toStdString()) + "</h3>\n";
  Best best;
  std::vector<std::string> skipped;
  for (const ExperimentRun& run : experiment.runs) {
    if (run.condition != condition) continue;
    // Guarded run by run, so that one unreadable run is noted and the others still compete.
    try {
      const ReplaySource source = OpenReplay(experiment.PopulationFile(run));
      const int animat = BestReplayAnimat(source.record);
      const int food = source.record.food[static_cast<std::size_t>(animat)];
      // Only a higher food count replaces the best, so on a tie the earlier run in the
      // experiment's order stays.
      if (food > best.food)
        best = {&run, animat, source.record.generation, food,
                source.record.bumps[static_cast<std::size_t>(animat)]};
    } catch (const std::exception& e) {
      skipped.push_back(run.name + ": " + e.what());
    }
  }
  for (const std::string& problem : skipped) html += Note(problem);
  if (!best.run) return html + Note("No run of this condition has an evaluated generation yet.");
  html += "<p>Animat " + std::to_string(best.animat) + " of generation " +
          std::to_string(best.generation) + " in run " + EscapeHtml(best.run->name) + ": food " +
          std::to_string(best.food) + ", bumps " + std::to_string(best.bumps) + ".</p>\n";
  const std::string population = experiment.PopulationFile(*best.run);
  try {
    // Opened again because the sources of the search lived only for one pass of its loop.
    const ReplaySource source = OpenReplay(population);
    const auto net = GrowEvaluatedBrain(source, best.animat);
    html +=
        "<figure>" +
        Picture("image/svg+xml", RenderDotBytes(BrainPictureDot(*net, kBrainLinks), "nop2", "svg"),
                "brain of animat " + std::to_string(best.animat)) +
        "<figcaption>Its brain: the " + std::to_string(kBrainLinks) + " strongest of " +
        std::to_string(BrainConnectionCount(*net)) +
        " connections; inputs and the bias left, outputs right; hard connections solid "
        "(blue positive, red negative), juvenile learning dashed, adult learning "
        "dotted.</figcaption></figure>\n";

    std::vector<QImage> frames;
    WorldOptionsRecord options;
    // The replay has to run under the settings of this very run, so they are applied over the
    // default options first.
    ApplyRunSettings(options, experiment.file, *best.run);
    ReplayFrames(options, graphics_folder, source, window, best.animat, kFrameEvery, false,
                 [&](const QImage& picture, int) {
                   // Frames are shrunk as they arrive, so a long life does not hold all its
                   // full-size pictures in memory.
                   frames.push_back(picture.scaledToWidth(320, Qt::SmoothTransformation));
                 });
    html += "<div class=\"frames\">";
    const std::size_t count = frames.size();
    for (int k = 0; k < kFrames && count > 0; ++k) {
      // Spreads the picks from the first frame to the last: 10 frames give the indexes 0, 3, 6 and
      // 9. A count of 1 is handled apart, and the break below then shows that frame once instead
      // of four times.
      const std::size_t at =
          count == 1 ? 0 : static_cast<std::size_t>(k) * (count - 1) / (kFrames - 1);
      html +=
          Picture("image/png", Png(frames[at]), "frame " + std::to_string(at + 1) + " of its life");
      if (count == 1) break;
    }
    html += "</div>\n<p>Frames of its life again, from the first step to the last.</p>\n";
  } catch (const std::exception& e) {
    html += Note(e.what());
  }
  // A separate guard, so the line of descent can still appear when the brain or the replay failed.
  try {
    const std::string lineage = LineageFileOf(population);
    // A population without a lineage file simply gets no table.
    if (FileExists(lineage)) {
      LineageIndex index(ReadLineageFile(lineage, NewestLineageGeneration(population)));
      std::string tsv = "generation\tanimat\tfood\tbumps\n";
      for (const Ancestor& a : LineOfDescent(index, best.generation, best.animat)) {
        // An ancestor without scores still needs the tab between its two empty cells, or its row
        // would be one column short.
        tsv += std::to_string(a.generation) + "\t" + std::to_string(a.animat) + "\t" +
               (a.scores ? std::to_string(a.scores->first) + "\t" + std::to_string(a.scores->second)
                         : std::string("\t")) +
               "\n";
      }
      // The condition number keeps the table ids distinct within the page: condition 2 gets
      // "descent-c2".
      html += "<p>Its line of descent through its first parents:</p>\n" +
              TsvTable(tsv, "descent-c" + std::to_string(condition));
    }
  } catch (const std::exception& e) {
    html += Note(e.what());
  }
  return html;
}

}  // namespace

// Replaces the five characters that mean something in HTML, both kinds of quote included, so the
// result fits in text and in quoted attributes. Going once through the input keeps the ampersands
// it adds from being escaped again: "a<b" becomes "a&lt;b". Bytes of UTF-8 sequences beyond ASCII
// never equal these characters and pass unchanged.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Takes the first line that is not empty as the header and the others as rows. Cells are escaped
// here, so the input must be plain text; escaping it beforehand would show the entities to the
// reader.
std::string TsvTable(std::string_view tsv, const std::string& name) {
  std::string html = "<div class=\"scroll\"><table id=\"" + EscapeHtml(name) + "\">\n";
  bool header = true;
  while (!tsv.empty()) {
    // A last line without a line break gives npos, which the minimum turns into the rest of the
    // text.
    const std::size_t end = std::min(tsv.find('\n'), tsv.size());
    std::string_view line = tsv.substr(0, end);
    // Steps over the line break too, but not past the end, where remove_prefix would be undefined.
    tsv.remove_prefix(std::min(end + 1, tsv.size()));
    // Files with CR LF line ends would otherwise leave a carriage return in the last cell.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Comes before the header is chosen, so a leading blank line does not become the header.
    if (line.empty()) continue;
    const char* cell = header ? "th" : "td";
    html += header ? "<thead><tr>" : "<tr>";
    // Leaves the loop only after writing a cell, so empty cells survive: "a", two tabs and "b"
    // give three cells, and a tab at the end gives an empty last one.
    while (true) {
      const std::size_t tab = line.find('\t');
      html += std::string("<") + cell + ">" + EscapeHtml(line.substr(0, tab)) + "</" + cell + ">";
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
    html += header ? "</tr></thead>\n<tbody>\n" : "</tr>\n";
    header = false;
  }
  // Without any line the body was never opened, and the closing tag below needs its partner.
  if (header) html += "<tbody>\n";
  return html + "</tbody></table></div>\n";
}

// Puts the sections together in page order and returns the text without filing it. The window is
// needed only for replaying the best animats.
std::string ExperimentReport(const Experiment& experiment, const std::string& graphics_folder,
                             MainWindow& window) {
  const std::string title = "Experiment " + experiment.file.name;
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      // the page is whole in itself: it may fetch nothing, run nothing
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src "
      "data:; style-src 'unsafe-inline'\">\n<title>" +
      EscapeHtml(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<main>\n<h1>" +
      EscapeHtml(title) + "</h1>\n<p>Made by ravlox " + kVersion + " from the folder <code>" +
      EscapeHtml(experiment.folder) + "</code>.</p>\n";

  // The file is shown as the experiment's folder holds it, escaped so that its characters appear
  // literally.
  html += Section("file", "Experiment file") + "<pre>" +
          EscapeHtml(ReadWholeFile(ExperimentCopyFile(experiment.folder))) + "</pre>\n";
  const std::string provenance = JoinPath(experiment.folder, "provenance.tsv");
  // Provenance is optional: without the file both the heading and the table are left out.
  if (FileExists(provenance)) {
    html += Section("provenance", "Provenance") +
            TsvTable(ReadWholeFile(provenance), "provenance-table");
  }
  html += StatusSection(experiment);
  // a run whose files cannot be read yet leaves its note in place of what needs them
  try {
    html += PlotsSection(experiment);
  } catch (const std::exception& e) {
    html += Note(e.what());
  }
  // The heading and the explanation are added outside the guard, so a failure below still has its
  // note under the right heading.
  html += Section("summary", "Summary") +
          "<p>Per condition and generation, over the runs that completed it: the mean, "
          "standard deviation, half width of the 95 % interval, median and quartiles of each "
          "measure.</p>\n";
  try {
    html += TsvTable(SummaryText(experiment, SummariseExperiment(experiment)), "summary-table");
  } catch (const std::exception& e) {
    html += Note(e.what());
  }
  html += Section("compare", "Comparison of the conditions");
  try {
    const std::vector<TableRow> table = ReadExperimentTable(experiment);
    // The conditions are compared at one generation that every run has reached; comparing each run
    // at its own latest would mix populations of different ages.
    const std::optional<int> generation = LastCommonGeneration(experiment, table);
    if (!generation) {
      html += Note("Not every run has completed a generation yet.");
    } else {
      html += "<p>" + EscapeHtml(MeasureLabel("max_food")) + " at generation " +
              std::to_string(*generation) +
              ", the last that every run has completed: Mann-Whitney U, Welch's t, "
              "Vargha-Delaney A12 and Holm's adjustment for every pair of conditions.</p>\n" +
              TsvTable(CompareText(experiment, table,
                                   static_cast<std::size_t>(MeasureIndex("max_food")), *generation),
                       "compare-table");
    }
  } catch (const std::exception& e) {
    html += Note(e.what());
  }

  html += Section("best", "Best animat of each condition");
  // Collects each condition once, in the order of its first run, which is also the order of the
  // parts below.
  std::vector<int> conditions;
  for (const ExperimentRun& run : experiment.runs) {
    if (std::find(conditions.begin(), conditions.end(), run.condition) == conditions.end())
      conditions.push_back(run.condition);
  }
  for (int condition : conditions)
    html += BestAnimatSection(experiment, condition, graphics_folder, window);
  return html + "</main>\n</body>\n</html>\n";
}

}  // namespace ravlox::gui
