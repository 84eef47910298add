// The command-line summary of what design adds to a run: per combination
// the same block as per load case (largest deflection, extreme MX and MY,
// applied load against the sum of reactions), and for the envelope the
// governing reinforcement design moments with their joints and the case or
// combination that gives each.
#pragma once

#include <string>

#include "design/run_results.h"
#include "results/load_case_summary.h"

namespace slab {

// The block of one combination ("Combination ULS = 1.2*1+1.6*2").
LoadCaseSummary summariseCombination(const SlabDescription& slab, const Combination& combination,
                                     const CaseResults& results);

// "Envelope of case1, case2, ULS: ..." and the largest bottom and the most
// negative top moment in x and y over the whole slab. Empty without joints.
std::string envelopeSummaryText(const Envelope& envelope);

}  // namespace slab
