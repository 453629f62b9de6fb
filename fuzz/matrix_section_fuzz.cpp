// A Matrix population file read from its start and animat 1's brain grown from it.

#include <cstdint>

#include "brain/matrix_development.h"
#include "brain/neuron_net.h"
#include "fuzz/fuzz_support.h"
#include "platform/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace ravlox;
  static auto net = AllocateNeuronNet();
  const std::string name = "fuzz.npf";
  TextReader population(fuzz::AsText(data, size), name);
  fuzz::ExpectSoundAnswer(name, [&] {
    DevelopMatrixBrain(*net, population, 1);
    for (int k = 1; k <= BiasNeuron; ++k) {
      const Neuron& n = (*net)[k];
      if (n.LinkCount < 0 || n.LinkCount > kMaxLinks) __builtin_trap();
    }
  });
  return 0;
}
