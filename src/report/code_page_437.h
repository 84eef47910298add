// Code page 437, the character set of the IBM PC and of the printers the
// report is written for, as Unicode text in UTF-8. The report keeps the
// input's bytes as they are (titles may hold accented letters, box drawing
// or Greek letters of that set, and the report itself prints theta as byte
// 233 and delta as byte 235); anything that shows the report's text on a
// modern screen or writes it into UTF-8 data maps it through this one table.
#pragma once

#include <string>
#include <string_view>

namespace slab {

// The UTF-8 text of one byte. Bytes below 0x80 are ASCII and come back as
// themselves, control characters included; 0x80..0xFF are the letters and
// signs of the upper half (0xE9 is U+0398 theta, 0xEB U+03B4 delta, 0xFF the
// no-break space).
std::string_view cp437ToUtf8(unsigned char byte);

// The picture the PC showed for a control byte, for text that is to be
// seen rather than obeyed: 0x01..0x1F are the smileys, suits, arrows and
// signs (0x01 U+263A, ..., 0x1F U+25BC) and 0x7F is U+2302 (house). Byte 0
// has no picture and gives an empty text; every other byte is cp437ToUtf8.
std::string_view cp437GlyphToUtf8(unsigned char byte);

// A whole text, byte by byte through cp437ToUtf8.
std::string cp437ToUtf8(std::string_view text);

// The code points of valid UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF) appended to `codes`; false, with `codes` holding part of
// the text, when the bytes are not UTF-8.
bool decodeUtf8(std::string_view bytes, std::u32string& codes);

// Text from the input data file or the command line as UTF-8: kept as it is
// when it is valid UTF-8 (a file written on a modern system), else read as
// code page 437 (the character set of older data files and of the printer). Pure ASCII
// is the same either way.
std::string inputTextToUtf8(std::string_view bytes);

}  // namespace slab
