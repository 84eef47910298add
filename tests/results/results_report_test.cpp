/*
 * Drives the results step of the program from scripted keyboard answers and compares the complete
 * screen text and report text with what is expected. Displacements are written into an unsolved
 * model as simple multiples of the joint number, so a printed row shows which joint it came from.
 * The report runs in a fixed order: displacements if wanted, moments if wanted, then the
 * reactions. The tests cut the text at the reaction table and check what stands before it. The
 * last test repeats a run with warnings collected and requires the same screen and report.
 */
#include "results/results_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/scripted_console.h"
#include "model/grid_model.h"
#include "report/byte_sink.h"
#include "report/control_strings.h"
#include "report/dialogue.h"
#include "report/report_writer.h"
#include "results/dialogue_questions.h"
#include "results/plate_moments.h"
#include "results/solved_slab.h"
#include "supports/edge_restraints.h"

namespace slab {
namespace {

using testing::gridOnly;
using testing::ScriptedConsole;
using testing::SlabShape;

// A pinned slab whose displacements are recognisable in the report: joint J
// has thetaX = -J/1000, thetaY = J/10000, deflZ = J/100.
SlabModel labelledSlab(int rows, int columns) {
  // No load case is solved here; the displacements are set by hand after the restraints. Joint 12
  // gets -0.012, 0.0012 and 0.12, which prints as -0.01200, 0.00120 and 0.12000, so the three
  // columns cannot be mistaken for one another.
  SlabShape shape;
  shape.rows = rows;
  shape.columns = columns;
  SlabModel model = gridOnly(shape);
  for (int edge = 1; edge <= 4; ++edge) restrainEdge(model, edge);
  restrainCorners(model);
  for (int j = 1; j <= model.jointCount; ++j) {
    model.displacementVector(3 * j - 2) = -j / 1000.0;
    model.displacementVector(3 * j - 1) = j / 10000.0;
    model.displacementVector(3 * j) = j / 100.0;
  }
  return model;
}

// The displacements member holds everything written before the reaction table, so it also contains
// the moment table when that was asked for.
struct ResultsRun {
  std::string screen;
  std::string report;
  std::string displacements;  // the report up to the reaction table
};

// Plays one whole results step, with load case 2 titled SNOW LOAD, which kHeading expects. The
// answers must cover every question up to the one on joint moments, and no more.
ResultsRun runResults(SlabModel& model, const std::vector<std::string>& answers) {
  ScriptedConsole console(answers);
  StringSink sink;
  ReportWriter report(sink);
  Dialogue dialogue(console, &report);
  reportResults(model, dialogue, report, 2, "SNOW LOAD");
  // An answer left over means that a question was skipped or that an earlier one took fewer
  // entries than the test planned.
  EXPECT_EQ(console.remaining(), 0u) << "answers left over";
  ResultsRun run{console.screen, sink.text, ""};
  const std::size_t reactions = run.report.find("                          REACTIONS(JOINT");
  // The search finds the table's title, but the table begins with the line end before it, two
  // characters earlier. With no other output the title is at position 2, and the text before the
  // table is empty.
  EXPECT_NE(reactions, std::string::npos);
  // The reaction table opens with an empty line of its own.
  run.displacements = run.report.substr(0, reactions - 2);
  return run;
}

const std::string kHeading = "<CLS>\n     LOAD CASE #  2 SNOW LOAD\n\n";
const std::string kAskDisplacements = "DO YOU WISH TO PRINT NODAL DISPLACEMENTS (Y/N)\n";
const std::string kAskAllOrSelected = "DO YOU WISH TO PRINT ALL(A) or SELECTED(S) DISP\n";
const std::string kAskSectionCount = "\nNUMBER OF 'SECTIONS' TO PRINT DISPLACEMENTS? \n";
const std::string kAskSection =
    "\nROW or COLUMN? \nthe row or column NUMBER \nSTART & END  (column or row) \n";
const std::string kAskMoments = "      DO YOU WISH TO PRINT JOINT MOMENTS (Y/N)\n";
// The console's empty lines around the reaction step.
const std::string kReactionPause = "\n\n";

// This heading appears once for all displacements or for a whole set of sections, even when no
// section follows.
const std::string kTableHeading = std::string("\r\n             JOINT DISPLACEMENTS ") +
                                  std::string(control::kDofTripleLabel) +
                                  "  inches & radians\r\n\r\n";

// Each section repeats this block below the common table heading, including sections that then
// print no rows.
std::string sectionHeading(const std::string& text) {
  return text + "\r\n\r\n                  Jt.#\r\n";
}

// Lower-case keys must work like capitals. The three altered values try the number format in each
// column: five decimals leave room for eight characters, so -10.00000 and 123.40000, with nine,
// are printed whole behind a percent sign and widen their rows.
TEST(ReportResults, AllDisplacementsWithLowerCaseKeys) {
  SlabModel model = labelledSlab(2, 3);
  model.displacementVector(3 * 3 - 1) = -1e-6;  // rounds to zero, keeps its sign
  model.displacementVector(3 * 4 - 2) = -10;    // too wide for its field
  model.displacementVector(3 * 6) = 123.4;

  const ResultsRun run = runResults(model, {"y", "a", "n"});

  EXPECT_EQ(run.screen, kHeading + kAskDisplacements + "\n" + kAskAllOrSelected + "\n" +
                            kAskMoments + kReactionPause);
  EXPECT_EQ(run.displacements, kTableHeading +
                                   "                     1  -0.00100   0.00010   0.01000\r\n"
                                   "                     2  -0.00200   0.00020   0.02000\r\n"
                                   "                     3  -0.00300  -0.00000   0.03000\r\n"
                                   "                     4  %-10.00000   0.00040   0.04000\r\n"
                                   "                     5  -0.00500   0.00050   0.05000\r\n"
                                   "                     6  -0.00600   0.00060  %123.40000\r\n");
}

// The keys x, q and 7 are refused, one at each key question, and the blank entry after x leaves no
// trace on the screen. The first question is followed by an empty line even after a refused key,
// while the other two simply repeat. A section count of 0 goes straight on to the moment question.
TEST(ReportResults, RefusedKeysRepeatTheirQuestions) {
  SlabModel model = labelledSlab(2, 2);
  // Blank lines between answers are passed over by a key question.
  const ResultsRun run = runResults(model, {"x", "", "Y", "q", "S", "0", "7", "N"});

  EXPECT_EQ(run.screen, kHeading + kAskDisplacements + "\n" + kAskDisplacements + "\n" +
                            kAskAllOrSelected + kAskAllOrSelected + kAskSectionCount + "\n" +
                            kAskMoments + kAskMoments + kReactionPause);
}

// The reactions are not optional: declining both questions leaves a report that starts directly
// with their table and still ends in the sum.
TEST(ReportResults, NoDisplacementsNoMomentsStillReportsTheReactions) {
  SlabModel model = labelledSlab(3, 3);
  const ResultsRun run = runResults(model, {"N", "n"});

  EXPECT_EQ(run.screen, kHeading + kAskDisplacements + "\n" + kAskMoments + kReactionPause);
  EXPECT_EQ(run.displacements, "");
  EXPECT_TRUE(
      run.report.starts_with("\r\n                          REACTIONS(JOINT,RMX,RMY,RZ)\r\n\r\n"));
  EXPECT_NE(run.report.find("SUM OF VERTICAL REACTIONS ="), std::string::npos);
}

// With displacements declined, the text before the reactions must be exactly what printMomentTable
// writes for the same model. The layout of that table has its own test below.
TEST(ReportResults, YesToJointMomentsPutsTheMomentTableBeforeTheReactions) {
  SlabModel model = labelledSlab(2, 2);
  const ResultsRun run = runResults(model, {"N", "Y"});

  StringSink sink;
  ReportWriter report(sink);
  printMomentTable(report, model);
  EXPECT_EQ(run.displacements, sink.text);
}

// Selected sections on a grid of 3 rows by 4 columns of joints.
struct SectionCase {
  const char* name;
  std::vector<std::string> answers;  // after "Y" and "S"
  std::string screen;                // from the section count to the moment question
  std::string report;                // after the table heading
};

// Joints are numbered along the rows, so with four columns the joint is (row - 1) * 4 + column.
// Row 2 starts at joint 5, column 2 holds joints 2, 6 and 10, and joint 12 is row 3, column 4.
const std::string kRow1 = "                     1  -0.00100   0.00010   0.01000\r\n";
const std::string kRow2 = "                     2  -0.00200   0.00020   0.02000\r\n";
const std::string kRow5 = "                     5  -0.00500   0.00050   0.05000\r\n";
const std::string kRow6 = "                     6  -0.00600   0.00060   0.06000\r\n";
const std::string kRow7 = "                     7  -0.00700   0.00070   0.07000\r\n";
const std::string kRow10 = "                    10  -0.01000   0.00100   0.10000\r\n";
const std::string kRow12 = "                    12  -0.01200   0.00120   0.12000\r\n";
// This refusal sends the user back to the orientation, so all three entries of the section must be
// typed again.
const std::string kOutside = "SECTION OUTSIDE THE GRID; ENTER IT AGAIN\n";
// This refusal concerns the form of a single entry, and only that entry is asked for again.
const std::string kRedo = "?Redo from start\n";

// Start and end are put in ascending order before the grid check and the heading: 3, 1 prints as
// from 1 to 3, and 4,1 on a column is refused because 4 exceeds the 3 rows. Only the exact words
// ROW and COLUMN are checked against the grid and print joints. COLUMNS is shown as COLUMN in the
// heading yet gets no rows, so the match is made on more than the six characters shown.
TEST(ReportResults, SelectedSections) {
  // A refused section does not use up the section count and leaves nothing in the report: in the
  // outside-the-grid case the count is 1, six sections are refused and the seventh is printed. In
  // the case of unreadable entries, a pair must be exactly two numbers with a comma between them,
  // so 1, then 1 2, then 1,2,3 are turned down before 2,1 is taken. The numbers in a section
  // heading have three places, which is why 7000 appears as %7000.
  const SectionCase cases[] = {
      {"no sections", {"0"}, kAskSectionCount, ""},
      {"a negative count", {"-3"}, kAskSectionCount, ""},
      {"a row",
       {"1", "ROW", "2", "1,3"},
       kAskSectionCount + kAskSection,
       sectionHeading("                  ROW      no.   2   from   1 to   3") + kRow5 + kRow6 +
           kRow7},
      {"a column typed from its end",
       {"1", "COLUMN", "2", "3, 1"},
       kAskSectionCount + kAskSection,
       sectionHeading("                  COLUMN   no.   2   from   1 to   3") + kRow2 + kRow6 +
           kRow10},
      {"start equal to end",
       {"1", "ROW", "3", "4,4"},
       kAskSectionCount + kAskSection,
       sectionHeading("                  ROW      no.   3   from   4 to   4") + kRow12},
      {"two sections one after the other",
       {"2", "COLUMN", "1", "1,1", "ROW", "1", "2,1"},
       kAskSectionCount + kAskSection + kAskSection,
       sectionHeading("                  COLUMN   no.   1   from   1 to   1") + kRow1 +
           sectionHeading("                  ROW      no.   1   from   1 to   2") + kRow1 + kRow2},
      {"lower case orientation: heading only",
       {"1", "row", "1", "1,2"},
       kAskSectionCount + kAskSection,
       sectionHeading("                  row      no.   1   from   1 to   2")},
      {"long orientation cut to six characters",
       {"1", "COLUMNS", "2", "1,3"},
       kAskSectionCount + kAskSection,
       sectionHeading("                  COLUMN   no.   2   from   1 to   3")},
      {"another orientation is never outside the grid",
       {"1", "DIAGONAL", "99", "-5,7000"},
       kAskSectionCount + kAskSection,
       sectionHeading("                  DIAGON   no.  99   from  -5 to %7000")},
      {"sections outside the grid are asked again",
       {"1",                   // one section
        "ROW",    "4", "1,2",  // only 3 rows
        "ROW",    "0", "1,2",  // rows start at 1
        "ROW",    "1", "0,2",  // columns start at 1
        "ROW",    "1", "2,5",  // only 4 columns
        "COLUMN", "5", "1,2",  // only 4 columns
        "COLUMN", "1", "4,1",  // only 3 rows, exchanged first
        "ROW",    "2", "3,2"},
       kAskSectionCount + kAskSection + kOutside + kAskSection + kOutside + kAskSection + kOutside +
           kAskSection + kOutside + kAskSection + kOutside + kAskSection + kOutside + kAskSection,
       sectionHeading("                  ROW      no.   2   from   2 to   3") + kRow6 + kRow7},
      {"entries that do not read are asked again",
       {"two", "1,2", "1", "ROW", "x", "2", "1", "1 2", "1,2,3", "2,1"},
       "\nNUMBER OF 'SECTIONS' TO PRINT DISPLACEMENTS? \n" + kRedo +
           "NUMBER OF 'SECTIONS' TO PRINT DISPLACEMENTS? \n" + kRedo +
           "NUMBER OF 'SECTIONS' TO PRINT DISPLACEMENTS? \n" +
           "\nROW or COLUMN? \nthe row or column NUMBER \n" + kRedo +
           "the row or column NUMBER \nSTART & END  (column or row) \n" + kRedo +
           "START & END  (column or row) \n" + kRedo + "START & END  (column or row) \n" + kRedo +
           "START & END  (column or row) \n",
       sectionHeading("                  ROW      no.   2   from   1 to   2") + kRow5 + kRow6},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    SlabModel model = labelledSlab(3, 4);
    // Y and S lead to the section questions, and the closing N declines the joint moments, so the
    // text before the reactions holds displacement sections only.
    std::vector<std::string> answers = {"Y", "S"};
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    answers.push_back("N");
    const ResultsRun run = runResults(model, answers);
    EXPECT_EQ(run.screen, kHeading + kAskDisplacements + "\n" + kAskAllOrSelected + c.screen +
                              "\n" + kAskMoments + kReactionPause);
    EXPECT_EQ(run.displacements, kTableHeading + c.report);
  }
}

// ---------------------------------------------------------------------------
// The moment table: the notes and headings, then one row per joint in
// ascending joint number, the rows of joints separated by an empty line and
// none after the top row; each value is the joint's moment of its own plate.

std::vector<std::string> reportLines(const std::string& text) {
  // Splits at each CR LF pair and drops the pair, so an empty line becomes an empty string. A line
  // end, A and another line end give two entries, and start finishes at 5, the length of the text.
  // Text after the last line end would leave start short of the size and fail the check.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "the last line is not ended";
  return lines;
}

// Expected values come from momentsAtJoint, so this test fixes the layout, the order of joints and
// the choice of value, not the moments themselves.
TEST(PrintMomentTable, NotesHeadingsAndOneRowPerJointInRowsOfJoints) {
  const std::vector<std::string> heading = {
      "",
      "             plate MOMENT X is moment perpendicular to X = constant",
      "                       positive moment : tension on bottom",
      "",
      "                         PLATE MOMENTS (foot-kips/foot)",
      "",
      "                  X-AXIS IS HORIZONTAL;Y-AXIS IS VERTICAL",
      "                 MX:bending stresses on section X=constant",
      "                         (vector about Y-axis)",
      "              positive bending moment means tension on bottom",
      "",
      "           JOINT NO.      MOMENT X       MOMENT Y       MOMENT XY",
      "",
  };
  // The 3 x 4 and 4 x 3 grids have the same number of joints, so a mix-up of rows and columns
  // shows in the joint numbers and in the places of the empty lines.
  const int grids[][2] = {{2, 2}, {3, 4}, {4, 3}};
  for (const auto& grid : grids) {
    SCOPED_TRACE(::testing::Message() << grid[0] << " x " << grid[1]);
    SlabModel model = labelledSlab(grid[0], grid[1]);
    // A field whose moments differ from plate to plate and joint to joint.
    for (int j = 1; j <= model.jointCount; ++j) {
      model.displacementVector(3 * j - 2) /= 20;
      model.displacementVector(3 * j - 1) /= 20;
      // The deflections jump about instead of rising evenly: joints 1 to 5 get 0.002, 0.004,
      // 0.001, 0.003 and 0.
      model.displacementVector(3 * j) = ((j * 7) % 5) / 1000.0;
    }
    StringSink sink;
    ReportWriter report(sink);
    printMomentTable(report, model);
    const std::vector<std::string> lines = reportLines(sink.text);

    const int nr = model.horizontalLineCount;
    const int nc = model.verticalLineCount;
    // There are 13 heading lines, one line per joint and one empty line between rows of joints: 13
    // + 12 + 2 = 27 for the 3 x 4 grid. The count has to be asserted first because the loops below
    // index the lines without a further check.
    ASSERT_EQ(lines.size(), heading.size() + nr * nc + (nr - 1));
    for (std::size_t i = 0; i < heading.size(); ++i) EXPECT_EQ(lines[i], heading[i]);
    std::size_t next = heading.size();
    for (int row = 1; row <= nr; ++row) {
      for (int column = 1; column <= nc; ++column) {
        const std::string& line = lines[next++];
        const int joint = jointNumber(model, row, column);
        // Kip-inches per inch and foot-kips per foot are the same number, so the moments are
        // printed without conversion.
        const JointMoments m = momentsAtJoint(model, row, column);
        char expected[100];
        // Joint in columns 14-16, the moments in 27-34, 42-49 and 58-65.
        std::snprintf(expected, sizeof expected, "%16d%18.4f%15.4f%16.4f", joint, m.mx, m.my,
                      m.mxy);
        EXPECT_EQ(line, expected);
      }
      if (row < nr) {
        EXPECT_EQ(lines[next++], "") << "after row " << row;
      }
    }
  }
}

}  // namespace
}  // namespace slab

