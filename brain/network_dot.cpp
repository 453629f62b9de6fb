#include "brain/network_dot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "brain/neuron_net.h"

namespace ravlox {

namespace {

std::string Weight(float weight) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", static_cast<double>(weight));
  return text;
}

const char* FillColour(char role) {
  return role == 'i' ? "palegreen" : role == 'o' ? "lightsalmon" : "lightgrey";
}

std::string EdgeLine(const NeuronNet& net, int target, int slot_index) {
  const Neuron& n = net[target];
  const auto slot = static_cast<std::size_t>(slot_index);
  const char* style;
  switch (n.LinkKinds[slot]) {
    case 'j':
      style = "style=dashed, color=darkgreen";
      break;
    case 'a':
      style = "style=dotted, color=purple";
      break;
    default:
      style = n.Weights[slot] < 0.0f ? "style=solid, color=red" : "style=solid, color=blue";
  }
  return "  n" + std::to_string(n.Sources[slot]) + " -> n" + std::to_string(target) + " [" + style +
         ", tooltip=\"" + n.LinkKinds[slot] + " " + Weight(n.Weights[slot]) + "\"];\n";
}

}  // namespace

int BrainConnectionCount(const NeuronNet& net) {
  int count = 0;
  for (int k = 1; k <= BiasNeuron; ++k) count += net[k].LinkCount;
  return count;
}

std::string BrainPictureDot(const NeuronNet& net, int max_edges) {
  // points between neighbouring places of the hidden block; the side columns spread
  // their neurons over the block's height
  constexpr int kStep = 40, kHiddenColumns = 12;
  std::vector<int> inputs, hidden, outputs;
  for (int k = 1; k <= NeuronCount; ++k) {
    (net[k].Role == 'i' ? inputs : net[k].Role == 'o' ? outputs : hidden).push_back(k);
  }
  inputs.push_back(BiasNeuron);
  const int hidden_rows = (static_cast<int>(hidden.size()) + kHiddenColumns - 1) / kHiddenColumns;
  // at least as tall as the hidden block is wide, so that a brain of few hidden neurons
  // still gives a picture no flatter than 2:1
  const double height = std::max(kHiddenColumns - 1, hidden_rows - 1) * kStep;
  // Graphviz's y grows upwards; place 0 of a column is at the top
  auto place = [&](int x, int index, int count) {
    const double y = count < 2 ? height / 2 : height - index * height / (count - 1);
    return std::to_string(x) + "," + std::to_string(static_cast<int>(y)) + "!";
  };
  std::string text =
      "digraph brain {\n"
      // Graphviz's programs take the places as given whichever of them reads the text
      "  layout=nop2;\n"
      "  graph [splines=false, outputorder=edgesfirst, pad=0.2];\n"
      "  node [shape=circle, fontsize=9, width=0.36, fixedsize=true, style=filled];\n"
      "  edge [arrowsize=0.4, penwidth=0.7];\n";
  auto node = [&](int k, const std::string& pos) {
    const bool bias = k == BiasNeuron;
    text += "  n" + std::to_string(k) + " [label=\"" + (bias ? "bias" : std::to_string(k)) +
            "\", pos=\"" + pos + "\", " +
            (bias ? "shape=box, fillcolor=white"
                  : std::string("fillcolor=") + FillColour(net[k].Role)) +
            "];\n";
  };
  const int count_in = static_cast<int>(inputs.size());
  for (int i = 0; i < count_in; ++i)
    node(inputs[static_cast<std::size_t>(i)], place(0, i, count_in));
  for (std::size_t i = 0; i < hidden.size(); ++i) {
    const int column = static_cast<int>(i) % kHiddenColumns,
              row = static_cast<int>(i) / kHiddenColumns;
    node(hidden[i], place((column + 2) * kStep, row, hidden_rows));
  }
  const int count_out = static_cast<int>(outputs.size());
  const int right = (kHiddenColumns + 3) * kStep;
  for (int i = 0; i < count_out; ++i)
    node(outputs[static_cast<std::size_t>(i)], place(right, i, count_out));
  // two unseen corners beyond the reach of any self-connection's loop fix the picture's
  // extent, so that the places do not move when another choice of connections is drawn
  for (const std::string& corner :
       {std::to_string(-kStep) + "," + std::to_string(-kStep),
        std::to_string(right + kStep) + "," + std::to_string(static_cast<int>(height) + kStep)}) {
    text += "  \"corner " + corner + "\" [pos=\"" + corner +
            "!\", style=invis, label=\"\", width=0.01, height=0.01];\n";
  }

  struct Edge {
    int target, slot;
    float size;
  };
  std::vector<Edge> edges;
  edges.reserve(static_cast<std::size_t>(BrainConnectionCount(net)));
  for (int k = 1; k <= BiasNeuron; ++k) {
    for (int i = 0; i < net[k].LinkCount; ++i)
      edges.push_back({k, i, std::fabs(net[k].Weights[static_cast<std::size_t>(i)])});
  }
  if (max_edges >= 0 && static_cast<std::size_t>(max_edges) < edges.size()) {
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& a, const Edge& b) { return a.size > b.size; });
    edges.resize(static_cast<std::size_t>(max_edges));
  }
  for (const Edge& e : edges) text += EdgeLine(net, e.target, e.slot);
  return text + "}\n";
}

std::string BrainDot(const NeuronNet& net) {
  return BrainPictureDot(net, -1);
}

}  // namespace ravlox
