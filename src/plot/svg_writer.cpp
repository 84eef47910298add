#include "plot/svg_writer.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "report/code_page_437.h"

namespace slab {

SvgWriter::SvgWriter(double width, double height) {
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + svgNumber(width) +
          "\" height=\"" + svgNumber(height) + "\" viewBox=\"0 0 " + svgNumber(width) + " " +
          svgNumber(height) + "\">\n";
  openElements_.push_back("svg");
}

void SvgWriter::writeAttributes(std::span<const SvgAttribute> attributes) {
  for (const SvgAttribute& attribute : attributes) {
    out_ += ' ';
    out_ += attribute.name;
    out_ += "=\"";
    out_ += xmlEscape(attribute.value);
    out_ += '"';
  }
}

void SvgWriter::open(std::string_view name, std::initializer_list<SvgAttribute> attributes) {
  out_ += '<';
  out_ += name;
  writeAttributes(attributes);
  out_ += ">\n";
  openElements_.emplace_back(name);
}

void SvgWriter::close() {
  if (openElements_.empty()) return;
  out_ += "</" + openElements_.back() + ">\n";
  openElements_.pop_back();
}

void SvgWriter::element(std::string_view name, std::initializer_list<SvgAttribute> attributes) {
  element(name, std::span<const SvgAttribute>(attributes.begin(), attributes.size()));
}

void SvgWriter::element(std::string_view name, std::span<const SvgAttribute> attributes) {
  out_ += '<';
  out_ += name;
  writeAttributes(attributes);
  out_ += "/>\n";
}

void SvgWriter::textElement(std::string_view name, std::initializer_list<SvgAttribute> attributes,
                            std::string_view text) {
  out_ += '<';
  out_ += name;
  writeAttributes(attributes);
  out_ += '>';
  out_ += xmlEscape(text);
  out_ += "</";
  out_ += name;
  out_ += ">\n";
}

std::string SvgWriter::finish() {
  while (!openElements_.empty()) close();
  return std::move(out_);
}

std::string svgNumber(double value) {
  if (!std::isfinite(value)) return "0";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string xmlEscape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A control character as the picture code page 437 shows for it; a tab and
// NUL as a blank.
void appendDisplayed(std::string& out, char32_t code) {
  if (code == 0 || code == U'\t') {
    out += ' ';
  } else if (code < 0x20 || code == 0x7F) {
    out += cp437GlyphToUtf8(static_cast<unsigned char>(code));
  } else {
    appendUtf8(out, code);
  }
}

}  // namespace

std::string displayText(std::string_view bytes) {
  std::u32string codes;
  decodeUtf8(inputTextToUtf8(bytes), codes);
  std::string out;
  for (char32_t code : codes) {
    // C1 controls and the non-characters XML refuses are shown as U+FFFD.
    if ((code >= 0x80 && code <= 0x9F) || code == 0xFFFE || code == 0xFFFF) code = 0xFFFD;
    appendDisplayed(out, code);
  }
  return out;
}

}  // namespace slab
