// The analysis stops with a clear message when a value overflows the double
// range instead of carrying Inf or NaN into the report. The stiffness is
// checked plate by plate (every assembled entry is a sum of at most four
// element entries, so element entries below a quarter of the largest double
// keep every sum finite), the loads and the displacements joint by joint.
// Each throws RunError naming what overflowed.
#pragma once

#include "model/slab_model.h"

namespace slab {

void requireFiniteStiffness(const SlabModel& model);
void requireFiniteLoads(const SlabModel& model, int loadCaseNumber);
void requireFiniteDisplacements(const SlabModel& model, int loadCaseNumber);

}  // namespace slab
