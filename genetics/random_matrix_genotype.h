#pragma once
// Random Matrix genotypes: every entry random, or by the rules of a layered connectivity type.

#include <string_view>

#include "platform/random.h"
#include "platform/text_writer.h"
#include "settings/world_options.h"

namespace ravlox {

// The four switches a connectivity name sets, and the settings the rules look at.
struct ConnectivitySwitches {
  bool Layered = false;
  bool TwoLayers = false;
  bool Sparse = false;
  bool ToOutput = false;
  bool LayerLateralConnections = false;
  bool FeedbackLinks = true;
  bool MotorLinksFromHidden = false;
};

// The switches of a connectivity name (none for a name outside the lists) with the
// layer settings taken from WorldOptions and the fixed run parameters.
ConnectivitySwitches ConnectivityFromName(const WorldOptionsRecord& options,
                                          const RunParametersRecord& parameters,
                                          std::string_view name);

// What the first matching rule makes of entry (j, k): a fixed or random flag, then a
// value of 0 or a random value.
enum class FlagRule { kZero, kOne, kRandom };
struct EntryRule {
  FlagRule flag;
  bool random_value;
};
EntryRule LayeredEntryRule(const ConnectivitySwitches& switches, int j, int k);

// "256", the 65536 entries and the two-blank trailer.
void WriteAllRandomMatrixGenotype(const WorldOptionsRecord& options, TextWriter& out,
                                  Random& random);
void WriteLayeredMatrixGenotype(const WorldOptionsRecord& options, TextWriter& out,
                                const ConnectivitySwitches& switches, Random& random);

}  // namespace ravlox
