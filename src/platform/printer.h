// The printer destination: the bytes are piped to the print spooler's `lp`
// (found on PATH, started without a shell, so LPDEST and PRINTER choose the
// printer as usual). The dialogue sends the report's own bytes, control
// strings included, as `lp -s -o raw`; slab-report sends a PDF as `lp -s`.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/files.h"

namespace slab {

class PrinterDestination : public ReportDestination {
 public:
  // Starts `lp -s -o raw`; throws RunError("cannot open printer device LPT1").
  PrinterDestination();
  // Starts `lp` with `lpArguments`; throws RunError(cannotStart) when it
  // cannot be started.
  PrinterDestination(const std::vector<std::string>& lpArguments, const std::string& cannotStart);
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
