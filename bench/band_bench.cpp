// Times, in one run and on the same assembled plate matrices (20 x 20,
// 60 x 60 and 104 x 104 joints, every edge pinned), the band factorisation
// and the substitution three ways: the straightforward loops, our kernels
// (the code the program runs), and LAPACK's dpbtrf / dpbtrs from OpenBLAS on
// one thread. The factorisation also runs on 1, 2, 4 and 8 threads, against
// dpbtrf on 2, 4 and 8 OpenBLAS threads (timed in a child process of its
// own, so OpenBLAS's threads never spin beside ours), and on small square
// grids at 1, 2 and 4 threads, to show the band width where threads start
// to pay. Each kernel result is checked byte for byte against the
// straightforward loops before it is timed. At the end the medians are set
// side by side as ratios.
//
//   bench/setup.sh                       # OpenBLAS and Google Benchmark
//   cmake -S . -B build-bench -DSLAB_BUILD_BENCH=ON
//   cmake --build build-bench --target slab_bench
//   build-bench/bench/slab_bench         # Google Benchmark flags work too
//
// Repetitions of the benchmarks are interleaved at random unless the command
// line says otherwise, so a busy machine slows every contender alike.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "openblas.h"
#include "plate_band.h"
#include "platform/processors.h"
#include "solver/band_kernels.h"
#include "solver/decomposition.h"
#include "solver/substitution.h"

namespace slab::bench {
namespace {

const int kGrids[] = {20, 60, 104};
// The factorisation on threads: these grids, these thread counts.
const int kThreadGrids[] = {60, 104};
const int kThreadCounts[] = {1, 2, 4, 8};
const int kLapackThreadCounts[] = {2, 4, 8};
// Small grids (band widths 30 to 96) where one thread may be best.
const int kCrossoverGrids[] = {8, 12, 16, 20, 24, 30};
const int kCrossoverThreads[] = {1, 2, 4};

// One grid's matrices, built once: the restrained band, our factors and
// solution by the straightforward loops, and LAPACK's factor.
struct Problem {
  SlabModel model;  // band unfactored, loads restrained
  OneBasedMatrix<double> factors;
  OneBased<double> solution;
  std::vector<double> lapackFactors;

