#include "solver/band_kernels.h"

namespace slab::kernels {

InstructionSet fastestAvailable() {
#if SLAB_KERNELS_AVX2
  if (__builtin_cpu_supports("avx2")) return InstructionSet::kAvx2;
#endif
  return InstructionSet::kPortable;
}

const char* name(InstructionSet set) { return set == InstructionSet::kAvx2 ? "avx2" : "portable"; }

}  // namespace slab::kernels
