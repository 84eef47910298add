// Stands in for the output layer's writeWholeFile (platform/output_file.h)
// until it is on this branch; the same signature, so the switch is one line.
// A whole file is written into a temporary file in the same folder and
// renamed over `path`; "-" is standard output. The path may not be the
// input file (by identity).
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace slab {

void writeWholeFile(const std::string& path, std::string_view contents, const FileIdentity* input,
                    std::string_view what);

}  // namespace slab
