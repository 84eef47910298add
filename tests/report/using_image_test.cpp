// Print images: field parsing, rounding into fields, overflow, string fields,
// repetition of the image and the literal text around the items.
#include "report/using_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slab {
namespace {

TEST(UsingImage, NumbersAreRoundedAndRightAlignedInTheirField) {
  struct Case {
    const char* image;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {"UNIFORM LOAD = ##.## ", 1.5, "UNIFORM LOAD =  1.50 "},
      {"###", 1234, "%1234"},  // overflow: the width it needs, behind a percent sign
      {"###", -12, "-12"},     // the sign takes a position
      {"###", -1234, "%-1234"},
      {"###", 0, "  0"},
      {"###", 2.5, "  3"},  // no decimals: exact half away from zero
      {"###", -2.5, " -3"},
      {"#.##", 0.5, "0.50"},  // zero before the point when there is room
      {"#.##", 1.125, "1.13"},
      {"#.##", 0.125, "0.13"},
      {"#.##", -0.5, "-.50"},      // no room for the zero beside the sign
      {"##.##", -0.001, "-0.00"},  // below zero keeps its sign after rounding
      {"#.##", -0.001, "-.00"},
      {"#.##", -0.0, "0.00"},     // negative zero is zero
      {"#.##", 9.996, "%10.00"},  // rounding carries out of the field
      {".##", 0.5, ".50"},
      {".##", -0.5, "%-0.50"},
      {"###.#", 20.0, " 20.0"},
      {"##.", 3.4, " 3."},
      {"  ##.#####", 100, "  %100.00000"},
      {"  ##.#####", -10, "  %-10.00000"},
      {"  ##.#####", -9.999995, "  %-10.00000"},
      {"  ##.#####", -0.000004, "  -0.00000"},
      {"###.####", 1000, "%1000.0000"},
      {"###.####", -100, "%-100.0000"},
      {"#####.##", -40.0, "  -40.00"},
      {"= ###.# FT.", 20.0f, "=  20.0 FT."},  // a point after text is text
      {"no. ###", 7, "no.   7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UsingImage(c.image).format({c.value}), c.text) << c.image << " with " << c.value;
  }
}

TEST(UsingImage, FloatsEnterWithTheirExactValue) {
  // 0.15f is 0.1500000059604644775390625: above the half at 3 decimals.
  EXPECT_EQ(UsingImage("#.#").format({0.15f}), "0.2");
  EXPECT_EQ(UsingImage("#.#").format({0.15}), "0.1");  // 0.1499999999999999944...
  EXPECT_EQ(UsingImage("##.##").format({0.1f}), " 0.10");
}

TEST(UsingImage, StringFieldsCountBothBackslashesAndPadOrCut) {
  const UsingImage section("    \\    \\   no. ###   from ### to ###");
  EXPECT_EQ(section.format({"ROW", 2, 1, 3}), "    ROW      no.   2   from   1 to   3");
  EXPECT_EQ(section.format({"COLUMN", 12, 1, 10}), "    COLUMN   no.  12   from   1 to  10");
  EXPECT_EQ(section.format({"COLUMNS", 1, 1, 1}), "    COLUMN   no.   1   from   1 to   1");
  EXPECT_EQ(section.format({"", 1, 1, 1}), "             no.   1   from   1 to   1");
  EXPECT_EQ(UsingImage("\\\\|").format({"abc"}), "ab|");  // the narrowest field is 2 wide
  EXPECT_EQ(UsingImage("a\\b").format({}), "a\\b");       // a lone backslash is text
}

TEST(UsingImage, ImageStartsAgainWhenItemsOutrunTheFields) {
  EXPECT_EQ(UsingImage("  ##.#####").format({-0.00066, 0.0, 0.035552}),
            "  -0.00066   0.00000   0.03555");
  const UsingImage two("## A ## B");
  EXPECT_EQ(two.format({1}), " 1 A ");  // literal text up to the next field
  EXPECT_EQ(two.format({1, 2}), " 1 A  2 B");
  EXPECT_EQ(two.format({1, 2, 3}), " 1 A  2 B 3 A ");
  EXPECT_EQ(two.format({}), "");
  EXPECT_EQ(UsingImage("X ## Y").format({}), "X ");
}

TEST(UsingImage, OddImagesAndMismatchedItemsStillPrintSomething) {
  EXPECT_EQ(UsingImage("NO FIELDS").format({1, 2}), "NO FIELDS");
  EXPECT_EQ(UsingImage("").format({1}), "");
  EXPECT_EQ(UsingImage("[###]").format({"ABCD"}), "[ABC]");      // a text in a numeric field
  EXPECT_EQ(UsingImage("[\\    \\]").format({12}), "[ 12   ]");  // a number in a string field
}

TEST(UsingImage, ItemsFromAVector) {
  const std::string text = "AB";  // an item holds a view: the text must outlive it
  const std::vector<ImageItem> items{1, 0.5f, text};
  EXPECT_EQ(UsingImage("## #.# \\  \\").format(items), " 1 0.5 AB  ");
}

}  // namespace
}  // namespace slab
