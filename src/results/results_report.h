// The results of one load case: the load case heading, the displacement
// choice and table (all joints or selected sections), the joint-moment
// choice and table, and the reactions, in that order. The choices come from
// the dialogue or the command line (results_questions.h).
#pragma once

#include <string>

#include "model/slab_model.h"
#include "report/dialogue.h"
#include "report/report_writer.h"
#include "results/results_questions.h"

namespace slab {

// Returns the sum of the vertical reactions (kips), as the report prints it.
double reportResults(SlabModel& model, RunQuestions& questions, ReportWriter& report,
                     int loadCaseNumber, const std::string& title);
// The same, asked on the console with no warnings list.
double reportResults(SlabModel& model, Dialogue& dialogue, ReportWriter& report, int loadCaseNumber,
                     const std::string& title);

// Pieces of the step, for tests and for the picture companion.
void printDisplacementRow(ReportWriter& report, const SlabModel& model, int joint);
void printMomentTable(ReportWriter& report, const SlabModel& model);

}  // namespace slab
