#include "render/paper.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace slab::render {

PaperSize paperSize(Paper paper) {
  // A4 is 210 x 297 mm, Letter 8.5 x 11 in.
  if (paper == Paper::kLetter) return {612.0, 792.0, "Letter"};
  return {210.0 / 25.4 * 72.0, 297.0 / 25.4 * 72.0, "A4"};
}

std::optional<Paper> parsePaper(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "a4") return Paper::kA4;
  if (lower == "letter") return Paper::kLetter;
  return std::nullopt;
}

Paper paperOfLocale(int widthMillimetres) {
  return widthMillimetres >= 215 ? Paper::kLetter : Paper::kA4;
}

Paper defaultPaper() {
  if (const char* variable = std::getenv("PAPERSIZE"); variable != nullptr) {
    if (const auto paper = parsePaper(variable)) return *paper;
  }
#ifdef _NL_PAPER_WIDTH
  // A locale chosen by the user (not the portable C locale) knows its paper.
  const char* name = std::setlocale(LC_PAPER, "");
  if (name != nullptr && std::strcmp(name, "C") != 0 && std::strcmp(name, "POSIX") != 0 &&
      std::strncmp(name, "C.", 2) != 0) {
    // glibc answers these two with a number in place of the string pointer.
    const auto number = [](nl_item item) {
      const char* answer = nl_langinfo(item);
      unsigned int word = 0;
      std::memcpy(&word, &answer, sizeof word);
      return static_cast<int>(word);
    };
    const int width = number(_NL_PAPER_WIDTH);
    if (width > 0) return paperOfLocale(width);
  }
#endif
  std::ifstream system("/etc/papersize");
  std::string word;
  while (system >> word) {
    if (word.starts_with("#")) {
      std::getline(system, word);
      continue;
    }
    if (const auto paper = parsePaper(word)) return *paper;
    break;
  }
  return Paper::kA4;
}

}  // namespace slab::render
