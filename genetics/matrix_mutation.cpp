/*
 * Copies a matrix genotype entry by entry from reader to buffer, giving each flag and each value
 * its own chance to change. The rates are worked out once from the generation and apply to all
 * entries. A gene that passes its rate draw can still keep its value, because further draws then
 * decide what it becomes.
 */
#include "genetics/matrix_mutation.h"

#include "genetics/genotype_files.h"
#include "genetics/genotype_format.h"
#include "genetics/random_genes.h"
#include "platform/files.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "settings/world_options.h"

namespace ravlox {

void MutateMatrixEntry(const WorldOptionsRecord& options, const RunParametersRecord& parameters,
                       int& flag, int& value, const MutationRates& rates, Random& random) {
  if (DrawPerTenThousand(random) <= rates.P1) {
    // The bias pulls flags towards 1: at 30, a 0 is switched on with Chance(30) and a 1 switched
    // off with Chance(70).
    const int bias = options.rcp_bias;
    if (flag == 0) {
      if (random.Chance(bias)) flag = 1;
    } else if (random.Chance(100 - bias)) {
      flag = 0;
    }
  }
  if (DrawPerTenThousand(random) <= rates.P2) {
    const int switch_percent = parameters.WeightSwitchPercent;
    if (value == 0 || value == 100) {
      if (random.Chance(switch_percent)) {
        value = HardWeight(random);
      } else {
        // Reached when no new HardWeight was chosen. With switch_percent 20, a 100 drops to 0 for
        // s in 1..80 and a 0 rises to 100 for s in 1..20; otherwise the value stays.
        const int s = random.Below(100) + 1;
        if (value == 100 && s <= 100 - switch_percent)
          value = 0;
        else if (value == 0 && s <= switch_percent)
          value = 100;
      }
    } else if (random.Chance(100 - options.rhcp_bias)) {
      value = random.Chance(options.racp_bias) ? 100 : 0;
    } else {
      value = HardWeight(random);
    }
  }
}

void MutateMatrixGenotype(const PhaseInputs& in, std::string_view child_text,
                          const std::string& name, TextBuffer& out, ProgressWindow* window,
                          Random& random) {
  const MutationRates rates = MutationRatesFor(in.Options, in.Generation);
  TextReader child(child_text, name);
  // The leading number is carried over from the child, while anything after it on that line is
  // dropped.
  out.WriteInt(child.ReadInt());
  out.EndLine();
  child.SkipLine();
  for (int entry = 0; entry < kConnectionEntries; ++entry) {
    int flag, value;
    child.ReadIntPairLine(flag, value);
    MutateMatrixEntry(in.Options, in.Parameters, flag, value, rates, random);
    WriteConnectionEntry(out, flag, value);
    if (window) window->ProcessPendingEvents();
  }
  WriteGenotypeTrailer(out, kBredEndOfMatrixLine);
}

}  // namespace ravlox
