#pragma once
// The comparison of an experiment's conditions at one generation by one measure of the
// table: every pair of conditions (Mann-Whitney U, Welch's t, Vargha-Delaney A12, Holm),
// and with exactly two varied keys the simple effects and the aligned rank transform's
// interaction test.

#include <optional>
#include <string>
#include <vector>

#include "experiment/experiment_table.h"

namespace ravlox {

// The last generation that every run has completed, or nothing when some run has none.
std::optional<int> LastCommonGeneration(const Experiment& experiment,
                                        const std::vector<TableRow>& table);
// Whether some run has completed `generation`.
bool SomeRunHas(const std::vector<TableRow>& table, int generation);

// The header "kind condition_a condition_b", KEY_a for each varied key, KEY_b for each,
// "n_a n_b median_a median_b mean_a mean_b u p_u p_u_method t df p_t a12 a12_magnitude
// p_u_holm f df1 df2 p_f note"; then the rows of kind "pair", "simple" and "interaction".
// Fields that do not apply, or cannot be computed (the note says why), stay empty; numbers
// in their shortest exact text. Tab-separated, CR LF.
std::string CompareText(const Experiment& experiment, const std::vector<TableRow>& table,
                        std::size_t measure, int generation);

}  // namespace ravlox
