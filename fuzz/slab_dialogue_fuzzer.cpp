// libFuzzer entry: the bytes are the answers typed at the results dialogue.
//   build-fuzz/fuzz/slab_dialogue_fuzzer -max_total_time=60 -timeout=10 CORPUS_DIR \
//     fuzz/dialogue-corpus
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  slab::fuzz::runResultsDialogue(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
