// A small writer of SVG documents: elements with attributes, text content,
// and the text conversions a drawing needs. Everything written is well-formed
// XML in UTF-8: attribute values and text are escaped, and texts from the
// input data file (titles may hold code page 437 characters) are converted.
// Coordinates are SVG user units (pixels), y downward.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace slab {

struct SvgAttribute {
  std::string_view name;
  std::string value;
};

class SvgWriter {
 public:
  SvgWriter(double width, double height);

  // <name attributes...> ... close().
  void open(std::string_view name, std::initializer_list<SvgAttribute> attributes = {});
  void close();
  // <name attributes.../>
  void element(std::string_view name, std::initializer_list<SvgAttribute> attributes);
  // The same with a list made at run time (attributes that only some elements carry).
  void element(std::string_view name, std::span<const SvgAttribute> attributes);
  // <name attributes...>text</name>; `text` is UTF-8, escaped here.
  void textElement(std::string_view name, std::initializer_list<SvgAttribute> attributes,
                   std::string_view text);

  // Closes everything still open and gives the document.
  std::string finish();

 private:
  void writeAttributes(std::span<const SvgAttribute> attributes);

  std::string out_;
  std::vector<std::string> openElements_;
};

// A coordinate or length: two decimals at most, no trailing zeros.
std::string svgNumber(double value);
// "x1,y1 x2,y2 ..." for a points attribute, or path data built by the caller.
std::string xmlEscape(std::string_view utf8);

// Bytes from the input data file or the command line as UTF-8: taken as
// UTF-8 when they are valid UTF-8, else as code page 437 (the character set
// of older data files and of the printer); control bytes become their code page 437
// symbols, so the result is always printable.
std::string displayText(std::string_view bytes);

}  // namespace slab
