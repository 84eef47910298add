// Slabs for the results tests, built with the program's own phases: grid,
// edge restraints, assembly and factorisation once, then load cases solved
// on it. Spacings are given in feet and held in inches, as in a run.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "common/grid_fixture.h"
#include "loads/load_vector.h"
#include "model/grid_model.h"
#include "model/slab_model.h"
#include "solver/decomposition.h"
#include "solver/restraints.h"
#include "solver/substitution.h"
#include "stiffness/banded_assembly.h"
#include "supports/edge_restraints.h"

namespace slab::testing {

struct SlabShape {
  int rows = 5;                 // horizontal grid lines (joints up a column)
  int columns = 5;              // vertical grid lines (joints along a row)
  float rowSpacingFeet = 5;     // between horizontal grid lines (plate side in y)
  float columnSpacingFeet = 5;  // between vertical grid lines (plate side in x)
  float thickness = 8;
  float modulus = 3000;
  float poisson = 0.15f;
  std::array<int, 4> edges{kPinned, kPinned, kPinned, kPinned};  // bottom, left, top, right
};

// The grid and its arrays with the spacings already in inches; no restraints.
inline SlabModel gridOnly(const SlabShape& shape) {
  return fixture::gridModel({shape.rows, shape.columns, shape.rowSpacingFeet,
                             shape.columnSpacingFeet, shape.thickness, shape.modulus, shape.poisson,
                             shape.edges});
}

// Restrained, assembled and factored: ready for load cases.
inline SlabModel factoredSlab(const SlabShape& shape) {
  SlabModel model = gridOnly(shape);
  for (int edge = 1; edge <= 4; ++edge) restrainEdge(model, edge);
  restrainCorners(model);
  createBandedStiffness(model);
  assembleStiffness(model);
  applyStiffnessRestraints(model);
  decomposeBand(model, nullptr);
  return model;
}

// The loads of one load case; uniform in kips per square foot.
struct LoadSet {
  float uniform = 0;
  std::vector<ConcentratedLoad> points;
  std::vector<LineLoad> lines;
};

inline ConcentratedLoad pointLoad(float row, float column, float kips) {
  ConcentratedLoad load;
  load.rowPosition = row;
  load.columnPosition = column;
  load.load = kips;
  return load;
}

inline LineLoad lineLoad(std::string orientation, int line, int start, int end, float kipsPerFoot) {
  LineLoad load;
  load.orientation = std::move(orientation);
  load.lineNumber = line;
  load.startLine = start;
  load.endLine = end;
  load.load = kipsPerFoot;
  return load;
}

// Loads the case and solves it, leaving the displacements in the model and
// the negated restrained loads in the reaction vector.
inline void solveCase(SlabModel& model, const LoadSet& loads) {
  resetLoads(model);
  model.uniformLoad = loads.uniform;
  if (loads.uniform != 0.0f) addUniformLoad(model);
  for (const ConcentratedLoad& load : loads.points) addConcentratedLoad(model, load);
  for (const LineLoad& load : loads.lines) addLineLoad(model, load);
  applyLoadRestraints(model);
  solveLoadCase(model);
}

}  // namespace slab::testing
