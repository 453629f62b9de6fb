// An Lsys population file read from its start and animat 1's brain grown from it, once with
// the streams in memory and once with the four work files written: both give one brain.

#include <cstdint>

#include "brain/lsys_development.h"
#include "brain/neuron_net.h"
#include "fuzz/fuzz_support.h"
#include "platform/text_reader.h"

namespace ravlox {
namespace {

bool SameBrain(const NeuronNet& a, const NeuronNet& b) {
  for (int k = 1; k <= BiasNeuron; ++k) {
    const Neuron &x = a[k], &y = b[k];
    if (x.Role != y.Role || x.LinkCount != y.LinkCount || x.Output != y.Output) return false;
    for (int i = 0; i < x.LinkCount; ++i) {
      const auto s = static_cast<std::size_t>(i);
      if (x.Sources[s] != y.Sources[s] || x.LinkKinds[s] != y.LinkKinds[s] ||
          x.Weights[s] != y.Weights[s])
        return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace ravlox

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ravlox;
  static auto in_memory = AllocateNeuronNet();
  static auto with_files = AllocateNeuronNet();
  const std::string name = "fuzz.npf";
  bool first_failed = true, second_failed = true;
  {
    TextReader population(fuzz::AsText(data, size), name);
    fuzz::ExpectSoundAnswer(name, [&] {
      DevelopLsysBrain(*in_memory, population, 1, fuzz::ScratchFolder(), LsysWorkFiles::kSkip);
      first_failed = false;
    });
  }
  {
    TextReader population(fuzz::AsText(data, size), name);
    fuzz::ExpectSoundAnswer(name, [&] {
      DevelopLsysBrain(*with_files, population, 1, fuzz::ScratchFolder(), LsysWorkFiles::kWrite);
      second_failed = false;
    });
  }
  if (first_failed != second_failed) __builtin_trap();
  if (!first_failed && !SameBrain(*in_memory, *with_files)) __builtin_trap();
  return 0;
}
