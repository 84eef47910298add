#include "report/fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace slab {
namespace {

struct ScanStep {
  ScanStatus status;
  std::string value;
  std::string raw;
  bool quoted;
};

struct ScanCase {
  std::string line;
  std::vector<ScanStep> steps;  // every call until kEndOfLine or an error
};

TEST(ScanField, SplitsALineAsTheReadRulesSay) {
  using enum ScanStatus;
  const std::vector<ScanCase> cases = {
      {"5, 5.5 ,\t-3",
       {{kField, "5", "5", false},
        {kField, "5.5", "5.5", false},
        {kField, "-3", "-3", false},
        {kEndOfLine, "", "", false}}},
      // A comma right where a field starts is an empty field.
      {",7", {{kField, "", "", false}, {kField, "7", "7", false}, {kEndOfLine, "", "", false}}},
      {"  ,  ,", {{kField, "", "", false}, {kField, "", "", false}, {kEndOfLine, "", "", false}}},
      {"   ", {{kEndOfLine, "", "", false}}},
      // Inner blanks stay; trailing blanks and tabs go.
      {"DEAD LOAD  \t", {{kField, "DEAD LOAD", "DEAD LOAD", false}, {kEndOfLine, "", "", false}}},
      // Commas inside quotes belong to the string; blanks inside are kept.
      {"\"DEAD LOAD, POINT & LINE \" , 3",
       {{kField, "DEAD LOAD, POINT & LINE ", "\"DEAD LOAD, POINT & LINE \"", true},
        {kField, "3", "3", false},
        {kEndOfLine, "", "", false}}},
      {"\"\"", {{kField, "", "\"\"", true}, {kEndOfLine, "", "", false}}},
      // A quote inside an unquoted field is an ordinary character.
      {"AB\"C, D",
       {{kField, "AB\"C", "AB\"C", false}, {kField, "D", "D", false}, {kEndOfLine, "", "", false}}},
      {"1, \"OPEN, ENDED",
       {{kField, "1", "1", false}, {kUnclosedQuote, "", "\"OPEN, ENDED", false}}},
      {"\"TITLE\" X, 2", {{kTextAfterQuote, "TITLE", "\"TITLE\" X", true}}},
  };
  for (const ScanCase& c : cases) {
    std::size_t pos = 0;
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
      SCOPED_TRACE("line [" + c.line + "] call " + std::to_string(k + 1));
      ScannedField field;
      const ScanStatus status = scanField(c.line, pos, field);
      ASSERT_EQ(status, c.steps[k].status);
      if (status == kEndOfLine) continue;
      EXPECT_EQ(field.raw, c.steps[k].raw);
      if (status == kField || status == kTextAfterQuote) {
        EXPECT_EQ(field.value, c.steps[k].value);
        EXPECT_EQ(field.quoted, c.steps[k].quoted);
      }
      EXPECT_LE(pos, c.line.size());
    }
  }
}

