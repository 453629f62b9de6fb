/*
 * Builds a brain from a population file that lists every matrix entry as a flag and value pair,
 * followed by the input and output lists. The order matters: neurons are reset, connections added,
 * roles marked, and the bias connected last, because it goes by the roles. FinishStandardBrain
 * does the last two steps for callers with the fixed lists.
 */
#include "brain/matrix_development.h"

#include "brain/neuron_net.h"
#include "brain/section_search.h"
#include "platform/files.h"
#include "platform/text_reader.h"

namespace ravlox {

namespace {

// The first mark wins: a neuron in both lists stays an input.
void MarkRole(NeuronNet& net, int k, char role) {
  if (net[k].Role == 'h') net[k].Role = role;
}

// One neuron number per line until -1.
void ReadNeuronList(NeuronNet& net, TextReader& source, char role, const char* list) {
  for (;;) {
    const int k = source.ReadInt();
    source.SkipLine();
    if (k == -1) return;
    if (k < 1 || k > BiasNeuron) {
      throw FileError(source.Name(), std::string(list) + " list names neuron " + std::to_string(k) +
                                         ", outside 1..257");
    }
    MarkRole(net, k, role);
  }
}

void AddBiasConnections(NeuronNet& net) {
  for (int k = 1; k <= NeuronCount; ++k) {
    // Inputs get no bias connection, so their roles must be set by now.
    if (net[k].Role != 'i') AddConnection(net, k, BiasNeuron, 0, true);
  }
  net[BiasNeuron].Output = 1.0f;
}

}  // namespace

void ReadConnectionMatrix(NeuronNet& net, TextReader& source, int n) {
  if (n != NeuronCount) {
    throw FileError(source.Name(), "neuron count is " + std::to_string(n) + ", not " +
                                       std::to_string(NeuronCount));
  }
  // The extra neuron, 257, is the bias.
  ResetNeurons(net, n + 1);
  for (int t = 1; t <= n; ++t) {
    for (int s = 1; s <= n; ++s) {
      int flag, value;
      source.ReadIntPairLine(flag, value);
      // The outer loop is the target, and any flag other than 1 means no connection.
      if (flag == 1) AddConnection(net, t, s, value, false);
    }
  }
  source.SkipLine();
  ReadNeuronList(net, source, 'i', "input");
  ReadNeuronList(net, source, 'o', "output");
  AddBiasConnections(net);
}

void FinishStandardBrain(NeuronNet& net) {
  for (int k = 1; k <= kSensorNeurons; ++k) MarkRole(net, k, 'i');
  for (int k = kFirstMotorNeuron; k <= NeuronCount; ++k) MarkRole(net, k, 'o');
  AddBiasConnections(net);
}

void DevelopMatrixBrain(NeuronNet& net, TextReader& population, int animat) {
  try {
    SkipToAnimatSection(population, animat);
    const int n = population.ReadInt();
    population.SkipLine();
    ReadConnectionMatrix(net, population, n);
  } catch (const FileError& e) {
    ThrowForAnimat(e, animat);
  }
}

}  // namespace ravlox
