#include "export/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace slab {

namespace {

// Negative zero is written as 0: "-0" reads back as a zero in any reader,
// but a table or a check that compares texts would take it for a value of
// its own (a factor of -0, a moment of -0 where the slab is unloaded).
template <class Number>
void appendShortest(std::string& out, Number value) {
  if (value == 0) {
    out += '0';
    return;
  }
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

template <class Number>
std::string shortest(Number value) {
  std::string text;
  appendShortest(text, value);
  return text;
}

// Keys and most texts need no escape: they go in whole.
bool plainText(std::string_view text) {
  for (const char c : text) {
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

void appendEscaped(std::string& out, std::string_view text) {
  static const char* const kHex = "0123456789abcdef";
  out += '"';
  if (plainText(text)) {
    out += text;
    out += '"';
    return;
  }
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0x0F];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace

std::string shortestText(double value) { return shortest(value); }
std::string shortestText(float value) { return shortest(value); }

void JsonWriter::newLine() {
  out_ += '\n';
  out_.append(2 * levels_.size(), ' ');
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (!level.empty) out_ += level.inlined ? ", " : ",";
  if (!level.inlined) newLine();
  level.empty = false;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  appendEscaped(out_, name);
  out_ += ": ";
  afterKey_ = true;
  return *this;
}

void JsonWriter::open(char bracket, bool inlined) {
  beforeValue();
  out_ += bracket;
  const bool insideInlined = !levels_.empty() && levels_.back().inlined;
  levels_.push_back(Level{inlined || insideInlined, true});
}

void JsonWriter::close(char bracket) {
  const Level level = levels_.back();
  levels_.pop_back();
  if (!level.inlined && !level.empty) newLine();
  out_ += bracket;
}

JsonWriter& JsonWriter::beginObject(bool inlined) {
  open('{', inlined);
  return *this;
}
JsonWriter& JsonWriter::endObject() {
  close('}');
  return *this;
}
JsonWriter& JsonWriter::beginArray(bool inlined) {
  open('[', inlined);
  return *this;
}
JsonWriter& JsonWriter::endArray() {
  close(']');
  return *this;
}

JsonWriter& JsonWriter::value(double number) {
  if (!std::isfinite(number)) return null();
  beforeValue();
  appendShortest(out_, number);
  return *this;
}

JsonWriter& JsonWriter::value(float number) {
  if (!std::isfinite(number)) return null();
  beforeValue();
  appendShortest(out_, number);
  return *this;
}

JsonWriter& JsonWriter::value(int number) {
  beforeValue();
  out_ += std::to_string(number);
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
  beforeValue();
  appendEscaped(out_, text);
  return *this;
}

JsonWriter& JsonWriter::boolean(bool truth) {
  beforeValue();
  out_ += truth ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::number(std::string_view text) {
  beforeValue();
  out_ += text;
  return *this;
}

JsonWriter& JsonWriter::member(std::string_view name, std::string_view text) {
  char piece[128];
  if (name.size() + text.size() + 4 > sizeof piece || !plainText(name)) {
    return key(name).number(text);
  }
  beforeValue();
  char* at = piece;
  *at++ = '"';
  at = std::copy(name.begin(), name.end(), at);
  *at++ = '"';
  *at++ = ':';
  *at++ = ' ';
  at = std::copy(text.begin(), text.end(), at);
  out_.append(piece, at);
  return *this;
}

void JsonWriter::finish() { out_ += '\n'; }

JsonWriter JsonWriter::inside(std::string& out) const {
  JsonWriter part(out);
  part.levels_ = levels_;
  if (!part.levels_.empty()) part.levels_.back().empty = true;
  return part;
}

void JsonWriter::appendElements(std::string_view text) {
  if (text.empty()) return;
  if (!levels_.empty()) {
    Level& level = levels_.back();
    if (!level.empty) out_ += level.inlined ? ", " : ",";
    level.empty = false;
  }
  out_ += text;
}

}  // namespace slab
