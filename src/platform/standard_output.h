// The report on standard output ("-o -"): written as it comes, in large
// pieces, to descriptor 1. It refuses to run when standard output is the
// input data file itself (appended to with >>).
#pragma once

#include <string>

#include "platform/files.h"

namespace slab {

class StandardOutputReport : public ReportDestination {
 public:
  void write(std::string_view bytes) override;
  void flush() override;
  void claim(const FileIdentity& input) override;
  void close() override;

 private:
  bool claimed_ = false;
  std::string buffer_;
};

}  // namespace slab
