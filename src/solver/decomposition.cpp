#include "solver/decomposition.h"

#include <algorithm>

namespace slab {

void decomposeBand(SlabModel& model, ReportWriter* screen) {
  if (allowsRigidBodyMotion(model)) throw UnstableStructure();
  const int n = model.equationCount;
  // Large systems take a while: show a row count every 100 rows.
  const bool progress = screen != nullptr && n > 300;
  if (progress) {
    screen->line("");
    screen->text("decomposing stiffness matrix ......");
  }
  for (int first = 1; first <= n; first += 100) {
    const int last = std::min(n, first + 99);
    if (!decomposeBandRows(model.bandedStiffness, n, model.bandWidth, first, last)) {
      throw UnstableStructure();
    }
    if (progress && last % 100 == 0) screen->number(last);
  }
}

}  // namespace slab
