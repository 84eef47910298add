#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/run_error.h"

namespace slab {
namespace {

std::string reason() { return std::strerror(errno); }

}  // namespace

InputFile readInputFile(const std::string& path) { return readInputFile(path, "input data file"); }

InputFile readInputFile(const std::string& path, std::string_view what) {
  const std::string named = std::string(what) + " '" + path + "'";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw RunError("cannot open " + named + ": " + reason());
  InputFile file;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const std::string why = S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file";
    ::close(fd);
    throw RunError("cannot read " + named + ": " + why);
  }
  file.identity = {info.st_dev, info.st_ino};
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string why = reason();
      ::close(fd);
      throw RunError("cannot read " + named + ": " + why);
    }
    if (n == 0) break;
    file.contents.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return file;
}

ReportFile::ReportFile(std::string path) : path_(std::move(path)) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) throw RunError("cannot create report file '" + path_ + "': " + reason());
}

ReportFile::~ReportFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ReportFile::claim(const FileIdentity& input) {
  struct stat info {};
  if (fstat(fd_, &info) != 0) throw RunError("cannot use report file '" + path_ + "': " + reason());
  if (info.st_dev == input.device && info.st_ino == input.inode) {
    throw RunError("the report file '" + path_ +
                   "' is the input data file; give the report another name");
  }
  if (S_ISREG(info.st_mode) && ftruncate(fd_, 0) != 0) {
    throw RunError("cannot empty report file '" + path_ + "': " + reason());
  }
  claimed_ = true;
}

void ReportFile::write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= (1u << 20)) flush();
}

void ReportFile::flush() {
  // Nothing reaches the file before it is known not to be the input file.
  if (!claimed_ || fd_ < 0) return;
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw RunError("cannot write report file '" + path_ + "': " + reason());
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
}

void ReportFile::close() {
  if (fd_ < 0) return;
  flush();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw RunError("cannot write report file '" + path_ + "': " + reason());
}

}  // namespace slab
