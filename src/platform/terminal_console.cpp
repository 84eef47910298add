#include "platform/terminal_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/signals.h"

namespace slab {
namespace {

// The terminal settings to put back if a signal ends the program while a
// key is awaited in raw mode. Only RawMode and the signal handler's restore
// touch them.
struct termios savedSettings;
int rawModeFd = 0;

extern "C" void restoreSavedSettings() { tcsetattr(rawModeFd, TCSAFLUSH, &savedSettings); }

// No echo, no line editing, one byte at a time; interrupts still work.
class RawMode {
 public:
  explicit RawMode(int fd) : fd_(fd) {
    if (tcgetattr(fd, &savedSettings) != 0) return;
    struct termios raw = savedSettings;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    rawModeFd = fd;
    if (tcsetattr(fd, TCSANOW, &raw) != 0) return;
    active_ = true;
    setTerminalRestore(restoreSavedSettings);
  }
  ~RawMode() {
    if (active_) {
      setTerminalRestore(nullptr);
      tcsetattr(fd_, TCSANOW, &savedSettings);
    }
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

 private:
  int fd_;
  bool active_ = false;
};

}  // namespace

TerminalConsole::TerminalConsole(int inputFd, int outputFd)
    : in_(inputFd),
      out_(outputFd),
      inputIsTerminal_(isatty(inputFd) == 1),
      outputIsTerminal_(isatty(outputFd) == 1) {
  installFatalSignalCleanup();
}

TerminalConsole::~TerminalConsole() { flush(); }

void TerminalConsole::write(std::string_view text) {
  pending_.append(text);
  if (outputIsTerminal_ || pending_.size() >= 8192) flush();
}

void TerminalConsole::flush() {
  std::size_t done = 0;
  while (!outputFailure_ && done < pending_.size()) {
    const ssize_t n = ::write(out_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The report is what counts: the run goes on without a screen.
      outputFailure_ = n < 0 ? std::strerror(errno) : "nothing could be written";
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
}

void TerminalConsole::clearScreen() {
  if (outputIsTerminal_) write("\x1b[2J\x1b[H");
}

void TerminalConsole::placeCursor(int row, int column) {
  if (outputIsTerminal_) {
    write("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
  }
}

int TerminalConsole::readByte(int timeoutMs) {
  while (inPos_ >= inBuffer_.size()) {
    if (inputEnded_) return -1;
    inBuffer_.clear();
    inPos_ = 0;
    struct pollfd request {
      in_, POLLIN, 0
    };
    const int ready = poll(&request, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return -2;
    char chunk[4096];
    const ssize_t n = ::read(in_, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      inputEnded_ = true;
      return -1;
    }
    inBuffer_.assign(chunk, static_cast<std::size_t>(n));
  }
  return static_cast<unsigned char>(inBuffer_[inPos_++]);
}

std::optional<std::string> TerminalConsole::readRawLine() {
  std::string line;
  for (;;) {
    const int byte = readByte(-1);
    if (byte == -1) {
      if (line.empty()) return std::nullopt;
      break;  // a last answer without its line end still counts
    }
    if (byte == '\n') break;
    line.push_back(static_cast<char>(byte));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<std::string> TerminalConsole::readLine() {
  flush();
  auto line = readRawLine();
  // A terminal echoes the Enter itself; for a file of answers the program
  // ends the screen line, so the screen reads as it would have.
  if (line && !inputIsTerminal_) write("\n");
  return line;
}

std::optional<char> TerminalConsole::readKey() {
  flush();
  if (!inputIsTerminal_) {
    for (;;) {
      auto line = readRawLine();
      if (!line) return std::nullopt;
      if (!line->empty()) return (*line)[0];
    }
  }
  RawMode raw(in_);
  const int byte = readByte(-1);
  if (byte < 0) return std::nullopt;
  if (byte == 0x1b) {
    // A function or arrow key sends a sequence; drop the rest of it so its
    // letters are not taken as answers.
    while (readByte(30) >= 0) {
    }
  }
  return static_cast<char>(byte);
}

void TerminalConsole::pause(int seconds) {
  flush();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  auto remainingMs = [&] {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  };
  if (inputIsTerminal_) {
    RawMode raw(in_);
    readByte(remainingMs());
    return;
  }
  // From a file of answers a whole line (or the end of input) ends the pause.
  for (;;) {
    const int byte = readByte(remainingMs());
    if (byte < 0 || byte == '\n') return;
  }
}

bool TerminalConsole::clearingHidesErrors() const {
  return outputIsTerminal_ && isatty(STDERR_FILENO) == 1;
}

}  // namespace slab
