#include "platform/processors.h"

#include <sched.h>

#include <thread>

namespace slab {

int usableProcessors() {
  // A mask for up to 4096 CPUs; a machine with more still runs on 4096.
  constexpr int kMostCpus = 4096;
  cpu_set_t* mask = CPU_ALLOC(kMostCpus);
  if (mask != nullptr) {
    const std::size_t size = CPU_ALLOC_SIZE(kMostCpus);
    CPU_ZERO_S(size, mask);
    const int count = sched_getaffinity(0, size, mask) == 0 ? CPU_COUNT_S(size, mask) : 0;
    CPU_FREE(mask);
    if (count > 0) return count;
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}

}  // namespace slab
