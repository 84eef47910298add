#include "plate_band.h"

#include "app/analysis.h"
#include "loads/load_vector.h"
#include "model/grid_model.h"
#include "solver/restraints.h"
#include "stiffness/banded_assembly.h"

namespace slab::bench {

SlabModel plateBand(int grid) {
  SlabModel model;
  model.horizontalLineCount = grid;
  model.verticalSpacing = 0.5f;
  model.verticalLineCount = grid;
  model.horizontalSpacing = 0.5f;
  model.thickness = 8;
  model.elasticModulus = 3600;
  model.poissonRatio = 0.2f;
  model.loadCaseCount = 1;
  model.edgeConditions = {1, 1, 1, 1};
  deriveCounts(model);
  createArrays(model);
  restrainAndNumber(model);
  assembleStiffness(model);
  applyStiffnessRestraints(model);

  resetLoads(model);
  model.uniformLoad = 0.15f;
  addUniformLoad(model);
  ConcentratedLoad point;
  point.rowPosition = 0.5f * static_cast<float>(grid) + 0.25f;
  point.columnPosition = 0.5f * static_cast<float>(grid) - 0.75f;
  point.load = 12;
  addConcentratedLoad(model, point);
  applyLoadRestraints(model);
  return model;
}

}  // namespace slab::bench
