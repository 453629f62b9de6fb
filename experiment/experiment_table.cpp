/*
 * Turns the scores files of an experiment's runs into rows of measures per generation, and those
 * rows into tab-separated text. ReadExperimentTable joins the rows that ReadRunTable gives for
 * each run; ReadRunTable groups a run's scores by generation, checks that every animat is there
 * once, and passes the food and bumps to MeasureGeneration. The rows point at the runs inside the
 * Experiment, so it must outlive them and its runs must not move.
 */
#include "experiment/experiment_table.h"

#include <algorithm>

#include "app/scores_file.h"
#include "brain/animat_record.h"
#include "experiment/number_text.h"
#include "experiment/sample_measures.h"
#include "platform/files.h"

namespace ravlox {

int MeasureIndex(const std::string& name) {
  for (std::size_t i = 0; i < kMeasures; ++i) {
    if (name == kMeasureNames[i]) return static_cast<int>(i);
  }
  return -1;
}

GenerationMeasures MeasureGeneration(std::vector<double> food, std::vector<double> bumps) {
  std::sort(food.begin(), food.end());
  std::sort(bumps.begin(), bumps.end());
  // After the sort the last element is the maximum, so neither vector may be empty. The order of
  // the values here must match kMeasureNames.
  return {food.back(),          Mean(food),  Median(food), Quantile(food, 0.25),
          Quantile(food, 0.75), Mean(bumps), bumps.back()};
}

std::vector<TableRow> ReadRunTable(const Experiment& experiment, const ExperimentRun& run) {
  // A run bred past the target is cut at it: with 120 generations completed and a target of 100,
  // rows 0 to 99 are made.
  const int until =
      std::min(CompletedGenerations(experiment.PopulationFile(run)), experiment.file.generations);
  std::vector<TableRow> rows;
  if (until <= 0) return rows;
  const std::string path = experiment.ScoresFile(run);
  if (!FileExists(path)) {
    throw FileError(path, "is missing, though the run has completed " + std::to_string(until) +
                              " generations (a run made before scores were kept has none)");
  }
  // per generation, the food and bumps by animat
  std::vector<std::vector<double>> food(static_cast<std::size_t>(until)),
      bumps(static_cast<std::size_t>(until));
  // One slot more than kAnimats lets an animat number up to kAnimats serve as the index.
  std::vector<std::vector<bool>> seen(static_cast<std::size_t>(until),
                                      std::vector<bool>(kAnimats + 1, false));
  for (const AnimatScore& s : ReadScoresFile(path)) {
    if (s.generation >= until) continue;  // evaluated, not yet bred
    const auto g = static_cast<std::size_t>(s.generation);
    // Without this check a doubled row could stand in for a missing one, and the count of rows
    // below would still come to kAnimats.
    if (seen[g][static_cast<std::size_t>(s.animat)]) {
      throw FileError(path, "has animat " + std::to_string(s.animat) + " of generation " +
                                std::to_string(s.generation) + " twice");
    }
    seen[g][static_cast<std::size_t>(s.animat)] = true;
    food[g].push_back(static_cast<double>(s.food));
    bumps[g].push_back(static_cast<double>(s.bumps));
  }
  for (int g = 0; g < until; ++g) {
    const auto i = static_cast<std::size_t>(g);
    if (food[i].size() != kAnimats) {
      throw FileError(path, "has " + std::to_string(food[i].size()) + " of the " +
                                std::to_string(kAnimats) + " animats' rows of generation " +
                                std::to_string(g) + ", which the run has completed");
    }
    rows.push_back({&run, g, MeasureGeneration(std::move(food[i]), std::move(bumps[i]))});
  }
  return rows;
}

std::vector<TableRow> ReadExperimentTable(const Experiment& experiment) {
  std::vector<TableRow> rows;
  for (const ExperimentRun& run : experiment.runs) {
    std::vector<TableRow> of_run = ReadRunTable(experiment, run);
    rows.insert(rows.end(), of_run.begin(), of_run.end());
  }
  return rows;
}

std::string TableText(const Experiment& experiment, const std::vector<TableRow>& rows) {
  std::string text = "run\tfolder\tcondition\treplicate\tseed";
  for (const VariedSetting& v : experiment.file.varied) text += "\t" + v.key;
  text += "\tgeneration";
  for (const char* name : kMeasureNames) text += std::string("\t") + name;
  text += "\r\n";
  for (const TableRow& row : rows) {
    const ExperimentRun& run = *row.run;
    text += std::to_string(run.index) + "\t" + run.name + "\t" + std::to_string(run.condition) +
            "\t" + std::to_string(run.replicate) + "\t" + std::to_string(run.seed);
    // These line up with the header only while run.values holds one value per varied setting, in
    // the order of file.varied.
    for (const std::string& value : run.values) text += "\t" + value;
    text += "\t" + std::to_string(row.generation);
    for (double m : row.measures) text += "\t" + ShortestText(m);
    text += "\r\n";
  }
  return text;
}

}  // namespace ravlox
