#pragma once
// Matrix development: a brain grown from a direct list of all 65536 connection entries.

#include <string>

namespace ravlox {

class TextReader;
struct NeuronNet;

// Reads lines forward until one contains animat `animat`'s section header (or the file
// ends), then the neuron count and the connection matrix. Errors name the file and animat.
void DevelopMatrixBrain(NeuronNet& net, TextReader& population, int animat);

// From the first connection entry on: resets neurons 1..n+1, adds the entries whose flag
// is 1, skips the end-of-matrix line, marks the input and output lists, adds the bias
// connections and sets the bias neuron's output. Only n = 256 is accepted.
void ReadConnectionMatrix(NeuronNet& net, TextReader& source, int n);

// The steps after the connection entries for the fixed lists 1..26 and 251..256: marks
// inputs and outputs, adds the bias connections and sets the bias neuron's output.
void FinishStandardBrain(NeuronNet& net);

}  // namespace ravlox
