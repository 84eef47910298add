// The choices a run makes once its files are open: whether to print the
// plate table, then for each load case which displacements to print and
// whether to print the joint moments. The console dialogue asks them
// (DialogueQuestions, the screens and keys of the interactive run); the
// command line answers them from its options without a word on the console.
// Both drive the same results step, so the reports cannot differ.
#pragma once

#include <string>

#include "model/slab_model.h"

namespace slab {

// One section of the displacement table: joint row `line` from column
// `start` to `end` ("ROW"), or joint column `line` from row `start` to
// `end` ("COLUMN"). Any other orientation prints its heading and no rows.
struct DisplacementSection {
  std::string orientation;
  int line = 0;
  int start = 0;
  int end = 0;
};

// A "ROW" or "COLUMN" section whose line, start or end lies off the grid.
// Any other orientation lists no joints and so cannot leave the grid.
bool sectionOutsideGrid(const SlabModel& model, const DisplacementSection& section);

class RunQuestions {
 public:
  virtual ~RunQuestions() = default;

  // Once, after the restraint table.
  virtual bool wantsPlateTable() = 0;

  // Per load case, in this order.
  virtual void startLoadCase(int loadCaseNumber, const std::string& title) = 0;
  virtual bool wantsDisplacements() = 0;
  // Asked only after wantsDisplacements(); false: selected sections.
  virtual bool wantsAllDisplacements() = 0;
  virtual int sectionCount() = 0;
  // The next of those sections: on the grid, start <= end.
  virtual DisplacementSection section(const SlabModel& model) = 0;
  virtual bool wantsMoments() = 0;
  // Before the reaction table, which is always printed.
  virtual void beforeReactions() = 0;
};

}  // namespace slab
