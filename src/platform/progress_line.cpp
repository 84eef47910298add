#include "platform/progress_line.h"

#include <unistd.h>

#include "platform/files.h"

namespace slab {

ProgressLine::ProgressLine(std::string program, int fd, bool shown, std::chrono::milliseconds after)
    : program_(std::move(program)),
      fd_(fd),
      shown_(shown),
      showFrom_(std::chrono::steady_clock::now() + after) {}

ProgressLine ProgressLine::onStandardError(std::string program, bool quiet) {
  return ProgressLine(std::move(program), 2, !quiet && ::isatty(2) == 1);
}

void ProgressLine::put(const std::string& bytes) const {
  // Progress is a courtesy: a screen that refuses it changes nothing.
  (void)writeAll(fd_, bytes);
}

void ProgressLine::step(const std::string& text) {
  if (!shown_ || std::chrono::steady_clock::now() < showFrom_) return;
  std::lock_guard lock(mutex_);
  std::string line = program_ + ": " + text;
  const std::size_t width = line.size();
  // Blanks over what is left of a longer line before it.
  if (width < width_) line.append(width_ - width, ' ');
  line.insert(line.begin(), '\r');
  put(line);
  width_ = width;
}

void ProgressLine::wipe() {
  std::lock_guard lock(mutex_);
  if (width_ == 0) return;
  std::string blank(width_ + 2, ' ');
  blank.front() = '\r';
  blank.back() = '\r';
  put(blank);
  width_ = 0;
}

}  // namespace slab
