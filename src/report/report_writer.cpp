#include "report/report_writer.h"

#include <climits>

#include "report/number_format.h"

namespace slab {

ReportWriter::ReportWriter(ByteSink& sink, std::string lineEnd)
    : sink_(sink), lineEnd_(std::move(lineEnd)) {}

ReportWriter& ReportWriter::text(std::string_view text) {
  sink_.write(text);
  column_ += static_cast<int>(text.size());
  return *this;
}

ReportWriter& ReportWriter::number(int value) { return text(generalForm(value)); }
ReportWriter& ReportWriter::number(float value) { return text(generalForm(value)); }
ReportWriter& ReportWriter::number(double value) { return text(generalForm(value)); }

ReportWriter& ReportWriter::tab(int column) {
  if (column < 1) column = 1;
  if (column_ > column) endLine();
  if (column > column_) text(std::string(static_cast<std::size_t>(column - column_), ' '));
  return *this;
}

ReportWriter& ReportWriter::image(const UsingImage& image, std::initializer_list<ImageItem> items) {
  return text(image.format(items));
}

ReportWriter& ReportWriter::image(const UsingImage& image, std::span<const ImageItem> items) {
  return text(image.format(items));
}

ReportWriter& ReportWriter::endLine() {
  sink_.write(lineEnd_);
  column_ = 1;
  return *this;
}

ReportWriter& ReportWriter::line(std::string_view text) {
  this->text(text);
  return endLine();
}

int centringColumn(std::size_t length) {
  // Half of (75 - length), a half going to the even neighbour; in integers,
  // which is exact, and kept within int for absurd lengths.
  constexpr long long kLimit = INT_MAX / 2;
  const long long shortfall =
      75 - static_cast<long long>(length > static_cast<std::size_t>(kLimit) ? kLimit : length);
  long long half = shortfall / 2;  // toward zero
  if (shortfall % 2 != 0) {
    long long below = shortfall < 0 ? half - 1 : half;  // the two neighbours: below, below + 1
    half = below % 2 == 0 ? below : below + 1;
  }
  return static_cast<int>(half);
}

}  // namespace slab