  int n() const { return model.equationCount; }
  int bw() const { return model.bandWidth; }
  std::size_t size() const { return static_cast<std::size_t>(n()) * bw(); }
};

const Problem& problem(int grid) {
  static std::map<int, std::unique_ptr<Problem>> problems;
  std::unique_ptr<Problem>& p = problems[grid];
  if (!p) {
    p = std::make_unique<Problem>();
    p->model = plateBand(grid);
    p->factors = p->model.bandedStiffness;
    if (!decomposeBandReference(p->factors, p->n(), p->bw())) std::abort();
    p->solution = OneBased<double>(p->n());
    substituteReference(p->factors, p->model.loadVector, p->solution, p->n(), p->bw());
    p->lapackFactors.assign(p->model.bandedStiffness.data(),
                            p->model.bandedStiffness.data() + p->size());
    if (lapackFactor(p->lapackFactors.data(), p->n(), p->bw()) != 0) std::abort();
  }
  return *p;
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

enum class Method { kReference, kKernel, kLapack, kThreads };

void factorBench(benchmark::State& state, int grid, Method method, int threads) {
  const Problem& p = problem(grid);
  OneBasedMatrix<double> work = p.model.bandedStiffness;
  for (auto _ : state) {
    std::memcpy(work.data(), p.model.bandedStiffness.data(), p.size() * sizeof(double));
    const Clock::time_point start = Clock::now();
    bool ok = true;
    switch (method) {
      case Method::kReference:
        ok = decomposeBandReference(work, p.n(), p.bw());
        break;
      case Method::kKernel:
        ok = decomposeBandRows(work, p.n(), p.bw(), 1, p.n());
        break;
      case Method::kLapack:
        ok = lapackFactor(work.data(), p.n(), p.bw()) == 0;
        break;
      case Method::kThreads:
        ok = decomposeBandRowsInParallel(work, p.n(), p.bw(), 1, p.n(), threads) == p.n();
        break;
    }
    const Clock::time_point stop = Clock::now();
    state.SetIterationTime(seconds(start, stop));
    if (!ok) state.SkipWithError("the band did not factor");
    if (method != Method::kLapack &&
        std::memcmp(work.data(), p.factors.data(), p.size() * sizeof(double)) != 0) {
      state.SkipWithError("factors differ from the straightforward loops");
    }
  }
}

void solveBench(benchmark::State& state, int grid, Method method) {
  const Problem& p = problem(grid);
  OneBased<double> d(p.n());
  std::vector<double> rhs(static_cast<std::size_t>(p.n()));
  const kernels::InstructionSet fastest = kernels::fastestAvailable();
  for (auto _ : state) {
    for (int i = 1; i <= p.n(); ++i) rhs[i - 1] = p.model.loadVector(i);
    const Clock::time_point start = Clock::now();
    switch (method) {
      case Method::kReference:
        substituteReference(p.factors, p.model.loadVector, d, p.n(), p.bw());
        break;
      case Method::kKernel:
        kernels::substitute(fastest, p.factors.data(), p.n(), p.bw(), p.model.loadVector.data(),
                            d.data());
        break;
      case Method::kLapack:
        lapackSolve(p.lapackFactors.data(), p.n(), p.bw(), rhs.data());
        break;
      case Method::kThreads:
        break;
    }
    const Clock::time_point stop = Clock::now();
    state.SetIterationTime(seconds(start, stop));
    if (method != Method::kLapack &&
        std::memcmp(d.data(), p.solution.data(), p.n() * sizeof(double)) != 0) {
      state.SkipWithError("solution differs from the straightforward loops");
    }
  }
}

const char* methodName(Method m) {
  switch (m) {
    case Method::kReference:
      return "reference";
    case Method::kKernel:
      return "kernel";
    case Method::kLapack:
      return "lapack";
    case Method::kThreads:
      return "threads";
  }
  return "";
}

std::string benchName(const char* what, int grid, Method m, int threads = 0) {
  std::string name = std::string(what) + "/" + std::to_string(grid) + "x" + std::to_string(grid) +
                     "/" + methodName(m);
  if (m == Method::kThreads) name += std::to_string(threads);
  return name;
}

int factorIterations(int grid) {
  return grid >= 100 ? 1 : grid >= 50 ? 10 : grid >= 20 ? 200 : 1000;
}

void registerAll() {
  for (int grid : kGrids) {
    for (Method m : {Method::kReference, Method::kKernel, Method::kLapack}) {
      // Long enough per repetition to be measured well, few repetitions.
      const int repetitions = grid >= 100 && m == Method::kReference ? 3 : 7;
      benchmark::RegisterBenchmark(benchName("factor", grid, m).c_str(), factorBench, grid, m, 0)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(factorIterations(grid))
          ->Repetitions(repetitions)
          ->ReportAggregatesOnly(true);
      benchmark::RegisterBenchmark(benchName("solve", grid, m).c_str(), solveBench, grid, m)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(grid >= 100 ? 20 : 200)
          ->Repetitions(7)
          ->ReportAggregatesOnly(true);
    }
  }
  auto threaded = [](int grid, int threads) {
    benchmark::RegisterBenchmark(benchName("factor", grid, Method::kThreads, threads).c_str(),
                                 factorBench, grid, Method::kThreads, threads)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(factorIterations(grid))
        ->Repetitions(grid >= 50 ? 9 : 7)
        ->ReportAggregatesOnly(true);
  };
  for (int grid : kThreadGrids) {
    for (int threads : kThreadCounts) threaded(grid, threads);
  }
  for (int grid : kCrossoverGrids) {
    for (int threads : kCrossoverThreads) threaded(grid, threads);
  }
}

// dpbtrf on `threads` OpenBLAS threads, in a child process started with
// OPENBLAS_NUM_THREADS set: median milliseconds per grid of kThreadGrids.
std::map<int, double> lapackOnThreads(int threads) {
  std::map<int, double> medians;
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return medians;
  self[length] = '\0';
  int out[2];
  if (pipe(out) != 0) return medians;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string flag = "--dpbtrf_threads=" + std::to_string(threads);
  char* args[] = {self, flag.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self, &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(out[0]);
  if (spawned != 0) return medians;
  int status = 0;
  waitpid(child, &status, 0);
  std::istringstream lines(text);
  int grid = 0;
  double ms = 0;
  while (lines >> grid >> ms) medians[grid] = ms;
  return medians;
}

// The child's side: OpenBLAS on `threads` threads from the start, then
// dpbtrf timed on each grid, "grid milliseconds" per line.
int timeLapackOnThreads(char** argv, int threads) {
  fixOpenBlasThreads(argv, threads);
  for (int grid : kThreadGrids) {
    const Problem& p = problem(grid);
    std::vector<double> work(p.size());
    std::vector<double> times;
    const int repetitions = 9, iterations = factorIterations(grid);
    for (int r = 0; r < repetitions; ++r) {
      double total = 0;
      for (int it = 0; it < iterations; ++it) {
        std::memcpy(work.data(), p.model.bandedStiffness.data(), p.size() * sizeof(double));
        const Clock::time_point start = Clock::now();
        if (lapackFactor(work.data(), p.n(), p.bw()) != 0) return 1;
        total += seconds(start, Clock::now());
      }
      times.push_back(1000.0 * total / iterations);
    }
    std::sort(times.begin(), times.end());
    std::printf("%d %.4f\n", grid, times[times.size() / 2]);
  }
  return 0;
}

// The console report, and the median of every benchmark kept for the table.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
          !run.error_occurred) {
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
  }
  std::map<std::string, double> medians;  // milliseconds
};

void printRatios(const std::map<std::string, double>& medians) {
  auto median = [&](const char* what, int grid, Method m, int threads = 0) {
    auto it = medians.find(benchName(what, grid, m, threads));
    return it == medians.end() ? 0.0 : it->second;
  };
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf(
      "\nMedians in milliseconds, same run. Kernels: %s. OpenBLAS: %s, core %s, 1 thread.\n",
      kernels::name(kernels::fastestAvailable()), openblas_get_config(), openblas_get_corename());
  std::printf("%-9s %9s %5s | %9s %8s %8s %12s %10s | %9s %8s %8s %12s\n", "grid", "equations",
              "band", "factor:ref", "kernel", "dpbtrf", "kernel/lapack", "ref/kernel", "solve:ref",
              "kernel", "dpbtrs", "kernel/lapack");
  for (int grid : kGrids) {
    const double fr = median("factor", grid, Method::kReference);
    const double fk = median("factor", grid, Method::kKernel);
    const double fl = median("factor", grid, Method::kLapack);
    const double sr = median("solve", grid, Method::kReference);
    const double sk = median("solve", grid, Method::kKernel);
    const double sl = median("solve", grid, Method::kLapack);
    const std::string name = std::to_string(grid) + "x" + std::to_string(grid);
    std::printf("%-9s %9d %5d | %9.2f %8.2f %8.2f %12.2fx %9.1fx | %9.3f %8.3f %8.3f %12.2fx\n",
                name.c_str(), 3 * grid * grid, 3 * grid + 6, fr, fk, fl, ratio(fk, fl),
                ratio(fr, fk), sr, sk, sl, ratio(sk, sl));
  }

  std::map<int, std::map<int, double>> lapack;  // threads -> grid -> ms
  for (int grid : kThreadGrids) lapack[1][grid] = median("factor", grid, Method::kLapack);
  for (int threads : kLapackThreadCounts) {
    for (auto [grid, ms] : lapackOnThreads(threads)) lapack[threads][grid] = ms;
  }
  std::printf(
      "\nFactorisation on threads, medians in milliseconds (this process may use %d "
      "processors); ratios to dpbtrf on one thread and on its best thread count.\n",
      usableProcessors());
  for (int grid : kThreadGrids) {
    double bestLapack = 0;
    int bestThreads = 1;
    std::printf("%dx%d  dpbtrf:", grid, grid);
    for (auto& [threads, byGrid] : lapack) {
      const double ms = byGrid[grid];
      std::printf("  %d thr %.2f", threads, ms);
      if (ms > 0 && (bestLapack == 0 || ms < bestLapack)) {
        bestLapack = ms;
        bestThreads = threads;
      }
    }
    std::printf("\n");
    const double one = lapack[1][grid];
    const double single = median("factor", grid, Method::kThreads, 1);
    for (int threads : kThreadCounts) {
      const double ms = median("factor", grid, Method::kThreads, threads);
      std::printf(
          "%dx%d  ours on %d thread%s: %7.2f   speed-up %.2fx   / dpbtrf 1 thread %.2fx   / "
          "dpbtrf best (%d thr) %.2fx\n",
          grid, grid, threads, threads == 1 ? " " : "s", ms, ratio(single, ms), ratio(ms, one),
          bestThreads, ratio(ms, bestLapack));
    }
  }
  std::printf("\nSmall bands: factorisation in microseconds on 1, 2 and 4 threads.\n");
  for (int grid : kCrossoverGrids) {
    std::printf("%2dx%-2d band %3d:", grid, grid, 3 * grid + 6);
    for (int threads : kCrossoverThreads) {
      std::printf("  %d thr %8.1f", threads,
                  1000.0 * median("factor", grid, Method::kThreads, threads));
    }
    std::printf("\n");
  }
}

}  // namespace
}  // namespace slab::bench

int main(int argc, char** argv) {
  constexpr std::string_view lapackFlag = "--dpbtrf_threads=";
  if (argc == 2 && std::string_view(argv[1]).starts_with(lapackFlag)) {
    return slab::bench::timeLapackOnThreads(argv, std::atoi(argv[1] + lapackFlag.size()));
  }
  slab::bench::keepOpenBlasOnOneThread(argv);
  std::vector<char*> args(argv, argv + argc);
  bool interleavingGiven = false;
  for (char* a : args) interleavingGiven |= std::strstr(a, "random_interleaving") != nullptr;
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (!interleavingGiven) args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  slab::bench::registerAll();
  slab::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  slab::bench::printRatios(reporter.medians);
  benchmark::Shutdown();
  return 0;
}
