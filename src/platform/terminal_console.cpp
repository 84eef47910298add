#include "platform/terminal_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

namespace slab {
namespace {

// The terminal settings to put back if a signal ends the program while a
// key is awaited in raw mode. Only the signal handler and RawMode touch them.
struct termios savedSettings;
volatile std::sig_atomic_t rawModeActive = 0;
int rawModeFd = 0;

extern "C" void restoreTerminalAndDie(int signalNumber) {
  if (rawModeActive) {
    tcsetattr(rawModeFd, TCSAFLUSH, &savedSettings);
    rawModeActive = 0;
  }
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void installSignalRestore() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction action {};
    action.sa_handler = restoreTerminalAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
  }
}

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
    rawModeActive = 1;
    if (tcsetattr(fd, TCSANOW, &raw) != 0) rawModeActive = 0;
  }
  ~RawMode() {
    if (rawModeActive) {
      tcsetattr(fd_, TCSANOW, &savedSettings);
      rawModeActive = 0;
    }
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;

 private:
  int fd_;
};

}  // namespace

TerminalConsole::TerminalConsole(int inputFd, int outputFd)
    : in_(inputFd),
      out_(outputFd),
      inputIsTerminal_(isatty(inputFd) == 1),
      outputIsTerminal_(isatty(outputFd) == 1) {
  if (inputIsTerminal_) installSignalRestore();
}

TerminalConsole::~TerminalConsole() { flush(); }

void TerminalConsole::write(std::string_view text) {
  pending_.append(text);
  if (outputIsTerminal_ || pending_.size() >= 8192) flush();
}

void TerminalConsole::flush() {
  std::size_t done = 0;
  while (done < pending_.size()) {
    const ssize_t n = ::write(out_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a screen that cannot be written loses its text; the report is what counts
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
    struct pollfd request {in_, POLLIN, 0};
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

}  // namespace slab
