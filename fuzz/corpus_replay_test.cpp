// Every seed of the fuzzing corpus and every input the fuzzer once found
// fault with goes through the same pass as the fuzzer's, in every build: a
// crash, a hang or a sanitizer report here is a fault come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_input.h"

namespace slab::fuzz {
namespace {

std::vector<std::filesystem::path> filesIn(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(SLAB_FUZZ_DIR) + "/" + folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "README.md") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string contentsOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct Folder {
  const char* name;
  void (*run)(std::string_view);
};

class CorpusReplay : public ::testing::TestWithParam<Folder> {};

TEST_P(CorpusReplay, EveryFileRunsAndStopsCleanly) {
  const auto files = filesIn(GetParam().name);
  if (files.empty()) GTEST_SKIP() << "no files in fuzz/" << GetParam().name;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    EXPECT_NO_THROW(GetParam().run(contentsOf(file)));
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay,
                         ::testing::Values(Folder{"corpus", runDataFile},
                                           Folder{"regressions", runDataFile},
                                           Folder{"dialogue-corpus", runResultsDialogue},
                                           Folder{"dialogue-regressions", runResultsDialogue}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace slab::fuzz
