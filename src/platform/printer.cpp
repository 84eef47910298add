#include "platform/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/run_error.h"

extern char** environ;

namespace slab {

PrinterDestination::PrinterDestination()
    : PrinterDestination({"-s", "-o", "raw"}, "cannot open printer device LPT1") {}

PrinterDestination::PrinterDestination(const std::vector<std::string>& lpArguments,
                                       const std::string& cannotStart) {
  // A spooler that dies early must show up as a write error, not kill us.
  std::signal(SIGPIPE, SIG_IGN);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) throw RunError(cannotStart);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  // The spooler starts as any program would: no signal ignored or blocked
  // because this program ignores or blocks it (a broken pipe, above all).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<std::string> words{"lp"};
  words.insert(words.end(), lpArguments.begin(), lpArguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int failed = posix_spawnp(&child_, "lp", &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (failed != 0) {
    ::close(ends[1]);
    child_ = -1;
    throw RunError(cannotStart);
  }
  pipe_ = ends[1];
}

PrinterDestination::~PrinterDestination() {
  if (pipe_ >= 0) ::close(pipe_);
  if (child_ > 0) {
    int status = 0;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

void PrinterDestination::write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= (1u << 16)) flush();
}

void PrinterDestination::flush() {
  if (pipe_ < 0) return;
  if (!writeAll(pipe_, buffer_)) {
    // The spooler has gone. Its own exit status says more than the
    // broken pipe; either way the failure is reported once, here, and
    // close() has nothing left to say.
    const std::string why = std::strerror(errno);
    buffer_.clear();
    ::close(pipe_);
    pipe_ = -1;
    const std::string ended = waitForSpooler();
    throw RunError(ended.empty() ? "cannot write to the printer (lp): " + why : ended);
  }
  buffer_.clear();
}

void PrinterDestination::close() {
  if (pipe_ < 0) return;
  std::string writeError;
  try {
    flush();
  } catch (const RunError& error) {
    writeError = error.what();
  }
  if (pipe_ >= 0) ::close(pipe_);
  pipe_ = -1;
  const std::string ended = waitForSpooler();
  if (!ended.empty()) throw RunError(ended);
  if (!writeError.empty()) throw RunError(writeError);
}

std::string PrinterDestination::waitForSpooler() {
  if (child_ <= 0) return "";
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
  }
  child_ = -1;
  if (waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    return "the printer spooler (lp) failed with exit status " +
           std::to_string(WEXITSTATUS(status));
  }
  if (waited > 0 && WIFSIGNALED(status)) {
    return "the printer spooler (lp) was ended by signal " + std::to_string(WTERMSIG(status));
  }
  return "";
}

}  // namespace slab
