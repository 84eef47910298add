#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/run_error.h"

namespace slab {
namespace {

std::string reason() { return std::strerror(errno); }

std::string fileKind(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a FIFO (named pipe), not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

}  // namespace

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

InputFile readInputFile(const std::string& path) { return readInputFile(path, "input data file"); }

InputFile readInputFile(const std::string& path, std::string_view what) {
  const std::string named = std::string(what) + " '" + path + "'";
  // Non-blocking, so that a FIFO without a writer cannot hold the run in
  // open(); only a regular file is read, and that never blocks.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) throw RunError("cannot open " + named + ": " + reason());
  InputFile file;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const std::string why = fileKind(info.st_mode);
    ::close(fd);
    throw RunError("cannot read " + named + ": " + why);
  }
  file.identity = {info.st_dev, info.st_ino};
  try {
    file.contents.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n < 0) {
        const std::string why = reason();
        ::close(fd);
        throw RunError("cannot read " + named + ": " + why);
      }
      if (n == 0) break;
      file.contents.append(chunk, static_cast<std::size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    ::close(fd);
    throw RunError("not enough memory to read " + named + " (" +
                   std::to_string(info.st_size) + " bytes)");
  }
  ::close(fd);
  return file;
}

ReportFile::ReportFile(std::string path) : path_(std::move(path)) {
  if (path_ == "-") {
    standardOutput_ = true;
    fd_ = STDOUT_FILENO;
    return;
  }
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd_ < 0) throw RunError("cannot create report file '" + path_ + "': " + reason());
  struct stat info {};
  if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    const std::string why = reason();
    ::close(fd_);
    fd_ = -1;
    if (busy) {
      throw RunError("the report file '" + path_ +
                     "' is being written by another run; wait for it to end or give another name");
    }
    throw RunError("cannot lock report file '" + path_ + "': " + why);
  }
}

ReportFile::~ReportFile() {
  if (fd_ >= 0 && !standardOutput_) ::close(fd_);
}

void ReportFile::claim(const FileIdentity& input) {
  struct stat info {};
  if (fstat(fd_, &info) != 0) throw RunError("cannot use report file '" + path_ + "': " + reason());
  if (info.st_dev == input.device && info.st_ino == input.inode) {
    throw RunError("the report file '" + path_ +
                   "' is the input data file; give the report another name");
  }
  if (!standardOutput_ && S_ISREG(info.st_mode) && ftruncate(fd_, 0) != 0) {
    throw RunError("cannot empty report file '" + path_ + "': " + reason());
  }
  claimed_ = true;
}

void ReportFile::write(std::string_view bytes) {
  if (failed_) return;
  buffer_.append(bytes);
  if (buffer_.size() >= (1u << 20)) flush();
}

void ReportFile::flush() {
  // Nothing reaches the file before it is known not to be the input file.
  if (!claimed_ || fd_ < 0 || failed_) return;
  if (!writeAll(fd_, buffer_)) {
    // Said once: what could not be written is dropped, and closing the
    // file later does not report the same failure again.
    failed_ = true;
    buffer_.clear();
    throw RunError("cannot write report " + shownName() + ": " + reason());
  }
  buffer_.clear();
}

void ReportFile::close() {
  if (fd_ < 0) return;
  flush();
  const int fd = fd_;
  fd_ = -1;
  if (standardOutput_) return;
  if (::close(fd) != 0 && !failed_) {
    throw RunError("cannot write report " + shownName() + ": " + reason());
  }
}

std::string ReportFile::shownName() const {
  return standardOutput_ ? "to standard output" : "file '" + path_ + "'";
}

}  // namespace slab
