#pragma once
// A grown brain as Graphviz dot text: inputs (with the bias) in a column left, hidden
// neurons in a block of 12 columns in the middle, outputs in a column right, at fixed
// places (the text asks for Graphviz's "nop2" layout, so `dot -Tsvg` draws them too); juvenile
// connections dashed, adult dotted, hard ones solid, blue when positive and red when negative.

#include <string>

namespace ravlox {

struct NeuronNet;

// How many of the strongest connections a brain's picture draws unless told.
inline constexpr int kBrainPictureEdges = 2000;

// Fixed places for a picture without a layout pass (Graphviz "nop2"): a column of
// inputs, the hidden neurons in a block, a column of outputs. Only the `max_edges`
// strongest connections by weight size are drawn (all when negative or larger).
std::string BrainPictureDot(const NeuronNet& net, int max_edges);

// The same places with every connection drawn.
std::string BrainDot(const NeuronNet& net);

// How many connections the net has, the bias connections included.
int BrainConnectionCount(const NeuronNet& net);

}  // namespace ravlox
