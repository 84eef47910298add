// The load vector of one load case: vertical joint loads in kips on the deflZ
// entries 3j, from a uniform load, concentrated loads and line loads. The
// spacings are in inches here.
#pragma once

#include "model/load_records.h"
#include "model/slab_model.h"

namespace slab {

// Zeroes the load and reaction vectors and the uniform load.
void resetLoads(SlabModel& model);
// Each plate's q a b / 144 kips, a quarter to each corner.
void addUniformLoad(SlabModel& model);
// On a joint to that joint, otherwise bilinear shares to the cell's corners.
void addConcentratedLoad(SlabModel& model, const ConcentratedLoad& load);
// w times the stretch length, half to each end joint of every stretch.
void addLineLoad(SlabModel& model, const LineLoad& load);
// The sum of the deflZ entries of the load vector, kips, in joint order.
double totalVerticalLoad(const SlabModel& model);

}  // namespace slab
