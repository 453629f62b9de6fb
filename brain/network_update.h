#pragma once
// The brain step: senses in, neurons recomputed in place, motor decision, Oja learning.

#include <array>

namespace ravlox {

struct NeuronNet;

constexpr int kSenseValues = 26;

struct BrainDecision {
  int MoveCode = 0;  // 0..7 a move, 8 rest
  int TurnCode = 0;  // 0..3
};

// One life step (step counts from 1): propagate, read the motors, learn (juvenile learning
// up to step `juvenile_period`, adult learning after it), decide.
BrainDecision BrainStep(NeuronNet& net, const float senses[kSenseValues], int step,
                        int juvenile_period);

// The most brains BrainSteps steps together.
constexpr int kMaxBrainGroup = 4;
// BrainStep for `count` (1..kMaxBrainGroup) separate brains at once: their sums are formed
// side by side, neuron by neuron, each in its own order, so every result is the one that
// BrainStep gives alone; the independent sums keep the adder busy.
void BrainSteps(NeuronNet* const nets[], const float* const senses[], const int steps[],
                BrainDecision decisions[], int count, int juvenile_period);

// Senses into neurons 1..26, then the outputs of UpdateNeuron for the computed neurons
// (27..256, or those on the motors' paths: NeuronNet::KeepMotorPathsOnly) in increasing
// order (two neurons at a time, bit for bit the same).
void PropagateNetwork(NeuronNet& net, const float senses[kSenseValues]);
// Output of neuron k becomes the tanh of its weighted input sum.
void UpdateNeuron(NeuronNet& net, int k);
// Element k-1 is motor bit k: 1 when the output of neuron 250 + k is above 0.
std::array<int, 6> ReadMotorOutputs(const NeuronNet& net);
// Move and turn codes from the six motor bits.
BrainDecision MotorDecision(const std::array<int, 6>& bits);

// Oja's rule on 'j' and 'a' connections at the juvenile rate for this step.
void ApplyJuvenileLearning(NeuronNet& net, int step);
// Oja's rule on 'a' connections at the adult rate.
void ApplyAdultLearning(NeuronNet& net);
// 0.0075 e^(-step/100), held at 0.0015 from below.
double JuvenileLearningRate(int step);
constexpr double kAdultLearningRate = 0.0015;

// (e^(2s) - 1) / (e^(2s) + 1), clamped to exactly +-1 from |s| = 20 on, where the formula
// gives those values anyway; a large input saturates instead of giving NaN.
double NeuronTanh(double s);

}  // namespace ravlox
