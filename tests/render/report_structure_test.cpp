// What the renderings take from the report's lines: titles, heading, load
// case sections with their titles and tables, and whether the report is
// complete or where it stops.
#include "render/report_structure.h"

#include <gtest/gtest.h>

#include "render/render_tools.h"

namespace slab::render {
namespace {

using slab::testing::kRepository;
using slab::testing::readFile;

ReportStructure structureOf(const std::string& bytes) { return findStructure(decodeReport(bytes)); }

std::vector<std::string> labels(const std::vector<ReportPart>& parts) {
  std::vector<std::string> names;
  for (const ReportPart& part : parts) names.push_back(part.label);
  return names;
}

TEST(ReportStructure, HeadingTitlesAndLoadCasesOfACompleteReport) {
  const std::string bytes = readFile(kRepository / "tests/app/golden/office-bay.rpt");
  const DecodedReport report = decodeReport(bytes);
  const ReportStructure structure = findStructure(report);
  EXPECT_EQ(structure.title1, "OFFICE BAY 30 X 20 FT - MIXED EDGES");
  EXPECT_EQ(structure.title2, "BOTTOM FIXED, LEFT PINNED, TOP PINNED, RIGHT FREE");
  EXPECT_EQ(structure.inputFileName, "examples/office-bay.dat");
  EXPECT_EQ(structure.date, "11-14-2023");
  EXPECT_EQ(structure.loadCaseCount, 2);
  EXPECT_EQ(labels(structure.structureParts),
            (std::vector<std::string>{"Slab and grid", "Edge supports", "Restraints", "Plates"}));
  ASSERT_EQ(structure.loadCases.size(), 2u);
  const LoadCaseSection& first = structure.loadCases[0];
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.title, "DEAD + LIVE, PARTITION LINE, EQUIPMENT");
  EXPECT_EQ(trimmedText(report.lines[first.firstLine]), std::string(60, '*'));
  EXPECT_EQ(trimmedText(report.lines[first.headingLine]), "LOAD CASE  1");
  EXPECT_EQ(labels(first.parts),
            (std::vector<std::string>{"Loads", "Displacements", "Moments", "Reactions"}));
  EXPECT_EQ(trimmedText(report.lines[first.parts[2].line]),
            "plate MOMENT X is moment perpendicular to X = constant");
  EXPECT_EQ(first.endLine, structure.loadCases[1].firstLine);
  EXPECT_EQ(structure.structureEnd, first.firstLine);
  EXPECT_EQ(structure.loadCases[1].title, "EQUIPMENT ONLY");
  EXPECT_EQ(labels(structure.loadCases[1].parts), (std::vector<std::string>{"Loads", "Reactions"}));
  EXPECT_EQ(structure.loadCases[1].endLine, report.lines.size());
  EXPECT_TRUE(structure.complete());
  EXPECT_EQ(closingNote(structure), "End of report.");
  EXPECT_EQ(structure.sectionOf(first.headingLine), &first);
  EXPECT_EQ(structure.sectionOf(first.firstLine - 1), nullptr);
  EXPECT_EQ(sectionLabel(structure, 0, 3), "Structure data");
  EXPECT_EQ(sectionLabel(structure, 3, first.headingLine), "Structure data, load case 1");
  EXPECT_EQ(sectionLabel(structure, first.headingLine, first.headingLine + 5),
            "Load case 1: DEAD + LIVE, PARTITION LINE, EQUIPMENT");
  EXPECT_EQ(sectionLabel(structure, first.headingLine, report.lines.size() - 1),
            "Load cases 1\u20132");
}

TEST(ReportStructure, OddTitlesAndCountsStillFindEveryLoadCase) {
  const ReportStructure structure =
      structureOf(readFile(kRepository / "tests/app/golden/oddities.rpt"));
  EXPECT_EQ(structure.title2,
            "SECOND TITLE OF SEVENTY-FIVE CHARACTERS: IT MUST START IN THE FIRST COLUMN.");
  ASSERT_EQ(structure.loadCases.size(), 3u);
  EXPECT_EQ(structure.loadCases[0].title, "NEGATIVE COUNTS: HEADINGS, NO ROWS");
  EXPECT_EQ(structure.loadCases[1].title, "NO LOADS AT ALL");
  EXPECT_EQ(structure.loadCases[2].title, "LOWER CASE, REVERSED AND EMPTY LINE LOADS");
  EXPECT_TRUE(structure.complete());

  // A load case titled like a heading is a title, not another load case.
  const std::string bytes =
      "\r\n\x1b"
      "E\r\n   T1\r\n\x1b"
      "F\r\n   NUMBER OF LOAD CASES            =  1 \r\n"
      "         *************\r\n\r\n      LOAD CASE  1 \r\n\r\n    \x1b-1LOAD CASE  2\r\n"
      "\x1b-0\r\n    SUM OF VERTICAL REACTIONS =  0 KIPS\r\n";
  const ReportStructure tricky = structureOf(bytes);
  ASSERT_EQ(tricky.loadCases.size(), 1u);
  EXPECT_EQ(tricky.loadCases[0].title, "LOAD CASE  2");
  EXPECT_EQ(tricky.loadCases[0].firstLine, 5u);
  EXPECT_TRUE(tricky.complete());
}

TEST(ReportStructure, WhereAReportStops) {
  const std::string full = readFile(kRepository / "tests/app/golden/office-bay.rpt");
  const auto cutAt = [&](const std::string& text) { return full.substr(0, full.find(text)); };
  const std::pair<std::string, std::string> cases[] = {
      {readFile(kRepository / "tests/app/reference/free3.rpt"),
       "End of report: the structure is unstable, so no load case was solved."},
      {cutAt("NUMBER OF VERTICAL GRID"), "The report ends early, in the structure data."},
      {cutAt("PLATE NO."), "The report ends early, before load case 1 of 2."},
      {cutAt("                             LOAD CASE  2"),
       "The report ends early, after load case 1 of 2."},
      {cutAt("EQUIPMENT ONLY"), "The report ends early, in load case 2 of 2."},
      {cutAt("    1     -0.07"), "The report ends early, in load case 2 of 2."},
  };
  for (const auto& [bytes, note] : cases) {
    const ReportStructure structure = structureOf(bytes);
    EXPECT_FALSE(structure.complete()) << note;
    EXPECT_EQ(closingNote(structure), note);
  }
  EXPECT_TRUE(structureOf(readFile(kRepository / "tests/app/reference/free3.rpt")).unstableLine);
}

}  // namespace
}  // namespace slab::render
