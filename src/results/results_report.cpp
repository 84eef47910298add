#include "results/results_report.h"

#include <string>

#include "model/grid_model.h"
#include "report/control_strings.h"
#include "results/dialogue_questions.h"
#include "results/plate_moments.h"
#include "results/reactions.h"

namespace slab {

namespace {

bool inside(int value, int count) { return value >= 1 && value <= count; }

void printSection(ReportWriter& report, const SlabModel& model,
                  const DisplacementSection& section) {
  static const UsingImage headingImage("    \\    \\   no. ###   from ### to ###");
  report.tab(15);
  report.image(headingImage, {section.orientation, section.line, section.start, section.end});
  report.endLine();
  report.line();
  report.line("                  Jt.#");

  const int nc = model.verticalLineCount;
  int first;
  int step;
  if (section.orientation == "ROW") {
    first = (section.line - 1) * nc + section.start;
    step = 1;
  } else if (section.orientation == "COLUMN") {
    first = (section.start - 1) * nc + section.line;
    step = nc;
  } else {
    return;
  }
  const int count = section.end - section.start + 1;
  for (int k = 0; k < count; ++k) {
    printDisplacementRow(report, model, first + k * step);
  }
}

void reportDisplacements(SlabModel& model, RunQuestions& questions, ReportWriter& report) {
  report.line();
  report.text("             JOINT DISPLACEMENTS ")
      .text(control::kDofTripleLabel)
      .text("  inches & radians")
      .endLine();
  report.line();

  if (questions.wantsAllDisplacements()) {
    for (int joint = 1; joint <= model.jointCount; ++joint) {
      printDisplacementRow(report, model, joint);
    }
    return;
  }

  const int sectionCount = questions.sectionCount();
  for (int k = 1; k <= sectionCount; ++k) {
    printSection(report, model, questions.section(model));
  }
}

}  // namespace

bool sectionOutsideGrid(const SlabModel& model, const DisplacementSection& section) {
  int lineCount;
  int alongCount;
  if (section.orientation == "ROW") {
    lineCount = model.horizontalLineCount;
    alongCount = model.verticalLineCount;
  } else if (section.orientation == "COLUMN") {
    lineCount = model.verticalLineCount;
    alongCount = model.horizontalLineCount;
  } else {
    return false;
  }
  return !inside(section.line, lineCount) || !inside(section.start, alongCount) ||
         !inside(section.end, alongCount);
}

void printDisplacementRow(ReportWriter& report, const SlabModel& model, int joint) {
  static const UsingImage jointImage("                   ###");
  static const UsingImage valueImage("  ##.#####");
  report.image(jointImage, {joint});
  report.image(valueImage,
               {model.displacementVector(3 * joint - 2), model.displacementVector(3 * joint - 1),
                model.displacementVector(3 * joint)});
  report.endLine();
}

void printMomentTable(ReportWriter& report, const SlabModel& model) {
  static const UsingImage rowImage(
      "             ###          ###.####       ###.####        ###.####");

  report.line();
  report.line("             plate MOMENT X is moment perpendicular to X = constant");
  report.line("                       positive moment : tension on bottom");
  report.line();
  report.line("                         PLATE MOMENTS (foot-kips/foot)");
  report.line();
  report.line("                  X-AXIS IS HORIZONTAL;Y-AXIS IS VERTICAL");
  report.line("                 MX:bending stresses on section X=constant");
  report.line("                         (vector about Y-axis)");
  report.line("              positive bending moment means tension on bottom");
  report.line();
  report.line("           JOINT NO.      MOMENT X       MOMENT Y       MOMENT XY");
  report.line();

  // Moments in kip-inches per inch are foot-kips per foot as they stand.
  // Rows of joints are separated by an empty line; none after the top row.
  const int nr = model.horizontalLineCount;
  const int nc = model.verticalLineCount;
  for (int row = 1; row <= nr; ++row) {
    for (int column = 1; column <= nc; ++column) {
      const JointMoments m = momentsAtJoint(model, row, column);
      report.image(rowImage, {jointNumber(model, row, column), m.mx, m.my, m.mxy});
      report.endLine();
    }
    if (row < nr) report.line();
  }
}

double reportResults(SlabModel& model, RunQuestions& questions, ReportWriter& report,
                     int loadCaseNumber, const std::string& title) {
  // 1. The load case heading (on the screen, in the dialogue).
  questions.startLoadCase(loadCaseNumber, title);

  // 2. Joint displacements, all of them or by sections.
  if (questions.wantsDisplacements()) reportDisplacements(model, questions, report);

  // 3. Plate moments at the joints.
  if (questions.wantsMoments()) printMomentTable(report, model);

  // 4. Support reactions, always.
  questions.beforeReactions();
  accumulateReactions(model);
  return printReactions(report, model);
}

double reportResults(SlabModel& model, Dialogue& dialogue, ReportWriter& report, int loadCaseNumber,
                     const std::string& title) {
  DialogueQuestions questions(dialogue, nullptr);
  return reportResults(model, questions, report, loadCaseNumber, title);
}

}  // namespace slab
