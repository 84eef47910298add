#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/run_error.h"
#include "platform/signals.h"

namespace slab {

namespace {

constexpr std::size_t kBufferLimit = 1u << 20;

std::string reason(int error) { return std::strerror(error); }

// The name a link points to, followed to its end; the name itself when it
// is no link or leads nowhere yet (a dangling link is replaced as it stands).
std::string followedLinks(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  const std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? path : target.string();
}

// New files get the permissions any file the user creates gets (0666 less
// the umask); a file being replaced keeps its own.
mode_t modeFor(const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void prepareProcess() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // open() takes the lowest free descriptor, which is this one; anything
    // else means the process cannot be made safe, and it stops.
    if (opened != fd) std::_Exit(127);
  }
  std::signal(SIGPIPE, SIG_IGN);
  installFatalSignalCleanup();
}

void refuseInputFile(const std::string& path, const FileIdentity* input, std::string_view what) {
  if (input == nullptr) return;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;
  if (info.st_dev == input->device && info.st_ino == input->inode) {
    throw RunError("the " + std::string(what) + " '" + path + "' is " + std::string(input->role) +
                   "; give it another name");
  }
}

AtomicOutput::AtomicOutput(std::string path, const FileIdentity* input, std::string_view what)
    : path_(std::move(path)), what_(what) {
  if (path_ == "-") {
    toStandardOutput_ = true;
    return;
  }
  refuseInputFile(path_, input, what_);
  target_ = followedLinks(path_);
  struct stat info {};
  if (::stat(target_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    throw RunError("cannot create " + what_ + " '" + path_ + "': " + reason(EISDIR));
  }
  const std::filesystem::path name(target_);
  const std::string folder = name.has_parent_path() ? name.parent_path().string() + "/" : "";
  temporary_ = folder + "." + name.filename().string() + ".XXXXXX";
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    temporary_.clear();
    throw RunError("cannot create " + what_ + " '" + path_ + "': " + reason(error));
  }
  slot_ = registerTemporaryFile(temporary_.c_str());
  ::fchmod(fd_, modeFor(target_));
}

AtomicOutput::~AtomicOutput() { abandon(); }

void AtomicOutput::abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  releaseTemporaryFile(slot_);
  slot_ = -1;
}

void AtomicOutput::fail(std::string_view action) {
  const int error = errno;
  abandon();
  buffer_.clear();
  const std::string name = toStandardOutput_ ? "standard output" : what_ + " '" + path_ + "'";
  throw RunError("cannot " + std::string(action) + " " + name + ": " + reason(error));
}

void AtomicOutput::write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferLimit) flush();
}

void AtomicOutput::flush() {
  if (buffer_.empty()) return;
  const int fd = toStandardOutput_ ? STDOUT_FILENO : fd_;
  if (fd < 0) {
    buffer_.clear();
    return;
  }
  if (!writeAll(fd, buffer_)) fail("write");
  buffer_.clear();
}

void AtomicOutput::commit() {
  flush();
  if (toStandardOutput_) return;
  if (fd_ < 0) return;
  if (::fsync(fd_) != 0 && errno != EINVAL) fail("write");
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail("write");
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail("create");
  temporary_.clear();
  releaseTemporaryFile(slot_);
  slot_ = -1;
}

void writeWholeFile(const std::string& path, std::string_view contents, const FileIdentity* input,
                    std::string_view what) {
  AtomicOutput output(path, input, what);
  output.write(contents);
  output.commit();
}

}  // namespace slab
