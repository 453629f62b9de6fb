#pragma once
// A grown brain as Graphviz dot text: inputs (with the bias) left, hidden neurons in the
// middle, outputs right; juvenile connections dashed, adult dotted, hard ones solid, blue
// when positive and red when negative.

#include <string>

namespace ravlox {

struct NeuronNet;

// Ranks for dot's own layout, every connection drawn.
std::string BrainDot(const NeuronNet& net);

// Fixed places for a picture without a layout pass (Graphviz "nop2"): a column of
// inputs, the hidden neurons in a block, a column of outputs. Only the `max_edges`
// strongest connections by weight size are drawn (all when negative or larger).
std::string BrainPictureDot(const NeuronNet& net, int max_edges);

// How many connections the net has, the bias connections included.
int BrainConnectionCount(const NeuronNet& net);

}  // namespace ravlox
