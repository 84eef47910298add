#include "model/input_reader.h"

#include <utility>

#include "report/fields.h"

namespace slab {

namespace {

constexpr char kEndOfFileMark = 26;  // Ctrl-Z: the old end-of-file byte

}  // namespace

InputError::InputError(const std::string& fileName, int line, const std::string& message)
    : std::runtime_error(fileName + ":" + std::to_string(line) + ": " + message), line_(line) {}

InputReader::InputReader(std::string fileName, std::string contents)
    : fileName_(std::move(fileName)) {
  const std::size_t mark = contents.find(kEndOfFileMark);
  if (mark != std::string::npos) contents.resize(mark);

  std::size_t start = 0;
  while (start < contents.size()) {
    const std::size_t lf = contents.find('\n', start);
    if (lf == std::string::npos) {
      lines_.push_back(contents.substr(start));
      break;
    }
    std::size_t end = lf;
    if (end > start && contents[end - 1] == '\r') --end;
    lines_.push_back(contents.substr(start, end - start));
    start = lf + 1;
  }
  lastLineEnded_ = !contents.empty() && contents.back() == '\n';
}

int InputReader::endOfFileLine() const {
  const auto count = static_cast<int>(lines_.size());
  // Reading stops after the last line; past it when that line was ended.
  const int line = lastLineEnded_ ? count + 1 : count;
  return line < 1 ? 1 : line;
}

[[noreturn]] void InputReader::endOfFile(std::string_view item) const {
  throw InputError(fileName_, endOfFileLine(),
                   "unexpected end of file while reading " + std::string(item));
}

std::string InputReader::readLine(std::string_view item) {
  if (lineIndex_ >= lines_.size()) endOfFile(item);
  const std::string& line = lines_[lineIndex_];
  std::string rest = pos_ < line.size() ? line.substr(pos_) : std::string();
  ++lineIndex_;
  pos_ = 0;
  return rest;
}

FieldText InputReader::readField(std::string_view item) {
  while (lineIndex_ < lines_.size()) {
    const std::string& line = lines_[lineIndex_];
    const int lineNumber = static_cast<int>(lineIndex_) + 1;
    ScannedField scanned;
    switch (scanField(line, pos_, scanned)) {
      case ScanStatus::kEndOfLine:
        ++lineIndex_;
        pos_ = 0;
        continue;
      case ScanStatus::kField:
        return FieldText{std::move(scanned.value), std::move(scanned.raw), lineNumber,
                         scanned.quoted};
      case ScanStatus::kUnclosedQuote:
        reject(FieldText{"", scanned.raw, lineNumber},
               "expected a closing '\"' on the same line for " + std::string(item));
      case ScanStatus::kTextAfterQuote:
        reject(
            FieldText{"", scanned.raw, lineNumber},
            "expected only a comma or the line end after the closing '\"' of " + std::string(item));
    }
  }
  endOfFile(item);
}

int InputReader::readInteger(std::string_view item, FieldText* field) {
  FieldText text = readField(item);
  int value = 0;
  const NumberResult result =
      text.quoted ? NumberResult::kNotANumber : parseInteger(text.value, value);
  if (result == NumberResult::kNotANumber) {
    reject(text, "expected a whole number for " + std::string(item));
  }
  if (result == NumberResult::kOutOfRange) {
    reject(text, "expected a whole number from -32768 to 32767 for " + std::string(item));
  }
  if (field != nullptr) *field = std::move(text);
  return value;
}

float InputReader::readReal(std::string_view item, FieldText* field) {
  FieldText text = readField(item);
  float value = 0;
  const NumberResult result =
      text.quoted ? NumberResult::kNotANumber : parseReal(text.value, value);
  if (result == NumberResult::kNotANumber) {
    reject(text, "expected a number for " + std::string(item));
  }
  if (result == NumberResult::kOutOfRange) {
    reject(text, "expected a number of magnitude below 3.4E+38 for " + std::string(item));
  }
  if (field != nullptr) *field = std::move(text);
  return value;
}

std::string InputReader::readString(std::string_view item) { return readField(item).value; }

void InputReader::reject(const FieldText& field, std::string_view expected) const {
  throw InputError(fileName_, field.line, std::string(expected) + ", found '" + field.raw + "'");
}

void InputReader::warn(int line, std::string text) const {
  if (warnings_ != nullptr) warnings_->add(Warning{fileName_, line, std::move(text)});
}

}  // namespace slab
