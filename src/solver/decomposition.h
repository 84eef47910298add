// Cholesky factorisation of the restrained band in place, A = U^T U: column 1
// of row i then holds 1 / U(i, i), column j >= 2 holds U(i, i + j - 1).
// The structure is unstable when its restraints let it move as a rigid body
// (checked exactly, on the grid, before factoring) or when a pivot is not
// positive; both throw UnstableStructure.
#pragma once

#include <stdexcept>

#include "model/slab_model.h"
#include "report/report_writer.h"

namespace slab {

class UnstableStructure : public std::runtime_error {
 public:
  UnstableStructure() : std::runtime_error("STRUCTURE UNSTABLE;NO SOLUTION") {}
};

// True when some rigid-body motion w = c0 + c1 x + c2 y other than zero
// (thetaX = -c2, thetaY = c1 at every joint) satisfies every restraint.
bool allowsRigidBodyMotion(const SlabModel& model);

// Throws UnstableStructure when allowsRigidBodyMotion; then factors. With
// more than 300 equations, `screen` (when given) shows the progress line:
// a count of the rows done every 100 rows, the same whatever the equation
// order of the band.
void decomposeBand(SlabModel& model, ReportWriter* screen);

// The straightforward transcription of the factorisation, kept as the
// reference the fast kernel must match bit for bit. False when a pivot is
// not positive (the band is then partly factored).
bool decomposeBandReference(OneBasedMatrix<double>& band, int equationCount, int bandWidth);

// Rows firstRow..lastRow of that same factorisation by the vector kernel
// (solver/band_kernels.h), the rows above already factored (so the whole
// run can be taken in pieces with progress between). Bit for bit the
// reference, also in what it leaves behind when it stops: false at the first
// pivot that is not positive, that row untouched.
bool decomposeBandRows(OneBasedMatrix<double>& band, int equationCount, int bandWidth, int firstRow,
                       int lastRow);

}  // namespace slab
