// libFuzzer entry: the bytes are an input data file.
//   build-fuzz/fuzz/slab_fuzzer -max_total_time=60 -timeout=10 CORPUS_DIR fuzz/corpus
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  slab::fuzz::runDataFile(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
