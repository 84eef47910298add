#include "model/echo.h"

#include <string_view>

#include "report/control_strings.h"

namespace slab {

namespace {

// A title centred on a 75-column line, the control bytes after the TAB so
// they never move the centre.
void centredTitle(ReportWriter& report, const std::string& title, std::string_view before) {
  report.tab(centringColumn(title.size())).text(before).text(title).endLine();
}

void dataLine(ReportWriter& report, std::string_view label, int value) {
  report.tab(18).text(label).number(value).endLine();
}

void dataLine(ReportWriter& report, std::string_view label, float value) {
  report.tab(18).text(label).number(value).endLine();
}

}  // namespace

void echoStructure(ReportWriter& report, const SlabModel& model, const std::string& date) {
  static const UsingImage lengthX("              LENGTH OF STRUCTURE IN X-DIRECTION = ###.# FT.");
  static const UsingImage lengthY("              LENGTH OF STRUCTURE IN Y-DIRECTION = ###.# FT.");

  report.line();
  report.line(control::kBoldOn);
  centredTitle(report, model.title1, "");
  report.line(control::kBoldOff);
  centredTitle(report, model.title2, control::kUnderlineOn);
  report.line(control::kUnderlineOff);

  // Room for the signatures of the engineer and the checker; the two DATE:
  // words stand one above the other in column 59.
  report.tab(10).text("input data file: ").text(model.inputFileName);
  report.tab(47).text("DONE BY:    DATE: ").text(date).endLine();
  report.tab(41).text("INPUT CHK. BY:    DATE: ").endLine();

  report.line();
  report.tab(20).text("******** ORTHOGONAL SLAB & GRID ********").endLine();
  report.line();
  report.line("              STRUCTURE IS A RECTANGLE DEFINED BY GRID LINES");
  report.line("              (ROW 1,COLUMN 1 is in lower left hand corner)");
  report.line("              (JOINT 1 is in lower left hand corner)");
  report.line("              (joint & plate nos. run across,then up 1 row & across)");
  report.line();

  dataLine(report, "     NUMBER OF HORIZONTAL GRID LINES = ", model.horizontalLineCount);
  dataLine(report, "           vertical grid spacing(ft) = ", model.verticalSpacing);
  dataLine(report, "     NUMBER OF VERTICAL GRID LINES   = ", model.verticalLineCount);
  dataLine(report, "         horizontal grid spacing(ft) = ", model.horizontalSpacing);
  dataLine(report, "     PLATE THICKNESS(INCHES)         = ", model.thickness);
  dataLine(report, "     PLATE MOD. ELASTICITY (ksi)     = ", model.elasticModulus);
  dataLine(report, "     PLATE POISSON'S RATIO           = ", model.poissonRatio);
  dataLine(report, "     NUMBER OF JOINTS                = ", model.jointCount);
  dataLine(report, "     NUMBER OF PLATE ELEMENTS        = ", model.plateCount);
  dataLine(report, "     NUMBER OF LOAD CASES            = ", model.loadCaseCount);

  // Plates times spacing, in feet: the spacings are still as read.
  const float lengthInX = static_cast<float>(model.plateColumnCount) * model.horizontalSpacing;
  const float lengthInY = static_cast<float>(model.plateRowCount) * model.verticalSpacing;
  report.line();
  report.image(lengthX, {lengthInX}).endLine();
  report.image(lengthY, {lengthInY}).endLine();
  report.line();
}

void echoEdgeHeading(ReportWriter& report) {
  report.line();
  report.line("                               EDGE SUPPORT CONDITIONS");
}

void echoRestraintTable(ReportWriter& report, const SlabModel& model) {
  static const UsingImage row("                     ###       ###        ###        ###");
  report.line();
  report.tab(24).text("RESTRAINT TABLE (0=free  1=fixed)").endLine();
  report.line();
  report.line("                     joint     thetaX     thetaY     deflZ");
  report.line();
  for (int joint = 1; joint <= model.jointCount; ++joint) {
    const auto& r = model.restraintTable;
    report.image(row, {joint, r(joint, 1), r(joint, 2), r(joint, 3)}).endLine();
  }
  report.line();
}

void echoPlateTable(ReportWriter& report, const SlabModel& model) {
  static const UsingImage row("          ###         ###          ###          ###          ###");
  report.line();
  report.line("        PLATE NO.   JOINT NUMBERS (COUNTERCLOCKWISE-FROM UPPER RIGHT)");
  report.line();
  for (int plate = 1; plate <= model.plateCount; ++plate) {
    const auto& p = model.plateTable;
    report.image(row, {plate, p(plate, 1), p(plate, 2), p(plate, 3), p(plate, 4)}).endLine();
  }
  report.line();
}

void echoLoadCaseHeading(ReportWriter& report, int loadCaseNumber, const std::string& title) {
  report.line();
  report.tab(10).text(std::string(60, '*')).endLine();
  report.line();
  report.text("                             LOAD CASE ").number(loadCaseNumber).endLine();
  report.line();
  centredTitle(report, title, control::kUnderlineOn);
  report.line(control::kUnderlineOff);
}

void echoUniformLoad(ReportWriter& report, float uniformLoad) {
  static const UsingImage uniform("UNIFORM LOAD = ##.## ");
  report.tab(14).image(uniform, {uniformLoad}).text(" KIPS/SQ. FT.").endLine();
  report.line();
}

void echoConcentratedHeading(ReportWriter& report) {
  report.line("                         CONCENTRATED LOADS");
  report.line();
  report.line("          ROW POSITION    COLUMN POSITION       VERTICAL LOAD(KIPS)");
  report.line();
}

void echoConcentratedLoad(ReportWriter& report, const ConcentratedLoad& load) {
  static const UsingImage row("            ####.##           ####.##               ####.##");
  report.image(row, {load.rowPosition, load.columnPosition, load.load}).endLine();
}

void echoLineLoadHeading(ReportWriter& report) {
  report.line("                         **  LINE LOADING  **");
  report.line();
  report.line("          ORIENTATION      NO.      START       END   LOAD (KIPS/FT)");
  report.line();
}

void echoLineLoad(ReportWriter& report, const LineLoad& load) {
  static const UsingImage row("             \\    \\       ###       ###        ###        ##.##");
  report.image(row, {load.orientation, load.lineNumber, load.startLine, load.endLine, load.load})
      .endLine();
}

}  // namespace slab
