#pragma once
// The line of descent of an animat and its family tree, from the population's lineage file.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "genetics/lineage_file.h"

namespace ravlox {

struct Ancestor {
  int generation = 0;
  int animat = 0;
  std::optional<std::pair<long long, long long>> scores;  // food, bumps, when known
};

// The rows of a lineage file by generation and animat, in memory bounded by the rows
// (a file's generations may be far apart).
class LineageIndex {
 public:
  // Rows as ReadLineageFile gives them, of generations 1 and above.
  explicit LineageIndex(const std::vector<LineageRow>& rows);
  // The row that made animat `child` of `generation`, or null.
  const LineageRow* Row(int generation, int child) const;
  // The newest generation with rows; -1 for none.
  int LastGeneration() const { return last_; }
  // Food and bumps of animat n of generation g, known when it was a parent.
  std::optional<std::pair<long long, long long>> Scores(int g, int n) const;
  // Adds scores from elsewhere (the last evaluated generation's).
  void AddScores(int g, int n, long long food, long long bumps);

 private:
  using Key = std::pair<int, int>;  // generation, animat
  int first_ = 0, last_ = -1;
  std::map<Key, std::size_t> rows_;  // the index into storage_
  std::map<Key, std::pair<long long, long long>> scores_;
  std::vector<LineageRow> storage_;
};

// The lineage file of the population file at `path`, named after its PopulationName.
std::string LineageFileOf(const std::string& population_file);
// Its PopulationGeneration (1 where the key is missing, as Open reads it): the newest
// generation its lineage file can have rows of.
int NewestLineageGeneration(const std::string& population_file);
// Animat n of generation g, then its first parent, and so on while rows are known.
std::vector<Ancestor> LineOfDescent(const LineageIndex& index, int g, int n);
// A Graphviz digraph of the animat's ancestors through both parents over `depth`
// generations: one row of nodes per generation, edges from parent to child (the second
// parent dashed) in the colour of how the child was made (the row's scheme), with a legend
// of the schemes drawn.
std::string FamilyTreeDot(const LineageIndex& index, int g, int n, int depth);

}  // namespace ravlox
