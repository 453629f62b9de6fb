#pragma once
// Crossover of two Matrix genotypes in segments of whole entries.

#include <string>

#include "genetics/matrix_parent.h"
#include "genetics/text_buffer.h"
#include "platform/progress_window.h"
#include "platform/random.h"
#include "platform/text_reader.h"

namespace ravlox {

// The entries per segment for a segment count: 65536 / num_cross rounded to the nearest,
// at least 1. A negative count is taken as 0, which means a coin per entry (returns 0).
int CrossoverSegmentLength(int num_cross);

// Writes into `child` the cross of two open parents in `num_cross` segments, entry by entry from
// the parent a segment's coin chose, normalised, with a fresh three-blank trailer. Segments of
// CrossoverSegmentLength entries are written until 65536 entries are written; the last,
// the num_cross-th or the one that reaches 65536, is cut or extended to end there.
// Pending events are processed on `window` after every segment when one is given.
void CrossoverMatrixGenotypes(TextReader& parent1, TextReader& parent2, int num_cross,
                              TextBuffer& child, ProgressWindow* window, Random& random);

// The same cross of the entries of two parents read before, into child[0..65535], with the
// same draws.
void CrossMatrixEntries(const MatrixParent& parent1, const MatrixParent& parent2, int num_cross,
                        MatrixEntry child[], Random& random);

}  // namespace ravlox
