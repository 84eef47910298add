// Runs the built `slab` binary as the acceptance runs do: in a folder of its
// own, a file of answers on standard input, standard output and error
// captured, a fixed report date.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace slab::testing {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

struct SlabRun {
  int status = -1;
  std::string console;
  std::string errors;
};

// A fresh, empty folder under the test temp dir.
inline std::filesystem::path freshFolder(const std::string& name) {
  const char* base = std::getenv("TMPDIR");
  std::filesystem::path folder = std::filesystem::path(base ? base : "/tmp") /
                                 ("slab-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Runs slab in `folder` with `answers` on standard input. `environment` is
// put in front of the command (for example "PATH=/x:$PATH").
inline SlabRun runSlab(const std::filesystem::path& folder, const std::string& answers,
                       const std::string& environment = "") {
  writeFile(folder / "answers.in", answers);
  const std::string command = "cd '" + folder.string() + "' && SOURCE_DATE_EPOCH=1700000000 " +
                              environment + " '" + SLAB_BINARY +
                              "' < answers.in > console.out 2> errors.out";
  const int raw = std::system(command.c_str());
  SlabRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.console = readFile(folder / "console.out");
  run.errors = readFile(folder / "errors.out");
  return run;
}

inline std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `slab ARGUMENTS...` in `folder` with nothing on standard input.
// Standard output and error are kept beside the folder, so the folder holds
// only what the run itself wrote.
inline SlabRun runSlabCommand(const std::filesystem::path& folder,
                              const std::vector<std::string>& arguments,
                              const std::string& environment = "") {
  const std::string capture = folder.string() + ".capture";
  std::string command = "cd " + shellQuoted(folder.string()) + " && SOURCE_DATE_EPOCH=1700000000 " +
                        environment + " " + shellQuoted(SLAB_BINARY);
  for (const std::string& argument : arguments) command.append(" ").append(shellQuoted(argument));
  command +=
      " < /dev/null > " + shellQuoted(capture + ".out") + " 2> " + shellQuoted(capture + ".err");
  const int raw = std::system(command.c_str());
  SlabRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.console = readFile(capture + ".out");
  run.errors = readFile(capture + ".err");
  std::filesystem::remove(capture + ".out");
  std::filesystem::remove(capture + ".err");
  return run;
}

}  // namespace slab::testing
