// Names of the files a program makes from its input data file: the input's
// name without its folders and last extension ("plans/slab.dat" gives
// "slab"), so every picture and data file of one slab shares that stem; and
// the folder they go into.
#pragma once

#include <string>

namespace slab {

// "slab" when the name has no stem of its own ("", ".", "..", "dir/").
std::string outputFileStem(const std::string& inputFileName);

// A folder for output files, made (with its parents) when missing; an empty
// name is the current folder. Throws RunError when it cannot be made or the
// name is something other than a folder.
void makeOutputFolder(const std::string& folder);

}  // namespace slab
