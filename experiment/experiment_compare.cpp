/*
 * Compares an experiment's conditions on one measure at one generation and returns the result as a
 * tab-separated table. CompareText groups the values by condition and builds a row for each pair;
 * with exactly two varied settings it adds their simple effects and an interaction row. A row maps
 * column names to text, so each kind fills only its own columns and RowsText leaves the others
 * empty. The pairs and the simple effects are corrected by Holm as two separate families.
 */
#include "experiment/experiment_compare.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <variant>

#include "experiment/aligned_rank_anova.h"
#include "experiment/holm.h"
#include "experiment/number_text.h"
#include "experiment/rank_tests.h"
#include "experiment/sample_measures.h"
#include "experiment/welch_test.h"

namespace ravlox {

namespace {

// These names must match the keys used for Row::fields: RowsText looks fields up by column name,
// so one stored under a name without a column never appears in the output.
constexpr const char* kStatisticColumns[] = {
    "n_a",      "n_b",        "median_a", "median_b", "mean_a", "mean_b", "u",
    "p_u",      "p_u_method", "t",        "df",       "p_t",    "a12",    "a12_magnitude",
    "p_u_holm", "f",          "df1",      "df2",      "p_f",    "note"};

// One row of the output, its fields by column name.
struct Row {
  std::map<std::string, std::string> fields;
  // Kept as a number beside its text, and empty where the row has no Mann-Whitney p.
  std::optional<double> p_u;  // for Holm
};

std::string Text(std::optional<double> value) {
  return value ? ShortestText(*value) : std::string();
}

// Several notes on one row are joined with "; ".
void AddNote(Row& row, const std::string& note) {
  std::string& field = row.fields["note"];
  field += (field.empty() ? "" : "; ") + note;
}

// The two conditions' samples compared; `a` and `b` are condition numbers.
Row ComparePair(const char* kind, const Experiment& experiment,
                const std::map<int, std::vector<double>>& samples, int a, int b) {
  Row row;
  row.fields["kind"] = kind;
  row.fields["condition_a"] = std::to_string(a);
  row.fields["condition_b"] = std::to_string(b);
  // Takes the settings of the condition's first run as those of the whole condition. Each
  // condition needs a run in experiment.runs, because va[k] and vb[k] are read unchecked.
  const auto values_of = [&experiment](int condition) {
    for (const ExperimentRun& run : experiment.runs) {
      if (run.condition == condition) return run.values;
    }
    return std::vector<std::string>();
  };
  const std::vector<std::string> va = values_of(a), vb = values_of(b);
  for (std::size_t k = 0; k < experiment.file.varied.size(); ++k) {
    row.fields[experiment.file.varied[k].key + "_a"] = va[k];
    row.fields[experiment.file.varied[k].key + "_b"] = vb[k];
  }
  const auto find = [&samples](int condition) {
    const auto it = samples.find(condition);
    return it == samples.end() ? std::vector<double>() : it->second;
  };
  // Copies, because they are sorted below while samples is shared with the other comparisons.
  std::vector<double> xa = find(a), xb = find(b);
  row.fields["n_a"] = std::to_string(xa.size());
  row.fields["n_b"] = std::to_string(xb.size());
  // The row is kept with its conditions, settings and sizes but without a p, so the output still
  // shows the pair. If both samples are empty, the note names only condition a.
  if (xa.empty() || xb.empty()) {
    AddNote(row,
            "condition " + std::to_string(xa.empty() ? a : b) + " has no run at this generation");
    return row;
  }
  std::sort(xa.begin(), xa.end());
  std::sort(xb.begin(), xb.end());
  row.fields["median_a"] = ShortestText(Median(xa));
  row.fields["median_b"] = ShortestText(Median(xb));
  row.fields["mean_a"] = ShortestText(Mean(xa));
  row.fields["mean_b"] = ShortestText(Mean(xb));
  const MannWhitneyResult u = MannWhitney(xa, xb);
  row.fields["u"] = ShortestText(u.u);
  if (u.p) {
    row.p_u = u.p;
    row.fields["p_u"] = ShortestText(*u.p);
    row.fields["p_u_method"] = u.exact ? "exact" : "normal";
  } else {
    AddNote(row, "every run has the same value: no Mann-Whitney p");
  }
  // The sample sizes are looked at first when there is no t test, so the last branch is left for
  // samples of two or more runs that do not vary.
  if (const auto t = WelchTest(xa, xb)) {
    row.fields["t"] = ShortestText(t->t);
    row.fields["df"] = ShortestText(t->df);
    row.fields["p_t"] = ShortestText(t->p);
  } else if (xa.size() < 2 || xb.size() < 2) {
    AddNote(row, "a condition has a single run: no t test");
  } else {
    AddNote(row, "neither condition varies: no t test");
  }
  const double a12 = VarghaDelaneyA12(xa, xb);
  row.fields["a12"] = ShortestText(a12);
  row.fields["a12_magnitude"] = A12Magnitude(a12);
  return row;
}

// The rows passed in one call form one family, so a family has to be complete before it is
// adjusted. Rows without a p go in as empty values to keep adjusted[i] in step with rows[i].
void AdjustByHolm(std::vector<Row>& rows) {
  std::vector<std::optional<double>> p;
  p.reserve(rows.size());
  for (const Row& row : rows) p.push_back(row.p_u);
  const std::vector<std::optional<double>> adjusted = HolmAdjust(p);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].fields["p_u_holm"] = Text(adjusted[i]);
}

}  // namespace

