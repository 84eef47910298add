// Bending moments MX, MY and twisting moment MXY per unit width (kip-inches
// per inch, the same number as foot-kips per foot) at one corner of one plate,
// from the 12-term deflection polynomial fitted to its joint displacements.
// Each joint takes its moments from exactly one plate: the plate row above it
// (the top row of joints from the top row of plates), from the plate to its
// right in the left half of the row (columns 1..ceil(NC/2)), to its left in
// the right half.
#pragma once

#include "model/slab_model.h"

namespace slab {

struct JointMoments {
  double mx = 0;
  double my = 0;
  double mxy = 0;
};

struct PlateCorner {
  int plate = 0;
  int corner = 0;  // 1 upper right, 2 upper left, 3 lower left, 4 lower right
};

// The plate and corner that serve the joint of grid row r, column c.
PlateCorner plateForJoint(const SlabModel& model, int row, int column);
// The moments at that corner of that plate, from model.displacementVector.
JointMoments momentsAtCorner(const SlabModel& model, PlateCorner where);
JointMoments momentsAtJoint(const SlabModel& model, int row, int column);

}  // namespace slab
