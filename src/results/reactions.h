// Support reactions of one load case: every plate's element forces from the
// solved displacements, added on top of the negated loads that the restraints
// took off the load vector, and the table of every joint with a restrained
// freedom with the sum of the vertical reactions.
#pragma once

#include "model/slab_model.h"
#include "report/report_writer.h"

namespace slab {

// Adds the element forces of every plate into model.reactionVector.
void accumulateReactions(SlabModel& model);
// The reaction table and the sum line; returns the sum of vertical reactions (kips).
double printReactions(ReportWriter& report, const SlabModel& model);

// True when at least one freedom of the joint is restrained: the joint has a
// row in the reaction table.
bool hasReactionRow(const SlabModel& model, int joint);
// The sum the table's last line prints: RZ of every joint with a row, in
// joint order, whichever of its freedoms is restrained (kips).
double sumOfVerticalReactions(const SlabModel& model);

}  // namespace slab
