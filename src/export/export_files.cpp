#include "export/export_files.h"

#include <filesystem>

#include "export/results_csv.h"
#include "export/results_json.h"
#include "platform/file_names.h"
#include "platform/output_file.h"

namespace slab {

std::string csvFileName(const std::string& inputFileName, const std::string& resultsName) {
  return outputFileStem(inputFileName) + "-" + resultsName + ".csv";
}

void writeJsonFile(const std::string& path, const RunResults& run, const FileIdentity* input) {
  AtomicOutput output(path, input, "results file");
  writeResultsJson(run, output);
  output.commit();
}

std::vector<std::string> writeCsvFiles(const std::string& folder, const RunResults& run,
                                       const FileIdentity* input) {
  makeOutputFolder(folder);
  const std::filesystem::path base(folder);
  std::vector<std::string> written;
  auto write = [&](const std::string& name, const std::string& contents) {
    const std::string path = (base / csvFileName(run.slab.inputFileName, name)).string();
    writeWholeFile(path, contents, input, "table file");
    written.push_back(path);
  };
  for (const CaseResults* results : run.all()) write(results->name, caseCsv(run.slab, *results));
  if (!run.cases.empty()) write("envelope", envelopeCsv(run.slab, run.envelope));
  return written;
}

}  // namespace slab
