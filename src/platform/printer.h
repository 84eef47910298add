// The printer destination: the report bytes, control strings included, are
// piped to the print spooler as `lp -s -o raw` (found on PATH, started
// without a shell, so LPDEST and PRINTER choose the printer as usual).
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/files.h"

namespace slab {

class PrinterDestination : public ReportDestination {
 public:
  // Starts the spooler; throws RunError("cannot open printer device LPT1").
  PrinterDestination();
  ~PrinterDestination() override;
  PrinterDestination(const PrinterDestination&) = delete;
  PrinterDestination& operator=(const PrinterDestination&) = delete;

  void write(std::string_view bytes) override;
  void flush() override;
  void claim(const FileIdentity&) override {}
  // Ends the pipe and waits for the spooler; a failure throws RunError.
  void close() override;

 private:
  // Waits for the spooler to end; a message when it failed, else "".
  std::string waitForSpooler();

  int pipe_ = -1;
  pid_t child_ = -1;
  std::string buffer_;
};

}  // namespace slab
