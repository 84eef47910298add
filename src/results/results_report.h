// The results of one load case: the console heading, the displacement
// question and table (all joints or selected sections), the joint-moment
// question and table, and the reactions, in that order.
#pragma once

#include <string>

#include "model/slab_model.h"
#include "report/dialogue.h"
#include "report/report_writer.h"

namespace slab {

void reportResults(SlabModel& model, Dialogue& dialogue, ReportWriter& report,
                   int loadCaseNumber, const std::string& title);

// Pieces of the step, for tests and for the picture companion.
void printDisplacementRow(ReportWriter& report, const SlabModel& model, int joint);
void printMomentTable(ReportWriter& report, const SlabModel& model);

}  // namespace slab
