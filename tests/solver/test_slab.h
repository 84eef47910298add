// A slab built the way a run builds it, without reading a file: grid counts,
// arrays, spacings in inches, edge restraints, plate table and band storage.
// Tests set the fields they care about and drive the phases themselves.
#pragma once

#include <array>
#include <optional>

#include "common/grid_fixture.h"
#include "loads/load_vector.h"
#include "model/grid_model.h"
#include "model/slab_model.h"
#include "solver/decomposition.h"
#include "solver/restraints.h"
#include "solver/substitution.h"
#include "stiffness/banded_assembly.h"
#include "supports/edge_restraints.h"

namespace slab::fixture {

struct SlabShape {
  int rows = 3;                // horizontal grid lines
  int columns = 3;             // vertical grid lines
  float rowSpacingFt = 5;      // between horizontal grid lines
  float columnSpacingFt = 5;   // between vertical grid lines
  std::array<int, 4> edges{};  // bottom, left, top, right
  float thickness = 8;         // inches
  float modulus = 3600;        // ksi
  float poisson = 0.3f;
  // The band's equation order; unset, the one the program chooses.
  std::optional<EquationOrder> order;
};

inline SlabModel buildSlab(const SlabShape& shape) {
  SlabModel model = gridModel({shape.rows, shape.columns, shape.rowSpacingFt, shape.columnSpacingFt,
                               shape.thickness, shape.modulus, shape.poisson, shape.edges});
  if (shape.order) useEquationOrder(model, *shape.order);
  for (int edge = 1; edge <= 4; ++edge) restrainEdge(model, edge);
  restrainCorners(model);
  createBandedStiffness(model);
  return model;
}

// Assembly, restraints on the stiffness, stability check and factorisation.
inline void formAndFactor(SlabModel& model) {
  assembleStiffness(model);
  applyStiffnessRestraints(model);
  decomposeBand(model, nullptr);
}

// One load case of a uniform load q (kips per square foot) on a factored slab.
inline void solveUniform(SlabModel& model, float q) {
  resetLoads(model);
  model.uniformLoad = q;
  addUniformLoad(model);
  applyLoadRestraints(model);
  solveLoadCase(model);
}

inline double deflection(const SlabModel& model, int row, int column) {
  return model.displacementVector(3 * jointNumber(model, row, column));
}

}  // namespace slab::fixture