TEST(SplitFields, CountsTheFieldsOfAConsoleEntry) {
  struct Case {
    std::string line;
    std::vector<std::string> values;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"    ", {}},
      {"ROW", {"ROW"}},
      {" 1 , 6 ", {"1", "6"}},
      {"1,6,", {"1", "6", ""}},
      {",", {"", ""}},
      {"\"A, B\",C", {"A, B", "C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("entry [" + c.line + "]");
    const auto fields = splitFields(c.line);
    ASSERT_TRUE(fields.has_value());
    std::vector<std::string> values;
    for (const ScannedField& f : *fields) values.push_back(f.value);
    EXPECT_EQ(values, c.values);
  }
  EXPECT_FALSE(splitFields("1, \"2").has_value());
  EXPECT_FALSE(splitFields("\"2\"x").has_value());
}

TEST(NumberText, AcceptsOnlyTheDecimalForms) {
  for (const char* text : {"12", "12.", "12.5", ".5", "-.5", "+3", "0", "-0", "1E5", "1e+5",
                           "2.5D-3", "7d2", "1.e5", "007", "-12.50e-01"}) {
    EXPECT_TRUE(isNumberText(text)) << text;
  }
  for (const char* text :
       {"",          " ",    "1 ",  " 1",   "1 2",   ".",     "+",     "-",     "+.",  "e5",
        ".e5",       "1e",   "1e+", "1E 5", "1.2.3", "--1",   "+-1",   "1e5.0", "nan", "inf",
        "-Infinity", "0x10", "1f",  "1,2",  "1_000", "\"1\"", "1e5e5", "D2"}) {
    EXPECT_FALSE(isNumberText(text)) << text;
  }
}

std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(ParseReal, GivesTheCorrectlyRoundedFloat) {
  struct Case {
    const char* text;
    float expected;
  };
  const float smallest = std::numeric_limits<float>::denorm_min();
  const std::vector<Case> cases = {
      {"12", 12.0f},
      {"12.", 12.0f},
      {".5", 0.5f},
      {"+3", 3.0f},
      {"-1.5e3", -1500.0f},
      {"1D2", 100.0f},
      {"25d-1", 2.5f},
      {"0.1", 0.1f},
      {"0.15", 0.15f},
      {"3600", 3600.0f},
      // Ties between floats go to the even neighbour, decided on the decimal
      // text, not on a double first rounded on the way.
      {"16777217", 16777216.0f},
      {"16777219", 16777220.0f},
      {"16777217.000000000001", 16777218.0f},
      {"3.4028235e38", std::numeric_limits<float>::max()},
      // Too small for a float: a subnormal, or zero.
      {"1e-45", smallest},
      {"-1e-45", -smallest},
      {"1e-50", 0.0f},
      {"1e-99999999999999999999", 0.0f},
      {"-0", -0.0f},
  };
  for (const Case& c : cases) {
    float value = 123.0f;
    ASSERT_EQ(parseReal(c.text, value), NumberResult::kOk) << c.text;
    EXPECT_EQ(bitsOf(value), bitsOf(c.expected)) << c.text << " gave " << value;
  }
}

TEST(ParseReal, RefusesTextsAndValuesBeyondTheFloatRange) {
  float value = 7.0f;
  for (const char* text : {"3.4028236e38", "-1e39", "1e99999999999999999999", "1D40"}) {
    EXPECT_EQ(parseReal(text, value), NumberResult::kOutOfRange) << text;
  }
  for (const char* text : {"", "abc", "1.5x", "inf", "nan", "0x1p3", " 2"}) {
    EXPECT_EQ(parseReal(text, value), NumberResult::kNotANumber) << text;
  }
  EXPECT_EQ(value, 7.0f);  // left alone on every failure
}

TEST(ParseInteger, RoundsTheDecimalValueHalvesToEven) {
  struct Case {
    const char* text;
    int expected;
  };
  const std::vector<Case> cases = {
      {"5", 5},
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"-3.5", -4},
      {"0.5", 0},
      {"1.5", 2},
      {"0.49", 0},
      {"-0.4", 0},
      {"2.4999999999999999999", 2},
      {"2.50000000000000000001", 3},
      {"25e-1", 2},
      {"35E-1", 4},
      {".5e1", 5},
      {"15D-1", 2},
      {"123456e-2", 1235},
      {"1e3", 1000},
      {"000000000000032767", 32767},
      {"32767", 32767},
      {"32767.4", 32767},
      {"-32768", -32768},
      {"-32768.5", -32768},
      {"0.00000", 0},
      {"-0", 0},
      {"1e-99999999999999999999", 0},
      {"3276.65e1", 32766},
  };
  for (const Case& c : cases) {
    int value = 999;
    ASSERT_EQ(parseInteger(c.text, value), NumberResult::kOk) << c.text;
    EXPECT_EQ(value, c.expected) << c.text;
  }
}

TEST(ParseInteger, RefusesValuesOutsideSixteenBits) {
  int value = 7;
  for (const char* text : {"32768", "32767.5", "32767.6", "-32769", "-32768.6", "100000", "1e5",
                           "1e99999999999999999999", "99999999999999999999"}) {
    EXPECT_EQ(parseInteger(text, value), NumberResult::kOutOfRange) << text;
  }
  for (const char* text : {"", "x", "1 2", "2,5", "1e", "0x7"}) {
    EXPECT_EQ(parseInteger(text, value), NumberResult::kNotANumber) << text;
  }
  EXPECT_EQ(value, 7);
}

}  // namespace
}  // namespace slab
