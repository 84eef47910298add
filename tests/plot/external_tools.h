// Outside programs the picture tests check SVG files with: an XML parser
// (xmllint) and a browser that renders them (headless Chromium). A test that
// needs one skips when it is not installed; CI installs both.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace slab::testing {

inline bool haveProgram(const std::string& name) {
  const std::string command = "command -v " + name + " > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

inline int exitStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

inline std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void spill(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::filesystem::path scratchFolder(const std::string& name) {
  const char* base = std::getenv("TMPDIR");
  const std::filesystem::path folder =
      std::filesystem::path(base ? base : "/tmp") /
      ("slab-plot-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// xmllint's verdict on a file: empty when it parses, else its complaint.
inline std::string xmlProblems(const std::filesystem::path& file) {
  const std::filesystem::path log = file.string() + ".xmllint";
  const std::string command = "xmllint --noout '" + file.string() + "' 2> '" + log.string() + "'";
  const int status = exitStatus(std::system(command.c_str()));
  std::string complaint = slurp(log);
  std::filesystem::remove(log);
  if (status != 0 && complaint.empty()) complaint = "xmllint exit status " + std::to_string(status);
  return status == 0 ? std::string() : complaint;
}

// Headless Chromium's screenshot of a file; the exit status of the run.
inline int renderToPng(const std::filesystem::path& file, const std::filesystem::path& png,
                       int width, int height) {
  const std::filesystem::path profile = png.parent_path() / "chromium-profile";
  std::string command = "timeout 120 chromium --headless";
  if (::geteuid() == 0) command += " --no-sandbox";  // Chromium refuses root otherwise
  command +=
      " --disable-gpu --disable-background-networking --disable-component-update"
      " --disable-sync --disable-dev-shm-usage --no-first-run --hide-scrollbars --user-data-dir='" +
      profile.string() + "' --screenshot='" + png.string() +
      "' --window-size=" + std::to_string(width) + "," + std::to_string(height) + " 'file://" +
      file.string() + "' > /dev/null 2>&1";
  return exitStatus(std::system(command.c_str()));
}

// Width and height from a PNG's header chunk, or 0 x 0 when it is no PNG.
inline std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& png) {
  static const std::string signature = "\x89PNG\r\n\x1a\n";
  if (png.size() < 24 || png.compare(0, 8, signature) != 0 || png.compare(12, 4, "IHDR") != 0) {
    return {0, 0};
  }
  auto word = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = (value << 8) | static_cast<unsigned char>(png[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

}  // namespace slab::testing
