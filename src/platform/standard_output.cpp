#include "platform/standard_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/run_error.h"

namespace slab {

void StandardOutputReport::claim(const FileIdentity& input) {
  struct stat info {};
  if (fstat(STDOUT_FILENO, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == input.device &&
      info.st_ino == input.inode) {
    throw RunError("standard output is the input data file; send the report elsewhere");
  }
  claimed_ = true;
}

void StandardOutputReport::write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= (1u << 16)) flush();
}

void StandardOutputReport::flush() {
  if (!claimed_) return;
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      buffer_.clear();
      throw RunError(std::string("cannot write the report to standard output: ") +
                     std::strerror(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void StandardOutputReport::close() { flush(); }

}  // namespace slab
