/*
 * Checks the tab-separated text that CompareText makes from an experiment's runs and a measure of
 * each, and the helpers that find which generations the runs share. MakeExperiment plans the runs
 * in memory, Table attaches one value to each run in plan order, and Rows turns the text back into
 * maps that are queried by column name. The table rows point into the experiment's run list, so
 * the experiment has to outlive them unchanged.
 */
#include "experiment/experiment_compare.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/row_name.h"

namespace ravlox {
namespace {

using testing::PrintTo;  // rows print as their names

// An experiment of the varied lists with `replicates` runs per condition, without files.
Experiment MakeExperiment(const std::vector<VariedSetting>& varied, int replicates) {
  Experiment experiment;
  experiment.folder = "/nowhere/";
  experiment.file.name = "x";
  experiment.file.generations = 1;
  experiment.file.replicates = replicates;
  experiment.file.varied = varied;
  experiment.runs = PlanRuns(experiment.file);
  return experiment;
}

// Generation 0's max_food of each run, by run index from 1.
std::vector<TableRow> Table(const Experiment& experiment, const std::vector<double>& max_food) {
  // Values are matched to runs by position: a list shorter than the plan leaves the last runs
  // without a row, and a longer one would index past the runs.
  std::vector<TableRow> rows;
  for (std::size_t i = 0; i < max_food.size(); ++i) {
    TableRow row;
    row.run = &experiment.runs[i];
    row.measures[0] = max_food[i];
    rows.push_back(row);
  }
  return rows;
}

// The lines of the text, each a map of column to field.
std::vector<std::map<std::string, std::string>> Rows(const std::string& text) {
  // Every line, the last included, has to end in \r\n, because the next start is taken two
  // characters past the end found.
  std::vector<std::vector<std::string>> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    std::vector<std::string> fields;
    std::string line = text.substr(start, end - start);
    for (std::size_t s = 0;;) {
      const std::size_t tab = line.find('\t', s);
      // Without a further tab, substr takes the rest of the line, so an empty last field still
      // counts: "a\t" gives two fields.
      fields.push_back(line.substr(s, tab - s));
      if (tab == std::string::npos) break;
      s = tab + 1;
    }
    lines.push_back(fields);
    start = end + 2;
  }
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), lines[0].size());
    std::map<std::string, std::string> row;
    for (std::size_t k = 0; k < lines[0].size(); ++k) row[lines[0][k]] = lines[i][k];
    rows.push_back(row);
  }
  return rows;
}

// Condition 1 has 1 and 2, condition 2 has 3 and 4. No value of the first reaches one of the
// second, so U and A12 are 0. Of the 6 ways to split four ranks two and two, 2 are this extreme,
// which gives the exact p of 2/6. Holm has a single pair to correct and leaves p as it is.
TEST(CompareTextTest, TheDocumentedColumns) {
  const Experiment e = MakeExperiment({{"WorldType", {"Maze1", "Maze2"}}}, 2);
  const std::string text = CompareText(e, Table(e, {1, 2, 3, 4}), 0, 0);
  EXPECT_EQ(text.substr(0, text.find("\r\n")),
            "kind\tcondition_a\tcondition_b\tWorldType_a\tWorldType_b\tn_a\tn_b\tmedian_a\t"
            "median_b\tmean_a\tmean_b\tu\tp_u\tp_u_method\tt\tdf\tp_t\ta12\ta12_magnitude\t"
            "p_u_holm\tf\tdf1\tdf2\tp_f\tnote");
  const auto rows = Rows(text);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("kind"), "pair");
  EXPECT_EQ(rows[0].at("WorldType_a"), "Maze1");
  EXPECT_EQ(rows[0].at("WorldType_b"), "Maze2");
  EXPECT_EQ(rows[0].at("median_b"), "3.5");
  EXPECT_EQ(rows[0].at("u"), "0");
  EXPECT_EQ(rows[0].at("a12"), "0");
  EXPECT_EQ(rows[0].at("a12_magnitude"), "large");
  EXPECT_EQ(rows[0].at("p_u_method"), "exact");
  EXPECT_EQ(rows[0].at("p_u"), "0.3333333333333333");
  EXPECT_EQ(rows[0].at("p_u_holm"), "0.3333333333333333");
  EXPECT_EQ(rows[0].at("f"), "");
  EXPECT_EQ(rows[0].at("note"), "");
}

struct NoteCase {
  const char* name;
  int replicates;
  std::vector<double> values;  // condition 1's runs, then condition 2's
  std::vector<const char*> empty;
  const char* note;
};

class CompareNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(CompareNoteTest, EmptyFieldsAndANoteNeverANaN) {
  const NoteCase& c = GetParam();
  const Experiment e = MakeExperiment({{"WorldType", {"Maze1", "Maze2"}}}, c.replicates);
  const std::string text = CompareText(e, Table(e, c.values), 0, 0);
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  const auto rows = Rows(text);
  ASSERT_EQ(rows.size(), 1u);
  for (const char* column : c.empty) EXPECT_EQ(rows[0].at(column), "") << column;
  EXPECT_EQ(rows[0].at("note"), c.note);
}

// In EachConstant the groups differ, so only the t test drops out; in AllTheSame every rank is
// tied and the Mann-Whitney p goes too. ARunMissing gives two values for four planned runs, and
// both fall to condition 1.
INSTANTIATE_TEST_SUITE_P(
    Table, CompareNoteTest,
    ::testing::Values(
        NoteCase{
            "SingleRuns", 1, {3, 5}, {"t", "df", "p_t"}, "a condition has a single run: no t test"},
        NoteCase{"AllTheSame",
                 2,
                 {4, 4, 4, 4},
                 {"p_u", "p_u_method", "p_u_holm", "t", "df", "p_t"},
                 "every run has the same value: no Mann-Whitney p; neither condition "
                 "varies: no t test"},
        NoteCase{"EachConstant",
                 2,
                 {1, 1, 2, 2},
                 {"t", "df", "p_t"},
                 "neither condition varies: no t test"},
        NoteCase{"ARunMissing",
                 2,
                 {1, 2},
                 {"median_a", "u", "p_u", "t", "a12", "a12_magnitude"},
                 "condition 2 has no run at this generation"}),
    testing::RowName());

TEST(CompareTextTest, TwoKeysGiveSimpleEffectsAndTheInteraction) {
  const Experiment e = MakeExperiment(
      {{"GeneticAlphabetType", {"Lsys", "Matrix"}}, {"WorldType", {"A", "B", "C"}}}, 2);
  std::vector<double> values;
  values.reserve(12);
  // Gives 0, 7, 3, 10, 6, 2 and so on, so the two runs of each condition differ and the
  // interaction has a residual to be tested against.
  for (int i = 0; i < 12; ++i) values.push_back((i * 7) % 11);
  const auto rows = Rows(CompareText(e, Table(e, values), 0, 0));
  std::map<std::string, int> kinds;
  for (const auto& row : rows) ++kinds[row.at("kind")];
  EXPECT_EQ(kinds["pair"], 15);           // 6 conditions
  EXPECT_EQ(kinds["simple"], 3 + 2 * 3);  // alphabets within 3 worlds, worlds within 2 alphabets
  EXPECT_EQ(kinds["interaction"], 1);
  const auto& interaction = rows.back();
  // The interaction has (2 - 1) * (3 - 1) = 2 degrees of freedom, and 12 runs less 6 conditions
  // leave 6 for the residual.
  EXPECT_EQ(interaction.at("df1"), "2");
  EXPECT_EQ(interaction.at("df2"), "6");
  EXPECT_NE(interaction.at("p_f"), "");
  EXPECT_EQ(interaction.at("condition_a"), "");
  // the first simple row: Lsys against Matrix in world A, conditions 1 and 4
  const auto& simple = rows[15];
  // The pair rows fill indexes 0 to 14. The world varies fastest, so Lsys takes conditions 1 to 3
  // and Matrix 4 to 6.
  EXPECT_EQ(simple.at("condition_a") + " " + simple.at("condition_b"), "1 4");
  EXPECT_EQ(simple.at("WorldType_a") + simple.at("WorldType_b"), "AA");
}

TEST(LastCommonGenerationTest, TheLastThatEveryRunHas) {
  const Experiment e = MakeExperiment({{"WorldType", {"Maze1", "Maze2"}}}, 1);
  std::vector<TableRow> table;
  for (int g : {0, 1, 2}) table.push_back({&e.runs[0], g, {}});
  // Run 2 has no rows yet, so no generation is common to both. Its rows 0 and 1 then make 1 the
  // answer, although run 1 goes on to 2.
  EXPECT_FALSE(LastCommonGeneration(e, table));
  for (int g : {0, 1}) table.push_back({&e.runs[1], g, {}});
  EXPECT_EQ(LastCommonGeneration(e, table), 1);
  EXPECT_TRUE(SomeRunHas(table, 2));
  EXPECT_FALSE(SomeRunHas(table, 3));
}

}  // namespace
}  // namespace ravlox
