// Where printed bytes go: the report file, the printer spooler, the screen, or
// a string in a test. A sink may buffer; flush() pushes everything out and
// reports a failure by throwing RunError.
#pragma once

#include <string>
#include <string_view>

namespace slab {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void flush() {}
};

class StringSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

}  // namespace slab
