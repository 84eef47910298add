// The run's choices asked on the console, as the interactive program has
// always asked them: the plate-table key, the load case heading, the
// displacement keys and section entries (a section off the grid is asked
// again), the joint-moment key. A section orientation other than exactly
// ROW or COLUMN is accepted as typed and warned of, since its table will
// have no rows. The warnings that a load case's records gave while it was
// read come before its heading clears the screen; where that wipes them
// from a terminal, they are shown again under the heading.
#pragma once

#include "model/warnings.h"
#include "report/dialogue.h"
#include "results/results_questions.h"

namespace slab {

class DialogueQuestions : public RunQuestions {
 public:
  // `warnings` may be null (nothing is warned of then).
  DialogueQuestions(Dialogue& dialogue, Warnings* warnings)
      : dialogue_(dialogue), warnings_(warnings) {}

  bool wantsPlateTable() override;
  void startLoadCase(int loadCaseNumber, const std::string& title) override;
  bool wantsDisplacements() override;
  bool wantsAllDisplacements() override;
  int sectionCount() override;
  DisplacementSection section(const SlabModel& model) override;
  bool wantsMoments() override;
  void beforeReactions() override;

 private:
  Dialogue& dialogue_;
  Warnings* warnings_;
  std::size_t seenWarnings_ = 0;  // the warnings the user has had on screen
};

}  // namespace slab