std::optional<int> LastCommonGeneration(const Experiment& experiment,
                                        const std::vector<TableRow>& table) {
  // Keyed by address: the table's rows must point into this very experiment's runs, not into a
  // copy, or the lookup below finds nothing.
  std::map<const ExperimentRun*, int> last;
  for (const TableRow& row : table) last[row.run] = std::max(last[row.run], row.generation);
  std::optional<int> common;
  for (const ExperimentRun& run : experiment.runs) {
    const auto it = last.find(&run);
    // One run without any row means that no generation is common to all. Otherwise the smallest of
    // the last generations counts: 50, 40 and 45 give 40.
    if (it == last.end()) return std::nullopt;
    common = common ? std::min(*common, it->second) : it->second;
  }
  return common;
}

bool SomeRunHas(const std::vector<TableRow>& table, int generation) {
  return std::any_of(table.begin(), table.end(),
                     [generation](const TableRow& row) { return row.generation == generation; });
}

namespace {

// The simple effects of each key at every value of the other, in the order of the
// condition numbers, where the last key changes fastest.
std::vector<Row> SimpleEffects(const Experiment& experiment,
                               const std::map<int, std::vector<double>>& samples, int l0, int l1) {
  // For 2 x 3 values this makes 3 comparisons of the first key, one at each value of the second,
  // and 2 * 3 = 6 of the second key: 9 rows in one Holm family.
  std::vector<Row> simple;
  // Condition numbers start at 1: with l1 = 3, i = 1 and j = 2 give 1 * 3 + 2 + 1 = 6.
  // InteractionRow reverses this formula, so the two must change together.
  const auto condition = [l1](int i, int j) { return i * l1 + j + 1; };
  for (int j = 0; j < l1; ++j) {
    for (int i = 0; i < l0; ++i) {
      for (int k = i + 1; k < l0; ++k)
        simple.push_back(
            ComparePair("simple", experiment, samples, condition(i, j), condition(k, j)));
    }
  }
  for (int i = 0; i < l0; ++i) {
    for (int j = 0; j < l1; ++j) {
      for (int k = j + 1; k < l1; ++k)
        simple.push_back(
            ComparePair("simple", experiment, samples, condition(i, j), condition(i, k)));
    }
  }
  AdjustByHolm(simple);
  return simple;
}

// The aligned rank test of the two keys' interaction.
Row InteractionRow(const std::map<int, std::vector<double>>& samples, int l0, int l1) {
  std::vector<FactorialObservation> observations;
  for (const auto& [c, values] : samples) {
    // Condition 6 with l1 = 3 goes back to the levels 5 / 3 = 1 and 5 % 3 = 2.
    for (double y : values) observations.push_back({(c - 1) / l1, (c - 1) % l1, y});
  }
  Row row;
  row.fields["kind"] = "interaction";
  // Has to come before the test, whose F would be divided by a df1 of 0 for a key with a single
  // value.
  if (l0 < 2 || l1 < 2) {
    AddNote(row, "a key has a single value: no interaction test");
    return row;
  }
  const auto test = AlignedRankInteraction(observations, l0, l1);
  if (const auto* t = std::get_if<InteractionTest>(&test)) {
    row.fields["f"] = ShortestText(t->f);
    row.fields["df1"] = std::to_string(t->df1);
    row.fields["df2"] = std::to_string(t->df2);
    row.fields["p_f"] = ShortestText(t->p);
  } else {
    AddNote(row, std::get<std::string>(test) + ": no interaction test");
  }
  return row;
}

// The header and the rows, tab-separated, a field a row lacks left empty.
std::string RowsText(const std::vector<VariedSetting>& varied,
                     std::initializer_list<const std::vector<Row>*> groups) {
  // The header depends only on the varied settings, not on which groups have rows. The "_a" and
  // "_b" names must be formed just as ComparePair forms them.
  std::vector<std::string> columns = {"kind", "condition_a", "condition_b"};
  for (const VariedSetting& v : varied) columns.push_back(v.key + "_a");
  for (const VariedSetting& v : varied) columns.push_back(v.key + "_b");
  for (const char* c : kStatisticColumns) columns.push_back(c);
  std::string text;
  for (std::size_t i = 0; i < columns.size(); ++i) text += (i ? "\t" : "") + columns[i];
  text += "\r\n";
  for (const std::vector<Row>* rows : groups) {
    for (const Row& row : *rows) {
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto it = row.fields.find(columns[i]);
        // The tab goes ahead of each field but the first, so an empty field still holds its place
        // and no line gets an extra tab at its end.
        text += (i ? "\t" : "") + (it == row.fields.end() ? std::string() : it->second);
      }
      text += "\r\n";
    }
  }
  return text;
}

}  // namespace

