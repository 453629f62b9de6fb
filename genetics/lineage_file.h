#pragma once
// The lineage file "NAME.lineage.tsv" beside the statistics file: one row per child that
// breeding makes, naming its parents of the generation before with their scores. As crash
// safe as the statistics file: rows are appended and flushed before the rotation, and a
// breeding whose rotation never finished has its rows dropped by the next Start.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brain/animat_record.h"
#include "genetics/breed_child.h"
#include "genetics/population_values.h"

namespace ravlox {

constexpr const char* kLineageHeader =
    "generation\tchild\tscheme\tparent1\tparent2\tparent1_food\tparent1_bumps\tparent2_food\t"
    "parent2_bumps";

// PopulationFolder / PopulationName + ".lineage.tsv"
std::string LineageFile(const PopulationValuesRecord& population);

// "copy", "copy+mutation", "cross" or "cross+mutation"
const char* LineageScheme(const ChildPlan& plan);

// Appends the rows of children 1..240 of `child_generation` (the plans' parents are
// animats of the generation before, scored in `animats`), flushed to disk; a missing or
// empty file gets the header first.
void AppendLineageRows(const std::string& path, int child_generation,
                       const std::array<ChildPlan, kAnimats + 1>& plans,
                       const AnimatRecordTable& animats);

// Before a run at `generation` breeds: drops a last line that a kill cut short and the rows
// of every later generation. Replaces the file atomically, and only when it must change.
void RepairLineageFile(const std::string& path, int generation);

struct LineageRow {
  int generation = 0;  // the child's
  int child = 0;
  std::string scheme;
  int parent1 = 0;
  int parent2 = 0;  // 0 for a copy
  long long parent1_food = 0, parent1_bumps = 0, parent2_food = 0, parent2_bumps = 0;
};

// One line of the file without its line end, or nothing when it is not a row (the header).
std::optional<LineageRow> ParseLineageRow(std::string_view line);

// Every row of the file; raises FileError naming the file and line of a row it cannot read
// or whose generation is not one that breeding made: 1..`newest_generation` (the population
// file's PopulationGeneration).
std::vector<LineageRow> ReadLineageFile(const std::string& path, int newest_generation);

}  // namespace ravlox
