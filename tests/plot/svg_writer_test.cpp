// The SVG writer's text handling and a whole picture of a made-up slab: what
// the input data file may hold (code page 437 titles, markup characters)
// must come out as well-formed UTF-8 XML.
#include "plot/svg_writer.h"

#include <gtest/gtest.h>

#include <limits>

#include "plot/external_tools.h"
#include "plot/slab_picture.h"

namespace slab {
namespace {

TEST(DisplayText, CodePage437AndUtf8BothComeOutAsUtf8) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"SLAB 20 X 20 FT", "SLAB 20 X 20 FT"},
      {"\x82t\x82", "\u00e9t\u00e9"},                                // code page 437 e acute
      {"\xB0\xC9\xCD\xBB \xF8", "\u2591\u2554\u2550\u2557 \u00b0"},  // shades, box, degree
      {"caf\xC3\xA9", "caf\u00e9"},                                  // already UTF-8: kept
      {"\xC3(", "\u251c("},                                          // broken UTF-8: code page 437
      {"a\x01"
       "b\tc",
       "a\u263ab c"},  // control bytes shown, tab as blank
      {std::string("x\0y", 3), "x y"},
      {"\x7F", "\u2302"},
      {"\xED\xA0\x80", "\u03c6\u00e1\u00c7"},  // a UTF-8 surrogate is no UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(displayText(c.bytes), c.shown) << c.bytes;
}

TEST(SvgText, EscapesMarkupAndTrimsNumbers) {
  EXPECT_EQ(xmlEscape("a<b & \"c\" 'd'>"), "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;");
  const std::pair<double, const char*> numbers[] = {
      {0, "0"}, {12.5, "12.5"}, {3.14159, "3.14"}, {-0.001, "0"}, {-7.996, "-8"}, {100, "100"}};
  for (const auto& [value, text] : numbers) EXPECT_EQ(svgNumber(value), text) << value;
}

TEST(SvgWriter, NestsAndClosesElements) {
  SvgWriter svg(10, 20);
  svg.open("g", {{"class", "a&b"}});
  svg.element("rect", {{"width", "5"}});
  svg.textElement("text", {}, "1 < 2");
  const std::string out = svg.finish();
  EXPECT_NE(out.find("<g class=\"a&amp;b\">\n<rect width=\"5\"/>\n<text>1 &lt; 2</text>\n"),
            std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 12), "</g>\n</svg>\n");
}

SlabPicture madeUpSlab() {
  SlabPicture picture;
  picture.title1 = "TEST \x82 SLAB <A&B> \"Q\"";
  picture.title2 = "EDGES \xB0 -- ALL";
  picture.inputFileName = "dir/made&up.dat";
  picture.date = "11-14-2023";
  picture.loadCaseNumber = 3;
  picture.loadCaseTitle = "CASE \x01 <3>";
  picture.uniformLoad = 0.1f;
  picture.rowCount = 4;
  picture.columnCount = 5;
  picture.rowSpacing = 6;
  picture.columnSpacing = 5;
  picture.thickness = 7;
  picture.elasticModulus = 3600;
  picture.poissonRatio = 0.2f;
  picture.edgeConditions = {kFixed, kPinned, kFree, 7};
  ConcentratedLoad point;
  point.rowPosition = 2.5f;
  point.columnPosition = 3;
  point.load = 10;
  picture.pointLoads = {point};
  LineLoad line;
  line.orientation = "ROW";
  line.lineNumber = 4;
  line.startLine = 1;
  line.endLine = 5;
  line.load = 0.5f;
  LineLoad lower = line;
  lower.orientation = "row";
  picture.lineLoads = {line, lower};
  const char* names[] = {"Deflection deflZ", "MX", "MY", "MXY"};
  for (int k = 0; k < 4; ++k) {
    PictureField& field = picture.fields[static_cast<std::size_t>(k)];
    field.name = names[k];
    field.unit = k == 0 ? "in" : "ft-kips/ft";
    field.image = k == 0 ? "##.#####" : "###.####";
    field.diverging = k > 0;
    field.values = OneBasedMatrix<double>(4, 5);
    for (int r = 1; r <= 4; ++r) {
      for (int c = 1; c <= 5; ++c)
        field.values(r, c) = k == 3 ? 0.0 : (r - 2.2) * (c - 1.5) * (k + 1);
    }
  }
  return picture;
}

