/*
 * Indexes lineage rows by generation and animat, then walks them from child to parent, either
 * along first parents as a list or through both parents as Graphviz text. A row of generation g
 * also carries its parents' scores, which are filed under g - 1. Both walks copy scores as they
 * go, so scores added from elsewhere must be in the index before a walk starts. Two helpers read
 * the population file's Main section for the lineage file's name and the newest generation.
 */
#include "app/lineage.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/files.h"
#include "settings/ini_file.h"

namespace ravlox {

namespace {

// Generation 3, animat 17 gives g3a17; the letters keep the id valid without quotes and keep 1, 23
// apart from 12, 3.
std::string NodeId(int g, int n) {
  return "g" + std::to_string(g) + "a" + std::to_string(n);
}

// Okabe and Ito's colours, which readers with colour blindness tell apart; grey for a
// scheme of no known name
const char* SchemeColour(const std::string& scheme) {
  if (scheme == "copy") return "#0072B2";
  if (scheme == "copy+mutation") return "#56B4E9";
  if (scheme == "cross") return "#D55E00";
  if (scheme == "cross+mutation") return "#E69F00";
  return "#999999";
}

// The text as Graphviz's HTML-like labels show it as written.
std::string MarkupText(const std::string& text) {
  std::string out;
  // One pass over the input, so the ampersands of the escapes are not escaped again.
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
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

LineageIndex::LineageIndex(const std::vector<LineageRow>& rows) : storage_(rows) {
  // Without rows the range stays 0 to -1, so AddScores accepts nothing.
  if (storage_.empty()) return;
  first_ = storage_.front().generation - 1;  // parents of the first rows
  last_ = first_;
  for (std::size_t i = 0; i < storage_.size(); ++i) {
    const LineageRow& r = storage_[i];
    first_ = std::min(first_, r.generation - 1);
    last_ = std::max(last_, r.generation);
    // For a repeated child the later row wins. An index, unlike a pointer, still holds when the
    // LineageIndex is copied.
    rows_[{r.generation, r.child}] = i;
    scores_[{r.generation - 1, r.parent1}] = {r.parent1_food, r.parent1_bumps};
    if (r.parent2 > 0) scores_[{r.generation - 1, r.parent2}] = {r.parent2_food, r.parent2_bumps};
  }
}

const LineageRow* LineageIndex::Row(int generation, int child) const {
  const auto it = rows_.find({generation, child});
  return it == rows_.end() ? nullptr : &storage_[it->second];
}

std::optional<std::pair<long long, long long>> LineageIndex::Scores(int g, int n) const {
  const auto it = scores_.find({g, n});
  if (it == scores_.end()) return std::nullopt;
  return it->second;
}

void LineageIndex::AddScores(int g, int n, long long food, long long bumps) {
  // Rows of generations 5 and 9 accept generations 4 to 9; scores outside the range are dropped
  // silently, and those inside replace what the rows gave.
  if (g >= first_ && g <= last_ && n >= 1 && n <= kAnimats) scores_[{g, n}] = {food, bumps};
}

std::string LineageFileOf(const std::string& population_file) {
  if (!FileExists(population_file)) throw FileError(population_file, "does not exist");
  const std::string name = IniFile::LoadSection(population_file, "Main")
                               .ReadText("Main", "PopulationName", "NoPopulationNameFound");
  return FolderOf(population_file) + name + ".lineage.tsv";
}

int NewestLineageGeneration(const std::string& population_file) {
  return IniFile::LoadSection(population_file, "Main").ReadInt("Main", "PopulationGeneration", 1);
}

std::vector<Ancestor> LineOfDescent(const LineageIndex& index, int g, int n) {
  std::vector<Ancestor> line{{g, n, index.Scores(g, n)}};
  // The asked animat is listed even without a row. With rows for generations 2 and 3 only, a line
  // from 3 ends at generation 1, whose scores its child's row supplied.
  while (const LineageRow* row = index.Row(g, n)) {
    --g;
    n = row->parent1;
    line.push_back({g, n, index.Scores(g, n)});
  }
  return line;
}

std::string FamilyTreeDot(const LineageIndex& index, int g, int n, int depth) {
  // Sets make an ancestor reached through several children one node.
  std::map<int, std::set<int>> generations{{g, {n}}};
  std::set<std::string> schemes;
  std::string edges;
  auto edge = [&](int parent_g, int parent, int child, const LineageRow& row, bool second) {
    schemes.insert(row.scheme);
    edges += "  " + NodeId(parent_g, parent) + " -> " + NodeId(parent_g + 1, child) + " [" +
             (second ? "style=dashed, " : "") + "color=\"" + SchemeColour(row.scheme) + "\"];\n";
  };
  for (int k = 0; k < depth; ++k) {
    const int child_g = g - k;
    // Parents go into another generation's set, and inserting into a map leaves references to its
    // other sets valid, so this loop is undisturbed.
    for (int child : generations[child_g]) {
      const LineageRow* row = index.Row(child_g, child);
      if (!row) continue;
      generations[child_g - 1].insert(row->parent1);
      edge(child_g - 1, row->parent1, child, *row, false);
      if (row->parent2 > 0) {
        generations[child_g - 1].insert(row->parent2);
        edge(child_g - 1, row->parent2, child, *row, true);
      }
    }
  }
  std::string dot = "digraph lineage {\n  rankdir=TB;\n  node [shape=box, fontsize=10];\n";
  for (const auto& [generation, animats] : generations) {
    // Looking up a generation above creates an empty set when no parents were found, as at g - 2
    // when only g has rows.
    if (animats.empty()) continue;
    dot += "  { rank=same; \"generation " + std::to_string(generation) + "\" [shape=plaintext];";
    for (int a : animats) {
      const auto scores = index.Scores(generation, a);
      std::string label = std::to_string(a);
      if (scores) label += "\\nfood " + std::to_string(scores->first);
      dot += " " + NodeId(generation, a) + " [label=\"" + label + "\"];";
    }
    dot += " }\n";
  }
  // the generation labels keep the rows in order
  std::string order;
  for (const auto& [generation, animats] : generations) {
    if (animats.empty()) continue;
    order += (order.empty() ? "" : " -> ") + ("\"generation " + std::to_string(generation) + "\"");
  }
  // A single generation has no arrow and needs no ordering chain.
  if (order.find("->") != std::string::npos) dot += "  " + order + " [style=invis];\n";
  if (!schemes.empty()) {
    // how each child was made, in the colour of its links; the second parent's dashed
    dot +=
        "  legend [shape=plaintext, label=<<table border=\"0\" cellborder=\"0\">"
        "<tr><td align=\"left\"><b>how the child was made</b></td></tr>";
    for (const std::string& scheme : schemes) {
      dot += "<tr><td align=\"left\"><font color=\"" + std::string(SchemeColour(scheme)) +
             "\">&#9473;&#9473; " + MarkupText(scheme) + "</font></td></tr>";
    }
    dot += "<tr><td align=\"left\">- - second parent</td></tr></table>>];\n";
  }
  return dot + edges + "}\n";
}

}  // namespace ravlox
