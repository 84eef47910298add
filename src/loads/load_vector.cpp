#include "loads/load_vector.h"

#include <cmath>

namespace slab {

namespace {

// deflZ entry of the joint in grid row `row`, column `column`; 0 when the
// joint is not on the grid.
int deflectionEquation(const SlabModel& model, int row, int column) {
  if (row < 1 || row > model.horizontalLineCount || column < 1 ||
      column > model.verticalLineCount) {
    return 0;
  }
  return 3 * ((row - 1) * model.verticalLineCount + column);
}

void addShare(SlabModel& model, int row, int column, float share) {
  const int n = deflectionEquation(model, row, column);
  // A point on the top or right grid line sends a zero share beyond the grid.
  if (n != 0) model.loadVector(n) = model.loadVector(n) + share;
}

}  // namespace

void resetLoads(SlabModel& model) {
  model.loadVector.fill(0.0f);
  model.reactionVector.fill(0.0);
  model.uniformLoad = 0.0f;
}

void addUniformLoad(SlabModel& model) {
  for (int plate = 1; plate <= model.plateCount; ++plate) {
    for (int corner = 1; corner <= 4; ++corner) {
      const int n = 3 * model.plateTable(plate, corner);
      // With the spacings in inches, q a b / 144 is the plate's load in kips;
      // 576 = 4 corners x 144 square inches per square foot.
      model.loadVector(n) =
          model.uniformLoad * model.horizontalSpacing * model.verticalSpacing / 576.0f +
          model.loadVector(n);
    }
  }
}

void addConcentratedLoad(SlabModel& model, const ConcentratedLoad& load) {
  const float r = load.rowPosition;
  const float c = load.columnPosition;
  // Positions off the slab are refused when read; never index with them.
  if (!(r >= 1.0f && r <= static_cast<float>(model.horizontalLineCount) && c >= 1.0f &&
        c <= static_cast<float>(model.verticalLineCount))) {
    return;
  }
  const int ir = static_cast<int>(std::floor(r));
  const int ic = static_cast<int>(std::floor(c));
  const float p = load.load;
  if (r == static_cast<float>(ir) && c == static_cast<float>(ic)) {
    addShare(model, ir, ic, p);
    return;
  }
  // Bilinear shares over the cell: a up from row ir, b right from column ic.
  const float a = r - static_cast<float>(ir);
  const float b = c - static_cast<float>(ic);
  const float left = (1.0f - b) * p;
  const float right = p * b;
  const float w1 = (1.0f - a) * left;
  const float w2 = (1.0f - a) * right;
  const float w3 = left * a;
  const float w4 = right * a;
  addShare(model, ir, ic, w1);
  addShare(model, ir, ic + 1, w2);
  addShare(model, ir + 1, ic, w3);
  addShare(model, ir + 1, ic + 1, w4);
}

void addLineLoad(SlabModel& model, const LineLoad& load) {
  const int nc = model.verticalLineCount;
  const int nr = model.horizontalLineCount;
  const int stretches = load.endLine - load.startLine;
  if (stretches <= 0) return;
  const float w = load.load;
  // Each stretch carries w times its length in feet (spacing / 12); half of
  // that goes to each end joint, hence 24.
  if (load.orientation == "ROW") {
    if (load.lineNumber < 1 || load.lineNumber > nr || load.startLine < 1 || load.endLine > nc) {
      return;  // refused when read
    }
    for (int s = 1; s <= stretches; ++s) {
      const int j1 = (load.lineNumber - 1) * nc + load.startLine + s - 1;
      const int j2 = j1 + 1;
      model.loadVector(3 * j1) = w * model.horizontalSpacing / 24.0f + model.loadVector(3 * j1);
      model.loadVector(3 * j2) = w * model.horizontalSpacing / 24.0f + model.loadVector(3 * j2);
    }
  } else if (load.orientation == "COLUMN") {
    if (load.lineNumber < 1 || load.lineNumber > nc || load.startLine < 1 || load.endLine > nr) {
      return;  // refused when read
    }
    for (int s = 1; s <= stretches; ++s) {
      const int j1 = (load.startLine + s - 2) * nc + load.lineNumber;
      const int j2 = j1 + nc;
      model.loadVector(3 * j1) = w * model.verticalSpacing / 24.0f + model.loadVector(3 * j1);
      model.loadVector(3 * j2) = w * model.verticalSpacing / 24.0f + model.loadVector(3 * j2);
    }
  }
}

double totalVerticalLoad(const SlabModel& model) {
  double sum = 0;
  for (int joint = 1; joint <= model.jointCount; ++joint) {
    sum += static_cast<double>(model.loadVector(3 * joint));
  }
  return sum;
}

}  // namespace slab