std::string CompareText(const Experiment& experiment, const std::vector<TableRow>& table,
                        std::size_t measure, int generation) {
  std::map<int, std::vector<double>> samples;  // by condition, in run order
  // A condition without a row at this generation gets no entry, which ComparePair treats as an
  // empty sample. The index `measure` must be valid for each row's measures, as it is not checked.
  for (const TableRow& row : table) {
    if (row.generation == generation) samples[row.run->condition].push_back(row.measures[measure]);
  }
  const int conditions = static_cast<int>(experiment.file.Conditions());
  std::vector<Row> pairs;
  // Each pair appears once, with the lower number as a: four conditions give 1-2, 1-3, 1-4, 2-3,
  // 2-4 and 3-4. Conditions without data are paired as well and get a note.
  for (int a = 1; a <= conditions; ++a) {
    for (int b = a + 1; b <= conditions; ++b)
      pairs.push_back(ComparePair("pair", experiment, samples, a, b));
  }
  AdjustByHolm(pairs);

  std::vector<Row> simple, interaction;
  const std::vector<VariedSetting>& varied = experiment.file.varied;
  // With any other number of varied settings both groups stay empty, and the output holds the
  // pairs alone.
  if (varied.size() == 2) {
    const int l0 = static_cast<int>(varied[0].values.size()),
              l1 = static_cast<int>(varied[1].values.size());
    simple = SimpleEffects(experiment, samples, l0, l1);
    interaction.push_back(InteractionRow(samples, l0, l1));
  }
  return RowsText(varied, {&pairs, &simple, &interaction});
}

}  // namespace ravlox
