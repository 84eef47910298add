#include "report/code_page_437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace slab {
namespace {

TEST(CodePage437, KnownCharactersOfTheUpperHalfAndAsciiAsItIs) {
  EXPECT_EQ(cp437ToUtf8(static_cast<unsigned char>(0x80)), "\u00C7");  // C cedilla
  EXPECT_EQ(cp437ToUtf8(static_cast<unsigned char>(0xB3)), "\u2502");  // box vertical
  EXPECT_EQ(cp437ToUtf8(static_cast<unsigned char>(0xE1)), "\u00DF");  // sharp s
  EXPECT_EQ(cp437ToUtf8(static_cast<unsigned char>(0xE9)),
            "\u0398");  // theta, as the report prints it
  EXPECT_EQ(cp437ToUtf8(static_cast<unsigned char>(0xEB)), "\u03B4");  // delta
  EXPECT_EQ(cp437ToUtf8(static_cast<unsigned char>(0xF8)), "\u00B0");  // degree
  EXPECT_EQ(cp437ToUtf8(static_cast<unsigned char>(0xFF)), "\u00A0");  // no-break space
  EXPECT_EQ(cp437ToUtf8(static_cast<unsigned char>('A')), "A");
  EXPECT_EQ(cp437ToUtf8(static_cast<unsigned char>(0x1B)), "\x1B");
  EXPECT_EQ(cp437ToUtf8(std::string_view("\x80"
                                         "BER 5\xF8",
                                         7)),
            "\u00C7BER 5\u00B0");

  EXPECT_EQ(cp437GlyphToUtf8(0x01), "\u263A");
  EXPECT_EQ(cp437GlyphToUtf8(0x1F), "\u25BC");
  EXPECT_EQ(cp437GlyphToUtf8(0x7F), "\u2302");
  EXPECT_EQ(cp437GlyphToUtf8(0x00), "");
  EXPECT_EQ(cp437GlyphToUtf8('z'), "z");
  EXPECT_EQ(cp437GlyphToUtf8(0xE9), "\u0398");
}

// Every byte of the upper half is one well-formed character outside ASCII,
// and no two bytes share one.
TEST(CodePage437, TheUpperHalfIsOneToOne) {
  std::set<std::string> seen;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string_view utf8 = cp437ToUtf8(static_cast<unsigned char>(b));
    ASSERT_GE(utf8.size(), 2u) << b;
    ASSERT_LE(utf8.size(), 3u) << b;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    ASSERT_EQ(utf8.size() == 2 ? (lead & 0xE0) : (lead & 0xF0), utf8.size() == 2 ? 0xC0 : 0xE0);
    for (std::size_t k = 1; k < utf8.size(); ++k) {
      ASSERT_EQ(static_cast<unsigned char>(utf8[k]) & 0xC0, 0x80) << b;
    }
    seen.insert(std::string(utf8));
  }
  EXPECT_EQ(seen.size(), 128u);
}

// A file written as UTF-8 keeps its text; anything else is code page 437.
TEST(CodePage437, InputTextIsUtf8WhenItIsValidElseCodePage437) {
  EXPECT_EQ(inputTextToUtf8("PLAIN SLAB"), "PLAIN SLAB");
  EXPECT_EQ(inputTextToUtf8("B\u00DCRO 5\u00B0"), "B\u00DCRO 5\u00B0");
  EXPECT_EQ(inputTextToUtf8("B\x9ARO"), "B\u00DCRO");
  EXPECT_EQ(inputTextToUtf8("\xC3"), "\u251C");                      // a UTF-8 lead byte alone
  EXPECT_EQ(inputTextToUtf8("\xC0\xAF"), "\u2514\u00BB");            // overlong form
  EXPECT_EQ(inputTextToUtf8("\xED\xA0\x80"), "\u03C6\u00E1\u00C7");  // a surrogate
}

}  // namespace
}  // namespace slab
