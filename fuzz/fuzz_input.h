// One pass of the program's input handling over arbitrary bytes, as the
// fuzzers and the corpus replay in the normal test suite run it.
//
// runDataFile: the bytes are an input data file; reading the structure
// block, the grid model, the whole echo and, for a file that reads and whose
// grid is small, the analysis and every results table, and then slab-plot's
// reading, analysis and drawing of the pictures of its load cases.
// runResultsDialogue: the bytes are the answers typed at the results of one
// solved load case (the displacement, section and moment questions), one
// answer a line.
//
// Input errors, an unstable slab and the end of the scripted answers are the
// program's own ways to stop and are swallowed here; anything else (a crash,
// a sanitizer report, an exception of another type) is a finding.
#pragma once

#include <string_view>

namespace slab::fuzz {

// Grids of more joints than this, or of more lines than that either way,
// are read and checked but not analysed, so that one input takes
// milliseconds, not seconds. Long thin grids (2 x 40, 40 x 2) stay in: their
// numbering and their pictures differ most from square ones.
inline constexpr int kMaxJoints = 144;
inline constexpr int kMaxGridLines = 40;
// At most this many load cases are read and solved, and drawn.
inline constexpr int kMaxLoadCases = 4;

void runDataFile(std::string_view bytes);
void runResultsDialogue(std::string_view answers);

}  // namespace slab::fuzz
