// A small writer of JSON text (RFC 8259) into a string: objects, arrays,
// keys and values in document order, with the commas and the layout taken
// care of. Containers are laid out one member per line, except those opened
// as `inlined`, which stand on one line with everything inside them (a
// table row). Numbers are the shortest text that reads back to the same
// value; a value that is not finite, which JSON cannot hold, is written as
// null. Strings must be UTF-8; quotes, backslashes and control characters
// are escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace slab {

// The shortest decimal text that reads back to the same double (or float):
// "0.1", "1e-05", "-3.25", "4", and "0" for negative zero. Used by every data export, so a JSON
// file and a CSV file of one run hold the same digits.
std::string shortestText(double value);
std::string shortestText(float value);

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  JsonWriter& beginObject(bool inlined = false);
  JsonWriter& endObject();
  JsonWriter& beginArray(bool inlined = false);
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);

  JsonWriter& value(double number);
  JsonWriter& value(float number);
  JsonWriter& value(int number);
  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }
  JsonWriter& null();
  JsonWriter& boolean(bool flag);
  // A number already in JSON form (from shortestText).
  JsonWriter& number(std::string_view text);
  // key(name).number(text) in one append: the rows of a large model's
  // document are written some million times.
  JsonWriter& member(std::string_view name, std::string_view text);

  // Ends the document with a line end.
  void finish();

  // For the elements of the innermost container formed apart (on another
  // thread, say): a writer into `out` that stands inside the same
  // containers, as if the innermost were still empty, and the adding of
  // what it wrote after this writer's own elements, in order. The text is
  // the same as the elements written here one after the other.
  JsonWriter inside(std::string& out) const;
  void appendElements(std::string_view text);

 private:
  struct Level {
    bool inlined = false;
    bool empty = true;
  };
  void beforeValue();
  void open(char bracket, bool inlined);
  void close(char bracket);
  void newLine();

  std::string& out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace slab
