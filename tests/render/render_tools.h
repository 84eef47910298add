// What the report companion's tests share: the reports to render (golden
// runs and reviewed reference runs), a plain decode of a report to hold the
// renderings to, the built slab-report run with its output captured, and the
// outside readers of its files (xmllint, headless Chromium, pdftotext,
// pdfinfo, qpdf), found on PATH; a test that needs one that is missing skips.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/run_slab.h"
#include "plot/external_tools.h"

namespace slab::testing {

const std::filesystem::path kRepository = SLAB_SOURCE_DIR;

// Every report the suite holds: the golden runs and the reviewed reference runs.
inline std::vector<std::filesystem::path> allReports() {
  std::vector<std::filesystem::path> reports;
  for (const char* folder : {"tests/app/golden", "tests/app/reference"}) {
    for (const auto& entry : std::filesystem::directory_iterator(kRepository / folder)) {
      if (entry.path().extension() == ".rpt") reports.push_back(entry.path());
    }
  }
  std::sort(reports.begin(), reports.end());
  return reports;
}

// The report as its printer prints it, decoded by the plain rule: lines end
// with CR LF; the six control strings (ESC "E" and ESC "F" bold, ESC "-1"
// and ESC "-0" underline, ESC "S1" and ESC "T" subscript) print nothing;
// every other byte is printable ASCII or one of the code page 437
// characters of kCharacters, the only ones these reports hold. A byte
// outside both fails the test that meets it.
inline std::vector<std::string> plainDecode(const std::string& bytes) {
  static const std::vector<std::string> kControls = {
      "\x1b"
      "E",
      "\x1b"
      "F",
      "\x1b"
      "-1",
      "\x1b"
      "-0",
      "\x1b"
      "S1",
      "\x1b"
      "T"};
  static const std::map<unsigned char, std::string> kCharacters = {
      {233, "\u0398"},  // capital theta
      {235, "\u03b4"},  // small delta
  };
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    std::string raw = bytes.substr(start, end - start);
    for (const std::string& control : kControls) {
      for (std::size_t at; (at = raw.find(control)) != std::string::npos;)
        raw.erase(at, control.size());
    }
    std::string line;
    for (char c : raw) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte >= 32 && byte < 127) {
        line += c;
      } else if (const auto found = kCharacters.find(byte); found != kCharacters.end()) {
        line += found->second;
      } else {
        ADD_FAILURE() << "byte " << int(byte) << " has no entry in this test's decode";
      }
    }
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline bool blankLine(const std::string& line) {
  return line.find_first_not_of(' ') == std::string::npos;
}

// A path as one shell word.
inline std::string quoted(const std::filesystem::path& path) {
  std::string word = "'";
  word += path.string();
  word += '\'';
  return word;
}

struct ReportRun {
  int status = -1;
  std::string out;
  std::string errors;
};

// Runs the built slab-report in `folder` with `arguments` (shell words,
// quoted by the caller), `environment` in front, standard input from
// `input` (default /dev/null).
inline ReportRun runReport(const std::filesystem::path& folder, const std::string& arguments,
                           const std::string& environment = "",
                           const std::string& input = "/dev/null") {
  const std::string command = "cd '" + folder.string() + "' && " + environment + " '" +
                              SLAB_REPORT_BINARY + "' " + arguments + " < '" + input +
                              "' > report.out 2> report.err";
  ReportRun run;
  run.status = exitStatus(std::system(command.c_str()));
  run.out = readFile(folder / "report.out");
  run.errors = readFile(folder / "report.err");
  return run;
}

// The output of a shell command, and its exit status.
inline std::pair<int, std::string> capture(const std::string& command,
                                           const std::filesystem::path& scratch) {
  const std::filesystem::path file = scratch / "captured.out";
  const int status = exitStatus(std::system((command + " > '" + file.string() + "'").c_str()));
  return {status, readFile(file)};
}

// Headless Chromium's document after it loaded a file, as HTML.
inline std::string dumpDom(const std::filesystem::path& file) {
  const std::filesystem::path profile = file.parent_path() / "chromium-profile";
  std::string command = "timeout 120 chromium --headless";
  if (::geteuid() == 0) command += " --no-sandbox";  // Chromium refuses root otherwise
  command +=
      " --disable-gpu --disable-quic --disable-background-networking --disable-component-update"
      " --disable-sync --disable-dev-shm-usage --no-first-run --user-data-dir='" +
      profile.string() + "' --dump-dom 'file://" + file.string() + "' 2> /dev/null";
  return capture(command, file.parent_path()).second;
}

// The text of an HTML document: tags left out, entities decoded.
inline std::string textOfHtml(const std::string& html) {
  std::string text;
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      const std::size_t end = html.find('>', i);
      i = end == std::string::npos ? html.size() : end + 1;
      continue;
    }
    if (html[i] == '&') {
      const std::size_t end = html.find(';', i);
      const std::string entity = html.substr(i + 1, end - i - 1);
      static const std::map<std::string, std::string> kNamed = {
          {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"nbsp", "\u00a0"}};
      if (const auto named = kNamed.find(entity); named != kNamed.end()) {
        text += named->second;
        i = end + 1;
        continue;
      }
    }
    text += html[i++];
  }
  return text;
}

// DejaVu Sans Mono has one column of 1233 of its 2048 units; at the 10
// points of a report of 80 columns that is the pitch pdftotext is told, so
// that it puts every character back in its column.
inline constexpr double kPdfColumn = 10.0 * 1233 / 2048;

inline std::string pdfText(const std::filesystem::path& pdf) {
  return capture(
             "pdftotext -layout -fixed " + std::to_string(kPdfColumn) + " '" + pdf.string() + "' -",
             pdf.parent_path())
      .second;
}

// The lines of `expected` that are not blank, each found whole in `lines`,
// in order and all with the same indentation added: empty when they are,
// else the first one missing.
inline std::string missingLine(const std::vector<std::string>& expected,
                               const std::vector<std::string>& lines) {
  std::size_t at = 0;
  std::optional<std::size_t> indent;
  for (const std::string& wanted : expected) {
    if (blankLine(wanted)) continue;
    std::string trimmed = wanted.substr(0, wanted.find_last_not_of(' ') + 1);
    bool found = false;
    for (; at < lines.size(); ++at) {
      std::string line = lines[at].substr(0, lines[at].find_last_not_of(' ') + 1);
      if (line.size() < trimmed.size() || !line.ends_with(trimmed)) continue;
      const std::size_t added = line.size() - trimmed.size();
      if (line.find_first_not_of(' ') < added) continue;
      if (indent && *indent != added) continue;
      indent = added;
      found = true;
      ++at;
      break;
    }
    if (!found) return wanted;
  }
  return {};
}

}  // namespace slab::testing
