// The two paper sizes of the PDF rendering, in PostScript points (1/72 in),
// and the default one: the PAPERSIZE variable, then the paper of the user's
// locale (LC_PAPER), then the system's /etc/papersize, else A4.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace slab::render {

enum class Paper { kA4, kLetter };

struct PaperSize {
  double width = 0;   // points
  double height = 0;  // points
  std::string_view name;
};

PaperSize paperSize(Paper paper);

// "a4", "A4", "letter", "Letter": the paper; anything else: none.
std::optional<Paper> parsePaper(std::string_view word);

// The paper of a locale's LC_PAPER, from its width in millimetres: 216
// (Letter, and Legal too) or wider is Letter, anything narrower A4.
Paper paperOfLocale(int widthMillimetres);

// The default paper as described above. Sets the program's LC_PAPER locale
// category from the environment to read it.
Paper defaultPaper();

}  // namespace slab::render
