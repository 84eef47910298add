// Reinforcement design moments by the Wood-Armer rules: the bending moments
// that bars along x and along y must carry so that, with the twisting moment
// folded in, the normal moment resisted on every section through the joint
// is at least the normal moment applied there. Signs as in the report:
// positive moment is tension on the bottom. Bottom moments are >= 0, top
// moments <= 0; all in foot-kips per foot.
#pragma once

namespace slab {

struct DesignMoments {
  double bottomX = 0;  // bars along x, bottom face (carried on sections x = constant)
  double bottomY = 0;
  double topX = 0;  // bars along x, top face
  double topY = 0;
};

// From the bending moments mx, my and the twisting moment mxy at a point.
DesignMoments woodArmer(double mx, double my, double mxy);

}  // namespace slab
