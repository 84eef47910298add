// The data files of a run, written through the output layer (a temporary
// file renamed into place, never the input data file): the JSON document,
// and the CSV tables NAME-case1.csv, NAME-case2.csv, ..., NAME-ULS.csv (per
// combination) and NAME-envelope.csv in a folder, NAME being the input data
// file's name without folders and extension, as the pictures are named.
#pragma once

#include <string>
#include <vector>

#include "design/run_results.h"
#include "platform/files.h"

namespace slab {

// "slab.dat" and "ULS" give "slab-ULS.csv".
std::string csvFileName(const std::string& inputFileName, const std::string& resultsName);

// `path` "-" is standard output. Throws RunError.
void writeJsonFile(const std::string& path, const RunResults& run, const FileIdentity* input);

// Makes the folder when missing; returns the paths written, in order (the
// cases, the combinations, the envelope; no envelope without a load case).
// Throws RunError.
std::vector<std::string> writeCsvFiles(const std::string& folder, const RunResults& run,
                                       const FileIdentity* input);

}  // namespace slab
