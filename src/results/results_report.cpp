#include "results/results_report.h"

#include <string>
#include <tuple>
#include <utility>

#include "model/grid_model.h"
#include "report/control_strings.h"
#include "results/plate_moments.h"
#include "results/reactions.h"

namespace slab {

namespace {

// One section of the displacement table as the user asked for it: a row or a
// column of joints, its number, and the first and last joint along it.
struct Section {
  std::string orientation;
  int line = 0;
  int start = 0;
  int end = 0;
};

bool inside(int value, int count) { return value >= 1 && value <= count; }

// A "ROW" runs along joint row `line` from column `start` to `end`, a
// "COLUMN" up joint column `line` from row `start` to `end`. Any other
// orientation lists no joints and so cannot leave the grid.
bool outsideGrid(const SlabModel& model, const Section& section) {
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

// Asks for one section until it stays on the grid; the first and last joint
// come back in ascending order.
Section askSection(Dialogue& dialogue, const SlabModel& model) {
  for (;;) {
    dialogue.screen().line();
    Section section;
    section.orientation = dialogue.askText("ROW or COLUMN", true);
    section.line = dialogue.askInteger("the row or column NUMBER ", false);
    std::tie(section.start, section.end) =
        dialogue.askTwoIntegers("START & END  (column or row) ", false);
    if (section.start >= section.end) std::swap(section.start, section.end);
    if (!outsideGrid(model, section)) return section;
    dialogue.screen().line("SECTION OUTSIDE THE GRID; ENTER IT AGAIN");
  }
}

void printSection(ReportWriter& report, const SlabModel& model, const Section& section) {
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

void reportDisplacements(SlabModel& model, Dialogue& dialogue, ReportWriter& report) {
  report.line();
  report.text("             JOINT DISPLACEMENTS ")
      .text(control::kDofTripleLabel)
      .text("  inches & radians")
      .endLine();
  report.line();

  dialogue.screen().line();
  const char which =
      dialogue.askKey("DO YOU WISH TO PRINT ALL(A) or SELECTED(S) DISP", "AS", false);
  if (which == 'A') {
    for (int joint = 1; joint <= model.jointCount; ++joint) {
      printDisplacementRow(report, model, joint);
    }
    return;
  }

  dialogue.screen().line();
  const int sectionCount = dialogue.askInteger("NUMBER OF 'SECTIONS' TO PRINT DISPLACEMENTS", true);
  for (int k = 1; k <= sectionCount; ++k) {
    const Section section = askSection(dialogue, model);
    printSection(report, model, section);
  }
}

}  // namespace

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

void reportResults(SlabModel& model, Dialogue& dialogue, ReportWriter& report, int loadCaseNumber,
                   const std::string& title) {
  ReportWriter& screen = dialogue.screen();

  // 1. The load case heading on the screen.
  dialogue.clearScreen();
  screen.line();
  screen.text("     LOAD CASE # ").number(loadCaseNumber).text(title).endLine();
  screen.line();

  // 2. Joint displacements, all of them or by sections.
  const char displacements =
      dialogue.askKey("DO YOU WISH TO PRINT NODAL DISPLACEMENTS (Y/N)", "YN", true);
  if (displacements == 'Y') reportDisplacements(model, dialogue, report);

  // 3. Plate moments at the joints.
  screen.line();
  const char moments =
      dialogue.askKey("      DO YOU WISH TO PRINT JOINT MOMENTS (Y/N)", "YN", false);
  if (moments == 'Y') printMomentTable(report, model);

  // 4. Support reactions, always.
  screen.line();
  accumulateReactions(model);
  screen.line();
  printReactions(report, model);
}

}  // namespace slab
