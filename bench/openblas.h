// The few OpenBLAS and LAPACK entry points the benchmarks call, declared here
// so no particular header layout is needed. The band layout is LAPACK's lower
// band storage with leading dimension bandWidth: row i of our band is column
// i of the lower triangle, so UPLO = 'L' works on a plain copy of the array.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info,
             std::size_t uploLength);
void dpbtrs_(const char* uplo, const int* n, const int* kd, const int* nrhs, const double* ab,
             const int* ldab, double* b, const int* ldb, int* info, std::size_t uploLength);
void openblas_set_num_threads(int threads);
char* openblas_get_config(void);
char* openblas_get_corename(void);
}

namespace slab::bench {

// OpenBLAS starts its worker threads when it is loaded, before main; with
// fewer threads asked for later the others still wake and spin beside the
// timed code. So the process starts itself again with OPENBLAS_NUM_THREADS
// set, which keeps OpenBLAS to that many threads from the start.
inline void fixOpenBlasThreads(char** argv, int threads) {
  const std::string wanted = std::to_string(threads);
  const char* current = std::getenv("OPENBLAS_NUM_THREADS");
  if (current == nullptr || wanted != current) {
    setenv("OPENBLAS_NUM_THREADS", wanted.c_str(), 1);
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
      self[length] = '\0';
      execv(self, argv);  // returns only when it failed; then go on as we are
    }
  }
  openblas_set_num_threads(threads);
}

inline void keepOpenBlasOnOneThread(char** argv) { fixOpenBlasThreads(argv, 1); }

// Cholesky factor of the band in place; LAPACK's info (0 when it factored).
inline int lapackFactor(double* band, int n, int bandWidth) {
  const int kd = bandWidth - 1;
  int info = 0;
  dpbtrf_("L", &n, &kd, band, &bandWidth, &info, 1);
  return info;
}

// One right-hand side in place, from a band factored by lapackFactor.
inline int lapackSolve(const double* factors, int n, int bandWidth, double* rhs) {
  const int kd = bandWidth - 1;
  const int one = 1;
  int info = 0;
  dpbtrs_("L", &n, &kd, &one, factors, &bandWidth, rhs, &n, &info, 1);
  return info;
}

}  // namespace slab::bench
