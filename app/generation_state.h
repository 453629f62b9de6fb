#pragma once
// GenerationState: what the phases of a generation change, passed beside the PhaseInputs that
// they only read: the world, the animats' places and scores, and the network the drawn lives
// grow into.

#include "brain/animat_record.h"
#include "brain/neuron_net.h"
#include "world/world_grid.h"

namespace ravlox {

struct GenerationState {
  WorldGridRecord& Grid;
  AnimatRecordTable& Records;
  NeuronNet& Net;
};

}  // namespace ravlox