namespace slab {
namespace {

// The same answers are played twice, first through the plain dialogue and then through
// DialogueQuestions with a warning list. Warnings go to that list alone, so screen and report must
// match to the last character. Of the three sections, Column and RWO each raise a warning and the
// valid ROW raises none.
TEST(ReportResults, SectionOrientationsThatPrintNoRowsAreWarnedOfAndChangeNothing) {
  const std::vector<std::string> answers = {"Y", "S",   "3",   "Column", "1",   "1,2", "RWO",
                                            "1", "1,2", "ROW", "1",      "1,2", "N"};
  SlabModel plain = labelledSlab(2, 2);
  const ResultsRun unwarned = runResults(plain, answers);

  // The second run gets a fresh model, because reportResults may change the one it is given.
  SlabModel model = labelledSlab(2, 2);
  ScriptedConsole console(answers);
  StringSink sink;
  ReportWriter report(sink);
  Dialogue dialogue(console, &report);
  Warnings warnings;
  DialogueQuestions questions(dialogue, &warnings);
  reportResults(model, questions, report, 2, "SNOW LOAD");

  EXPECT_EQ(console.screen, unwarned.screen);
  EXPECT_EQ(sink.text, unwarned.report);
  // Asserted before the entries are read by index. Both messages quote the orientation as typed,
  // but only Column, which differs from COLUMN in case alone, brings a suggestion.
  ASSERT_EQ(warnings.list().size(), 2u);
  EXPECT_EQ(warningLine(warnings.list()[0], "slab"),
            "slab: warning: the section orientation is 'Column', not ROW or COLUMN: its table "
            "will have no rows (did you mean COLUMN?)");
  EXPECT_EQ(warningLine(warnings.list()[1], "slab"),
            "slab: warning: the section orientation is 'RWO', not ROW or COLUMN: its table will "
            "have no rows");
}

}  // namespace
}  // namespace slab
