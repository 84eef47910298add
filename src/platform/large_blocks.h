// Storage for the few very large arrays of a run (the stiffness band above
// all): blocks of several megabytes are laid on whole 2 MiB boundaries and,
// where the system offers it, the kernel is asked to back them with large
// pages. A band of 80 MiB then costs some forty page faults instead of
// twenty thousand, and the factorisation, which walks a window of several
// hundred kilobytes down the band, misses the address cache far less.
// Smaller blocks come from the ordinary allocator.
#pragma once

#include <cstddef>
#include <memory>

namespace slab {

// A block of at least `bytes` bytes (bytes >= kLargeBlockBytes), aligned to
// kLargePageBytes; throws std::bad_alloc. Give it back with
// freeLargeBlock.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;
inline constexpr std::size_t kLargeBlockBytes = std::size_t{4} << 20;
void* allocateLargeBlock(std::size_t bytes);
void freeLargeBlock(void* block);

template <class T>
struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n >= kLargeBlockBytes / sizeof(T))
      return static_cast<T*>(allocateLargeBlock(n * sizeof(T)));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    if (n >= kLargeBlockBytes / sizeof(T)) {
      freeLargeBlock(p);
    } else {
      std::allocator<T>().deallocate(p, n);
    }
  }
  template <class U>
  bool operator==(const LargeBlockAllocator<U>&) const {
    return true;
  }
};

}  // namespace slab
