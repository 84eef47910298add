// A report file decoded once, the way the printer prints it: lines (ended by
// CR LF) of runs of Unicode characters, each run with the attributes the
// printer control strings set (bold, underline, subscript). The strings take
// no column; every other byte is one character of code page 437, so a
// character's index in its line is the column it prints in (from 0). The
// attributes carry over line ends, as on the printer. Every writer (text,
// HTML, PDF) works from this one decode.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace slab::render {

struct TextStyle {
  bool bold = false;
  bool underline = false;
  bool subscript = false;
  bool operator==(const TextStyle&) const = default;
};

struct StyledRun {
  TextStyle style;
  std::u32string text;
};

// The printer control strings met on a line, as bits (where a title begins).
enum ControlMark : unsigned {
  kBoldOnMark = 1,
  kBoldOffMark = 2,
  kUnderlineOnMark = 4,
  kUnderlineOffMark = 8,
  kSubscriptOnMark = 16,
  kSubscriptOffMark = 32,
};

struct ReportLine {
  std::vector<StyledRun> runs;  // no empty runs; neighbours differ in style
  unsigned controls = 0;        // ControlMark bits

  std::u32string text() const;  // the characters without their attributes
  std::string utf8() const;
  std::size_t columns() const;
  bool blank() const;  // nothing but blanks
};

struct DecodedReport {
  std::vector<ReportLine> lines;
  bool lastLineEnded = true;  // false when the file stops inside a line

  std::size_t widestLine() const;
};

// A file that is plainly no report: empty, or binary data.
class NotAReport : public std::runtime_error {
 public:
  explicit NotAReport(const std::string& reason) : std::runtime_error(reason) {}
};

// Decodes the bytes of a report file. A line end is CR LF (a lone LF too, for
// a report whose line ends were converted); a report cut short decodes as far
// as it goes. An ESC that starts none of the report's control strings, and
// any other byte, shows as its code page 437 character. Throws NotAReport for
// an empty file, a file with NUL bytes, or one that is mostly control bytes.
DecodedReport decodeReport(std::string_view bytes);

}  // namespace slab::render
