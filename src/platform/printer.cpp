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
  std::vector<std::string> words{"lp"};
  words.insert(words.end(), lpArguments.begin(), lpArguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int failed = posix_spawnp(&child_, "lp", &actions, nullptr, argv.data(), environ);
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
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(pipe_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      buffer_.clear();
      throw RunError(std::string("cannot write to the printer (lp): ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(n);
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
  ::close(pipe_);
  pipe_ = -1;
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
  }
  child_ = -1;
  if (waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    throw RunError("the printer spooler (lp) failed with exit status " +
                   std::to_string(WEXITSTATUS(status)));
  }
  if (waited > 0 && WIFSIGNALED(status)) {
    throw RunError("the printer spooler (lp) was ended by signal " +
                   std::to_string(WTERMSIG(status)));
  }
  if (!writeError.empty()) throw RunError(writeError);
}

}  // namespace slab
