// Zero displacement at every restrained freedom: the equation is decoupled
// (zero row and column, unit diagonal) so it solves to exactly 0.0, and a
// load put directly on it is kept, negated, as the start of its reaction.
#pragma once

#include "model/slab_model.h"

namespace slab {

void applyStiffnessRestraints(SlabModel& model);
void applyLoadRestraints(SlabModel& model);

}  // namespace slab
