#include "design/envelope.h"

#include <gtest/gtest.h>

namespace slab {
namespace {

// One joint's values in a made-up set of results.
CaseResults oneJoint(const char* name, double deflZ, double mx, double bottomX, double topY) {
  CaseResults results;
  results.name = name;
  JointResult j;
  j.joint = 1;
  j.row = 1;
  j.column = 1;
  j.deflZ = deflZ;
  j.moments.mx = mx;
  j.design.bottomX = bottomX;
  j.design.topY = topY;
  results.joints.push_back(j);
  JointResult other = j;
  other.joint = 2;
  other.column = 2;
  other.deflZ = -deflZ;
  results.joints.push_back(other);
  return results;
}

TEST(Envelope, EachExtremeNamesTheCaseThatGivesItAndTheFirstWinsATie) {
  const CaseResults dead = oneJoint("case1", 0.10, 2.0, 2.0, -1.0);
  const CaseResults live = oneJoint("case2", 0.30, -1.0, 2.0, -0.5);
  const CaseResults uls = oneJoint("ULS", 0.20, 5.0, 1.0, -3.0);
  const Envelope envelope = envelopeOf({&dead, &live, &uls});
  ASSERT_EQ(envelope.joints.size(), 2u);
  const JointEnvelope& e = envelope.joints[0];
  EXPECT_EQ(e.maxDeflZ.value, 0.30);
  EXPECT_EQ(envelope.nameOf(e.maxDeflZ), "case2");
  EXPECT_EQ(e.minDeflZ.value, 0.10);
  EXPECT_EQ(envelope.nameOf(e.minDeflZ), "case1");
  EXPECT_EQ(envelope.nameOf(e.maxMX), "ULS");
  EXPECT_EQ(envelope.nameOf(e.minMX), "case2");
  EXPECT_EQ(e.maxBottomX.value, 2.0);
  EXPECT_EQ(envelope.nameOf(e.maxBottomX), "case1");  // case2 ties, the first keeps it
  EXPECT_EQ(envelope.nameOf(e.minTopY), "ULS");
  EXPECT_EQ(e.minTopY.value, -3.0);
  // The second joint deflects the other way: its maximum is the least negative.
  const JointEnvelope& f = envelope.joints[1];
  EXPECT_EQ(f.joint, 2);
  EXPECT_EQ(envelope.nameOf(f.maxDeflZ), "case1");
  EXPECT_EQ(envelope.nameOf(f.minDeflZ), "case2");
}

}  // namespace
}  // namespace slab
