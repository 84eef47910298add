// A model whose input fields are set directly, as the reader would set them,
// with its counts, arrays and plate table and the spacings in inches: the
// state of a run just before the edge restraints. Test fixtures build on it.
#pragma once

#include <array>

#include "model/grid_model.h"
#include "model/slab_model.h"

namespace slab::fixture {

struct GridFields {
  int rows = 0;                 // horizontal grid lines
  int columns = 0;              // vertical grid lines
  float rowSpacingFeet = 0;     // between horizontal grid lines (plate side in y)
  float columnSpacingFeet = 0;  // between vertical grid lines (plate side in x)
  float thickness = 0;          // inches
  float modulus = 0;            // ksi
  float poisson = 0;
  std::array<int, 4> edges{};  // bottom, left, top, right
};

inline SlabModel gridModel(const GridFields& fields) {
  SlabModel model;
  model.horizontalLineCount = fields.rows;
  model.verticalSpacing = fields.rowSpacingFeet;
  model.verticalLineCount = fields.columns;
  model.horizontalSpacing = fields.columnSpacingFeet;
  model.thickness = fields.thickness;
  model.elasticModulus = fields.modulus;
  model.poissonRatio = fields.poisson;
  model.loadCaseCount = 1;
  model.edgeConditions = fields.edges;
  deriveCounts(model);
  createArrays(model);
  convertSpacingsToInches(model);
  fillPlateTable(model);
  return model;
}

}  // namespace slab::fixture
