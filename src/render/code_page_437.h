// Code page 437, the character set of the report: each byte is one printed
// character. Bytes 32-126 are ASCII; 128-255 are the accented letters, Greek
// letters, box drawing and symbols of the original PC character set; 1-31 and
// 127 are the small graphic symbols that code page 437 shows for those codes
// (a report shows them only where a byte is no control the printer obeys).
#pragma once

#include <string>

namespace slab::render {

// The Unicode character printed for `byte`; 0 gives a blank.
char32_t codePage437(unsigned char byte);

// UTF-8 of a sequence of Unicode characters.
void appendUtf8(std::string& out, char32_t character);
std::string toUtf8(std::u32string_view text);

}  // namespace slab::render