TEST(SlabPictureSvg, MadeUpSlabParsesAsXmlAndShowsItsTexts) {
  const std::string svg = drawSlabPicture(madeUpSlab());
  EXPECT_NE(svg.find("TEST \u00e9 SLAB &lt;A&amp;B&gt; &quot;Q&quot;"), std::string::npos);
  EXPECT_NE(svg.find("Load case 3: CASE \u263a &lt;3&gt;"), std::string::npos);
  EXPECT_NE(svg.find("dir/made&amp;up.dat"), std::string::npos);
  EXPECT_NE(svg.find("11-14-2023"), std::string::npos);
  EXPECT_NE(svg.find("zero at every joint"), std::string::npos) << "the MXY field is all zero";
  EXPECT_NE(svg.find("1 loading nothing, not drawn"), std::string::npos);
  if (!testing::haveProgram("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  const auto folder = testing::scratchFolder("made-up");
  testing::spill(folder / "made-up.svg", svg);
  EXPECT_EQ(testing::xmlProblems(folder / "made-up.svg"), "");
}

// Any four fields make a picture: design moments, say, under a heading of
// their own in place of the load case.
TEST(SlabPictureSvg, AnyFourFieldsUnderTheirOwnHeading) {
  SlabPicture picture = madeUpSlab();
  picture.heading = "Design moments <envelope>";
  const char* names[] = {"Bottom x", "Bottom y", "Top x", "Top y"};
  for (int k = 0; k < 4; ++k) picture.fields[static_cast<std::size_t>(k)].name = names[k];
  const std::string svg = drawSlabPicture(picture);
  EXPECT_NE(svg.find("<title>TEST \u00e9 SLAB &lt;A&amp;B&gt; &quot;Q&quot; - Design moments "
                     "&lt;envelope&gt;</title>"),
            std::string::npos);
  EXPECT_NE(svg.find(">Design moments &lt;envelope&gt;</text>"), std::string::npos);
  EXPECT_EQ(svg.find("Load case 3"), std::string::npos);
  for (const char* name : names) {
    EXPECT_NE(svg.find(std::string("<g class=\"panel\" data-field=\"") + name + "\">"),
              std::string::npos)
        << name;
  }
}

// Fields no sound slab gives (values near the end of the double range, a
// value that is not a number, a slab of extreme proportions) still give a
// well-formed picture.
TEST(SlabPictureSvg, ExtremeFieldsStillGiveWellFormedPictures) {
  SlabPicture picture = madeUpSlab();
  picture.rowSpacing = 1e-6;
  picture.columnSpacing = 1e6;
  picture.fields[0].values(2, 2) = std::numeric_limits<double>::quiet_NaN();
  picture.fields[1].values.fill(1e308);
  picture.fields[1].values(1, 1) = -1e308;
  picture.fields[2].values.fill(1e-320);
  const std::string svg = drawSlabPicture(picture);
  EXPECT_NE(svg.find("values not finite: no map drawn"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  if (!testing::haveProgram("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  const auto folder = testing::scratchFolder("extreme");
  testing::spill(folder / "extreme.svg", svg);
  EXPECT_EQ(testing::xmlProblems(folder / "extreme.svg"), "");
}

// A field that is positive in one corner and negative in the other gets
// both markers, each at the first joint holding its extreme, with the value
// as the print field shows it; values printing as zero get none.
TEST(FindExtremes, LargestAndMostNegativeAsPrinted) {
  PictureField field;
  field.image = "###.####";
  field.values = OneBasedMatrix<double>(2, 3);
  field.values(1, 1) = -1.23456;
  field.values(1, 2) = 0.5;
  field.values(2, 3) = 2.00006;
  field.values(2, 2) = 2.00006;
  FieldExtremes extremes = findExtremes(field);
  ASSERT_TRUE(extremes.largest && extremes.smallest);
  EXPECT_EQ(extremes.largest->joint, 5);  // row 2, column 2: the first of the tie
  EXPECT_EQ(extremes.largest->text, "2.0001");
  EXPECT_EQ(extremes.smallest->joint, 1);
  EXPECT_EQ(extremes.smallest->text, "-1.2346");

  field.values.fill(0);
  field.values(1, 3) = -0.00004;  // prints as -0.0000
  field.values(2, 1) = 0.00004;
  extremes = findExtremes(field);
  EXPECT_FALSE(extremes.largest);
  EXPECT_FALSE(extremes.smallest);
}

}  // namespace
}  // namespace slab
