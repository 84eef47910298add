// One load case from the factors: U^T y = LoadVector, then U x = y, into the
// DisplacementVector. The factors and the load vector are only read.
#pragma once

#include "model/slab_model.h"

namespace slab {

void solveLoadCase(SlabModel& model);

}  // namespace slab
