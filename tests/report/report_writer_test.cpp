// The print channel: line ends, the current column, TAB, centring, and whole
// report rows reproduced byte for byte from a reviewed report.
#include "report/report_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "report/byte_sink.h"
#include "report/control_strings.h"

namespace slab {
namespace {

class ReportWriterTest : public ::testing::Test {
 protected:
  StringSink sink;
  ReportWriter report{sink};
};

TEST_F(ReportWriterTest, LinesEndWithCarriageReturnLineFeedAndResetTheColumn) {
  report.text("AB").number(12).number(-0.5f).number(1e7);
  EXPECT_EQ(report.column(), 1 + 2 + 4 + 4 + 7);
  report.endLine().line().line("C");
  EXPECT_EQ(sink.text, "AB 12 -.5  1E+07 \r\n\r\nC\r\n");
  EXPECT_EQ(report.column(), 1);

  StringSink screenSink;
  ReportWriter screen(screenSink, "\n");
  screen.line("X").text("Y").endLine();
  EXPECT_EQ(screenSink.text, "X\nY\n");
}

TEST_F(ReportWriterTest, TabMovesRightOrStartsANewLine) {
  struct Case {
    const char* before;
    int column;
    const char* text;
  };
  const Case cases[] = {
      {"", 14, "             |"},  // 13 blanks from column 1
      {"ABC", 4, "ABC|"},          // already there: nothing
      {"ABC", 6, "ABC  |"},
      {"ABCDEF", 3, "ABCDEF\r\n  |"},  // left of the column: new line, n - 1 blanks
      {"", 0, "|"},                    // below 1 counts as 1
      {"", -2, "|"},
      {"AB", 0, "AB\r\n|"},
      {"\x1b-1", 5, "\x1b-1 |"},  // control bytes take columns too
  };
  for (const Case& c : cases) {
    StringSink out;
    ReportWriter writer(out);
    writer.text(c.before).tab(c.column).text("|");
    EXPECT_EQ(out.text, c.text) << "TAB(" << c.column << ") after \"" << c.before << "\"";
  }
}

TEST(CentringColumn, HalvesOfSeventyFiveMinusTheLengthGoToTheEvenNeighbour) {
  struct Case {
    std::size_t length;
    int column;
  };
  const Case cases[] = {{42, 16}, {40, 18}, {41, 17}, {0, 38},  {1, 37},  {73, 1},
                        {74, 0},  {75, 0},  {76, 0},  {77, -1}, {80, -2}, {81, -3}};
  for (const Case& c : cases) EXPECT_EQ(centringColumn(c.length), c.column) << c.length;
}

TEST_F(ReportWriterTest, CentredUnderlinedTitle) {
  const std::string title = "UNIFORM LOAD 0.1 KSF";  // 20 characters: column 28
  report.tab(centringColumn(title.size())).text(control::kUnderlineOn).text(title).endLine();
  report.line(control::kUnderlineOff);
  EXPECT_EQ(sink.text,
            "                           \x1b-1UNIFORM LOAD 0.1 KSF\r\n"
            "\x1b-0\r\n");
}

// Rows as a reviewed run of a 5 x 5 pinned slab printed them.
TEST_F(ReportWriterTest, ReportRowsByteForByte) {
  const UsingImage jointImage("                   ###");
  const UsingImage displacementImage("  ##.#####");
  report.image(jointImage, {8}).image(displacementImage, {-0.000633, -2.1e-12, 0.049389});
  report.endLine();
  report.image(jointImage, {13}).image(displacementImage, {-1e-9f, -4e-10, 0.0688}).endLine();

  const UsingImage momentImage("             ###          ###.####       ###.####        ###.####");
  report.image(momentImage, {7, 1.04781, 1.04779, -0.486749}).endLine();
  report.image(momentImage, {1, -1.2e-8, 0.0, -1.34741}).endLine();

  const UsingImage reactionJoint("                      ###");
  const UsingImage reactionImage("  #####.##");
  report.image(reactionJoint, {1}).image(reactionImage, {3.37 / 12, -3.37 / 12, 1.2616}).endLine();
  report.image(reactionJoint, {3}).image(reactionImage, {-1e-7, 0.0, -4.2994}).endLine();
  report.image(UsingImage("                   SUM OF VERTICAL REACTIONS = #####.## KIPS"),
               {-40.000004});
  report.endLine();

  report.tab(14).image(UsingImage("UNIFORM LOAD = ##.## "), {0.1f}).text(" KIPS/SQ. FT.").endLine();

  EXPECT_EQ(sink.text,
            "                     8  -0.00063  -0.00000   0.04939\r\n"
            "                    13  -0.00000  -0.00000   0.06880\r\n"
            "               7            1.0478         1.0478         -0.4867\r\n"
            "               1           -0.0000         0.0000         -1.3474\r\n"
            "                        1      0.28     -0.28      1.26\r\n"
            "                        3     -0.00      0.00     -4.30\r\n"
            "                   SUM OF VERTICAL REACTIONS =   -40.00 KIPS\r\n"
            "             UNIFORM LOAD =  0.10  KIPS/SQ. FT.\r\n");
}

TEST_F(ReportWriterTest, ColumnCountsEveryByteOfAnImage) {
  report.image(UsingImage("  ##.#####"), {1.0, 2.0, 3.0});
  EXPECT_EQ(report.column(), 31);
  report.text(control::kDofTripleLabel);
  EXPECT_EQ(report.column(), 31 + static_cast<int>(control::kDofTripleLabel.size()));
}

}  // namespace
}  // namespace slab
