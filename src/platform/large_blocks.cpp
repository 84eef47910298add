#include "platform/large_blocks.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace slab {

void* allocateLargeBlock(std::size_t bytes) {
  const std::size_t rounded = (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
  if (rounded < bytes) throw std::bad_alloc();
  void* block = std::aligned_alloc(kLargePageBytes, rounded);
  if (block == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: where large pages are off, or none are free, the block is
  // backed by ordinary pages as before.
  (void)madvise(block, rounded, MADV_HUGEPAGE);
#endif
  return block;
}

void freeLargeBlock(void* block) { std::free(block); }

}  // namespace slab
