// One line of progress on standard error for a run that takes a while
// ("slab: load case 3 of 100 solved"): shown only when standard error is a
// terminal and the run has gone on for about a second (a quick run shows
// nothing at all), each step written over the last on the same line, and
// wiped before anything else is said and when the run ends, so what follows
// starts on a clean line. Nothing but plain text, a carriage return and
// blanks: no terminal control sequences.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

namespace slab {

class ProgressLine {
 public:
  // To `fd` when `shown`, once `after` has passed since construction.
  ProgressLine(std::string program, int fd, bool shown,
               std::chrono::milliseconds after = std::chrono::milliseconds(1000));
  // On standard error, unless it is no terminal or the user asked for quiet.
  static ProgressLine onStandardError(std::string program, bool quiet);
  ~ProgressLine() { wipe(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // The step just done or begun; shown when it is time.
  void step(const std::string& text);
  // Takes the line away (before a warning, at the end); a later step shows
  // it again.
  void wipe();

 private:
  void put(const std::string& bytes) const;

  std::string program_;
  int fd_;
  bool shown_;
  std::chrono::steady_clock::time_point showFrom_;
  std::size_t width_ = 0;  // of the line on the screen now; 0: none
  // Steps may come from the threads a run writes its outputs on.
  std::mutex mutex_;
};

}  // namespace slab
