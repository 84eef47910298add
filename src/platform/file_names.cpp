#include "platform/file_names.h"

#include <filesystem>
#include <system_error>

#include "platform/run_error.h"

namespace slab {

std::string outputFileStem(const std::string& inputFileName) {
  std::string stem = std::filesystem::path(inputFileName).stem().string();
  if (stem.empty() || stem == "." || stem == "..") stem = "slab";
  return stem;
}

void makeOutputFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code error;
  const std::filesystem::path path(folder);
  if (std::filesystem::exists(path, error)) {
    if (!std::filesystem::is_directory(path, error)) {
      throw RunError("output folder '" + folder + "' is not a folder");
    }
    return;
  }
  std::filesystem::create_directories(path, error);
  if (error) throw RunError("cannot make output folder '" + folder + "': " + error.message());
}

}  // namespace slab
