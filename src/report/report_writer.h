// The print channel: the report (lines end with CR LF) and, with LF line
// ends, the screen. It keeps the current column (1 after a line end, one more
// for every byte written, printer control bytes included) for TAB.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "report/byte_sink.h"
#include "report/using_image.h"

namespace slab {

class ReportWriter {
 public:
  explicit ReportWriter(ByteSink& sink, std::string lineEnd = "\r\n");
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  // Each operation stays on the line; endLine() ends it.
  ReportWriter& text(std::string_view text);
  ReportWriter& number(int value);     // general form
  ReportWriter& number(float value);   // general form
  ReportWriter& number(double value);  // general form
  // Blanks up to column n; from beyond column n a new line first, then n - 1
  // blanks. A column below 1 counts as 1.
  ReportWriter& tab(int column);
  ReportWriter& image(const UsingImage& image, std::initializer_list<ImageItem> items);
  ReportWriter& image(const UsingImage& image, std::span<const ImageItem> items);
  ReportWriter& endLine();
  // A whole line: the text, then the line end (an empty line by default).
  ReportWriter& line(std::string_view text = "");

  int column() const { return column_; }
  // The line was ended outside this writer (the terminal echoed an Enter).
  void lineEndedElsewhere() { column_ = 1; }
  // The cursor was placed at `column` outside this writer.
  void cursorMovedTo(int column) { column_ = column; }
  void flush() { sink_.flush(); }

 private:
  ByteSink& sink_;
  std::string lineEnd_;
  int column_ = 1;
};

// TAB column that centres a title of `length` characters in 75:
// (75 - length) / 2 rounded to the nearest whole number, halves to even.
int centringColumn(std::size_t length);

}  // namespace slab
