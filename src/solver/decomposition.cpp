#include "solver/decomposition.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/processors.h"
#include "solver/band_kernels.h"

namespace slab {

int factorisationThreads(int equationCount, int bandWidth, const ThreadChoice& choice) {
  int threads = 1;
  bool chosen = false;
  if (choice.setting != nullptr && *choice.setting != '\0') {
    char* end = nullptr;
    errno = 0;
    const long asked = std::strtol(choice.setting, &end, 10);
    if (errno == 0 && *end == '\0' && asked >= 1 && asked <= kMostThreads) {
      threads = static_cast<int>(asked);
      chosen = true;
    }
  }
  if (!chosen && choice.processors >= kFewestThreads && bandWidth >= kThreadedBandWidth) {
    threads = std::min(choice.processors, kDefaultThreads);
  }
  // The threads' working copies stay within a tenth of the band and 4 MiB.
  const double allowance = 0.1 * 8.0 * equationCount * bandWidth + 4.0 * 1024 * 1024;
  while (threads > 1 &&
         static_cast<double>(kernels::parallelWorkingBytes(bandWidth, threads)) > allowance) {
    --threads;
  }
  return threads;
}

int factorisationThreads(int equationCount, int bandWidth) {
  return factorisationThreads(equationCount, bandWidth,
                              {std::getenv("SLAB_THREADS"), usableProcessors()});
}

int decomposeBandRowsInParallel(OneBasedMatrix<double>& band, int equationCount, int bandWidth,
                                int firstRow, int lastRow, int threads,
                                const std::function<void(int)>& progress) {
  static const kernels::InstructionSet fastest = kernels::fastestAvailable();
  return kernels::factorRowsInParallel(fastest, band.data(), equationCount, bandWidth, firstRow,
                                       lastRow, threads, progress);
}

void decomposeBand(SlabModel& model, ReportWriter* screen) {
  if (allowsRigidBodyMotion(model)) throw UnstableStructure();
  const int n = model.equationCount;
  // Large systems take a while: show a row count every 100 rows.
  const bool progress = screen != nullptr && n > 300;
  if (progress) {
    screen->line("");
    screen->text("decomposing stiffness matrix ......");
  }
  const int threads = factorisationThreads(n, model.bandWidth);
  if (threads == 1) {
    for (int first = 1; first <= n; first += 100) {
      const int last = std::min(n, first + 99);
      if (!decomposeBandRows(model.bandedStiffness, n, model.bandWidth, first, last)) {
        throw UnstableStructure();
      }
      if (progress && last % 100 == 0) screen->number(last);
    }
    return;
  }
  // The same numbers as rows are done by every thread: each hundred rows
  // factored, and on a pivot stop the hundreds above the row that stopped.
  int shown = 0;
  auto show = [&](int rowsDone) {
    for (; progress && shown + 100 <= rowsDone; shown += 100) screen->number(shown + 100);
  };
  const int done =
      decomposeBandRowsInParallel(model.bandedStiffness, n, model.bandWidth, 1, n, threads, show);
  show(done);
  if (done < n) throw UnstableStructure();
}

}  // namespace slab
