// How many processors this process may run on: the CPUs of its affinity
// mask (taskset, cgroup cpusets and container limits narrow it), so a
// program sizes its threads to what it can really use.
#pragma once

namespace slab {

// At least 1.
int usableProcessors();

}  // namespace slab
