#include "render/output_stand_in.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/run_error.h"

namespace slab {

namespace {

void writeAll(int fd, std::string_view bytes, const std::string& failure) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw RunError(failure + ": " + std::strerror(errno));
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

void writeWholeFile(const std::string& path, std::string_view contents, const FileIdentity* input,
                    std::string_view what) {
  const std::string named = std::string(what) + " '" + path + "'";
  if (path == "-") {
    writeAll(1, contents, "cannot write the " + std::string(what) + " to standard output");
    return;
  }
  struct stat info {};
  if (input != nullptr && ::stat(path.c_str(), &info) == 0 && info.st_dev == input->device &&
      info.st_ino == input->inode) {
    throw RunError("the " + named + " is the file being read; give it another name");
  }
  std::vector<char> temporary(path.begin(), path.end());
  for (char c : std::string_view(".XXXXXX")) temporary.push_back(c);
  temporary.push_back('\0');
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw RunError("cannot create " + named + ": " + std::strerror(errno));
  try {
    writeAll(fd, contents, "cannot write " + named);
    if (::fsync(fd) != 0) throw RunError("cannot write " + named + ": " + std::strerror(errno));
    // The new file gets the usual permissions, as a file created afresh would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::close(fd) != 0) throw RunError("cannot write " + named + ": " + std::strerror(errno));
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.data());
    throw;
  }
  if (::rename(temporary.data(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(temporary.data());
    throw RunError("cannot create " + named + ": " + why);
  }
}

}  // namespace slab
