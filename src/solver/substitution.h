// One load case from the factors: U^T y = LoadVector, then U x = y, into the
// DisplacementVector. The factors and the load vector are only read. Both
// vectors keep the program's numbering; a band up the columns
// (model.equationOrder) is solved in its own order and the result put back.
#pragma once

#include "model/slab_model.h"

namespace slab {

void solveLoadCase(SlabModel& model);

// The straightforward transcription of both passes, one product at a time,
// kept as the reference the fast kernel must match bit for bit. `band` holds
// the factors, `loads` and `displacements` are 1..equationCount.
void substituteReference(const OneBasedMatrix<double>& band, const OneBased<float>& loads,
                         OneBased<double>& displacements, int equationCount, int bandWidth);

}  // namespace slab
