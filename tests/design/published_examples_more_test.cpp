// More of the design rules against figures published by others: the
// serviceability combinations of EN 1990, the final shrinkage strain of
// EN 1992-1-1 3.1.4, the two-way shear stress of ACI 318 at a long column and
// the time factor of its long-term deflection. As in
// published_examples_test.cpp: the example's inputs as a fixture, its printed
// figures as the expected values, the source named beside it, and where our
// figure differs from the source's the reason stated and checked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/aci318_punching.h"
#include "design/cracked_section.h"
#include "design/ec2_concrete.h"
#include "design/ec2_shrinkage.h"
#include "design/en1990_combinations.h"
#include "design/printed_figures.h"

namespace slab {
namespace {

// Whether a combination of `equation` with exactly these factors (one per
// case, in the cases' order) was generated.
::testing::AssertionResult generated(const std::vector<GeneratedCombination>& all,
                                     const std::string& equation,
                                     const std::vector<double>& factors) {
  for (const GeneratedCombination& c : all) {
    if (c.equation != equation || c.factors.size() != factors.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < factors.size(); ++i) {
      same = same && std::abs(c.factors[i] - factors[i]) < 1e-12;
    }
    if (same) return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "no " << equation << " combination with factors";
  for (double f : factors) failure << " " << f;
  return failure;
}

// ---------------------------------------------------------------------------
// "Steel Buildings in Europe", Part 3: Actions (ArcelorMittal / SCI, pages 3-5
// and 3-6 as published on infosteel.be for the multi-storey and the
// single-storey volumes), with the recommended values of EN 1990: expression
// 6.10 "with snow as the leading variable action: Ed = 1,35 G + 1,5 S + (1,5
// x 0,6) W = 1,35 G + 1,5 S + 0,9 W; with wind as the leading variable
// action: Ed = 1,35 G + 1,5 W + (1,5 x 0,5) S = 1,35 G + 1,5 W + 0,75 S";
// characteristic "Ed = G + S + 0,6 W", "Ed = G + W + 0,5 S",
// "Ed = G + S + 0,7 Q (Q being the imposed load in an office building)";
// frequent "Ed = G + 0,2 S (psi2 = 0 for the wind action)", "Ed = G + 0,2 W
// (psi2 = 0 for the snow load)", "Ed = G + 0,2 S + 0,3 Q". Snow psi0 = 0.5,
// psi1 = 0.2, psi2 = 0 are Table A1.1's values for sites at most 1000 m above
// sea level.
TEST(PublishedExamples, En1990CharacteristicAndFrequentCombinationsWithSnowAndWind) {
  const En1990Parameters recommended;
  {
    const std::vector<DesignLoadCase> cases = {{"G", LoadCategory::permanent, ""},
                                               {"S", LoadCategory::snow, "at most 1000 m"},
                                               {"W", LoadCategory::wind, ""}};
    const auto all = en1990Combinations(cases, UltimateForm::equation610, recommended);
    EXPECT_TRUE(generated(all, "EN 1990 (6.10)", {1.35, 1.5, 0.9}));
    EXPECT_TRUE(generated(all, "EN 1990 (6.10)", {1.35, 0.75, 1.5}));
    EXPECT_TRUE(generated(all, "EN 1990 (6.14b)", {1, 1, 0.6}));
    EXPECT_TRUE(generated(all, "EN 1990 (6.14b)", {1, 0.5, 1}));
    EXPECT_TRUE(generated(all, "EN 1990 (6.15b)", {1, 0.2, 0}));
    EXPECT_TRUE(generated(all, "EN 1990 (6.15b)", {1, 0, 0.2}));
  }
  const std::vector<DesignLoadCase> cases = {{"G", LoadCategory::permanent, ""},
                                             {"S", LoadCategory::snow, "at most 1000 m"},
                                             {"Q", LoadCategory::imposed, "office"}};
  const auto all = en1990Combinations(cases, UltimateForm::equation610, recommended);
  EXPECT_TRUE(generated(all, "EN 1990 (6.14b)", {1, 1, 0.7}));
  EXPECT_TRUE(generated(all, "EN 1990 (6.15b)", {1, 0.2, 0.3}));
}

// ---------------------------------------------------------------------------
// Final shrinkage strain, EN 1992-1-1 3.1.4(6).
//
// eurocodeapplied.com, "Calculation of concrete creep coefficient &
// shrinkage strain - Eurocode 2" (printout of 21 Nov 2019, its project "SIP
// Water Tank"): fck = 30 MPa, Ac = 0.4 m^2, u = 0.5 m, RH = 70 %, cement
// class N, ts = 7 days: "Final shrinkage strain eps_cs(inf, ts) = 30.35
// x10-5". And the Concrete Centre style spreadsheet "C660 - Estimation of
// drying shrinkage according to EN1992-1-1" (as shared on scribd.com,
// "Drying"): C30/37, class N, RH 60 %: "Nominal unrestrained drying
// shrinkage eps_cd,0 432 microstrain".
//
// Both sources evaluate eps_cd,0 by the expression of Annex B (B.11, B.12),
// from which Table 3.2 was tabulated to two decimals of a per mille; the rule
// interpolates Table 3.2, as 3.1.4(6) gives it. Between the table's rows
// and columns the two differ by the table's rounding and its straight-line
// interpolation: 0.3525 per mille against B.11's 0.3621 at C30/37 and 70 %
// (-2.7 %), 0.435 against 0.432 at 60 %. The test shows that (a) the sources'
// figures are B.11 to their printed digits with the rule's kh (Table 3.3) and
// autogenous strain (3.12), (b) the rule's Table 3.2 is B.11 rounded at every
// entry, so the rule's figures differ from these sources only between the
// table's points, and (c) what that difference is here.
double annexBNominalDryingShrinkage(double fck, double relativeHumidity) {
  // B.11, B.12 for cement class N (alpha_ds1 = 4, alpha_ds2 = 0.12), fcm0 = 10 MPa,
  // RH0 = 100 %.
  const double betaRh = 1.55 * (1 - std::pow(relativeHumidity / 100, 3));
  return 0.85 * (220 + 110 * 4) * std::exp(-0.12 * meanCompressiveStrength(fck) / 10) * 1e-6 *
         betaRh;
}

TEST(PublishedExamples, Ec2FinalShrinkageStrain) {
  const double h0 = 2 * 0.4e6 / 500;  // 1600 mm
  EXPECT_DOUBLE_EQ(ec2ShrinkageKh(h0), 0.70);
  EXPECT_DOUBLE_EQ(ec2AutogenousShrinkage(30), 50e-6);

  // (a) The printed figures by B.11 with the rule's kh and autogenous strain.
  EXPECT_TRUE(printedAs(
      (ec2ShrinkageKh(h0) * annexBNominalDryingShrinkage(30, 70) + ec2AutogenousShrinkage(30)) /
          1e-5,
      30.35, 2));
  EXPECT_TRUE(printedAs(annexBNominalDryingShrinkage(30, 60) / 1e-6, 432, 0));

  // (b) Table 3.2 as the rule holds it is B.11 rounded to 0.01 per mille at
  // every printed entry (RH 100 %: no drying, 0.00).
  for (double fck : {20.0, 40.0, 60.0, 80.0, 90.0}) {
    for (double rh : {20.0, 40.0, 60.0, 80.0, 90.0}) {
      SCOPED_TRACE(testing::Message() << "fck " << fck << ", RH " << rh);
      EXPECT_TRUE(printedAs(ec2NominalDryingShrinkage(fck, rh) * 1000,
                            std::round(annexBNominalDryingShrinkage(fck, rh) * 1e5) / 100, 2));
    }
  }

  // (c) Between the table's points: 0.70 x 0.3525e-3 + 50e-6 = 29.675e-5
  // against the source's 30.35e-5, and 435 against 432 microstrain.
  EXPECT_NEAR(ec2FinalShrinkage(30, 70, h0), 29.675e-5, 1e-12);
  EXPECT_NEAR(ec2NominalDryingShrinkage(30, 60), 435e-6, 1e-12);
}

// ---------------------------------------------------------------------------
// Deflection of a cracked slab strip by the curvatures of EN 1992-1-1 7.4.3:
// Dlubal Software, RF-CONCRETE Members online manual, 9.1.5 "Determination of
// Deflection" (dlubal.com, document 004672), a simply supported strip, C20/25
// (fctm = 2.2 MPa), d = 0.17 m, As = 4.45 cm^2, leff = 4.21 m, sustained
// load (beta = 0.5): "Mcr = fctm W1 = 2.2 x 0.007270 x 10^3 = 16.0 kNm";
// "sigma_s,cr = Mcr / (As (d - x/3)) = 16.0 10^-3 / (4.45 10^-4 (0.17 -
// 0.04683/3)) = 232.87 N/mm2"; "zeta = 1 - 1.0 x 0.5 x (232.87 / 269.26)^2
// = 0.63"; "1/rm = 0.63 x 0.01417 + (1 - 0.63) x 0.00304 = 0.01005 m-1";
// "f = 5/48 x 4.21^2 x 0.01005 = 18.6 mm".
//
// The page read does not print the section's h and b, the effective modular
// ratio, the shrinkage strain or the moment. h = 200 mm and b = 1 m with
// alpha_e = Es / Ec,eff = 20 (Ec,eff = 10 GPa: Ecm = 30 GPa and phi = 2) are
// the values that give both its W1 and its x; the moment is the one that
// gives its sigma_s = 269.26 MPa, M = sigma_s As (d - x/3) = 18.50 kNm/m;
// eps_cs = 0.50 per mille is the round value that gives both of its
// curvatures, which include the shrinkage curvature of 7.21 (its 0.00304
// and 0.01417 are the load's 0.00262 and 0.01093 plus 0.00042 and 0.00324).
TEST(PublishedExamples, Ec2CrackedDeflectionByCurvatures) {
  const double d = 170, as = 445, ecEff = 10000, shrinkage = 0.5e-3;
  const TransformedSection s = transformedSection(200, d, as, 200000, ecEff, 2.2);
  // W1 = 0.0072706 m^3 and x = 46.82 mm: with the section inferred as above,
  // each is within one unit of the source's last printed digit.
  EXPECT_NEAR(s.inertiaUncracked / (200 - s.neutralAxisUncracked) / 1e9, 0.007270, 1e-6);
  EXPECT_TRUE(printedAs(s.crackingMoment, 16.0, 1));
  EXPECT_NEAR(s.neutralAxisCracked, 46.83, 0.01);

  const double moment = 269.26 * as * (d - s.neutralAxisCracked / 3) / 1e6;
  const Curvature c = ec2Curvature(s, ecEff, moment, 0.5);
  EXPECT_TRUE(printedAs(c.zeta, 0.63, 2));
  // The two states' curvatures, load and shrinkage, per metre.
  const double uncracked = (c.uncracked + ec2ShrinkageCurvature(s, d, as, shrinkage, 0)) * 1000;
  const double cracked = (c.cracked + ec2ShrinkageCurvature(s, d, as, shrinkage, 1)) * 1000;
  EXPECT_TRUE(printedAs(uncracked, 0.00304, 5));
  EXPECT_TRUE(printedAs(cracked, 0.01417, 5));

  // The interpolated curvature: ours with zeta = 0.626 is 0.01001 m^-1 and
  // the deflection 18.48 mm (0.6 % less); the source multiplies by its rounded zeta =
  // 0.63, with which the same curvatures give its 0.01005 and 18.6 mm.
  const double mean = (c.value + ec2ShrinkageCurvature(s, d, as, shrinkage, c.zeta)) * 1000;
  EXPECT_NEAR(mean, 0.01001, 5e-6);
  const double source = 0.63 * cracked + 0.37 * uncracked;
  EXPECT_TRUE(printedAs(source, 0.01005, 5));
  EXPECT_TRUE(printedAs(5.0 / 48 * 4.21 * 4.21 * source * 1000, 18.6, 1));
  EXPECT_NEAR(5.0 / 48 * 4.21 * 4.21 * mean * 1000, 18.48, 0.005);
}

// ---------------------------------------------------------------------------
// ACI 318 two-way shear at a long column: Computers and Structures' software
// verification "ACI 318-14 RC-PN Example 001, Slab Punching Shear Design"
// (published on usermanual.wiki): a 10 in flat slab, f'c = 4000 psi, columns
// 12 in x 36 in, Table 1 at grid B-2 (interior): "Shear Capacity (ksi) 0.158"
// by hand and by the program. For a column with beta = 36 / 12 = 3 the
// least of the three stresses of Table 22.6.5.2 is (2 + 4 / beta) sqrt(f'c)
// = 3.333 x 63.25 = 210.8 psi, and phi = 0.75 gives 158.1 psi. The excerpt
// read does not give d; for every d from 3.7 in (where 2 + 40 d / b0 would
// fall below 2 + 4 / beta) to the slab's 10 in the figure is the same, and
// with d below 10 in ACI 318-19's size factor is 1, so both editions agree.
// (Its shear stress, 0.1930 ksi, includes the transfer of unbalanced moments
// whose values the excerpt does not give; it is not matched here.)
TEST(PublishedExamples, Aci318TwoWayShearCapacityAtALongColumn) {
  for (double depth : {4.0, 8.5, 9.9}) {
    SCOPED_TRACE(depth);
    Aci318PunchingInput in;
    in.column = {ColumnShape::rectangular, 12, 36, ColumnPosition::interior, true};
    in.depth = depth;
    in.fc = 4000;
    in.shear = 100000;
    const Aci318PunchingResult r = aci318Punching(in);
    EXPECT_DOUBLE_EQ(r.betaColumn, 3);
    EXPECT_DOUBLE_EQ(r.lambdaS, 1);
    EXPECT_NEAR(r.vc, (2 + 4.0 / 3) * std::sqrt(4000.0), 1e-9);
    EXPECT_TRUE(printedAs(r.phiVc / 1000, 0.158, 3));
  }
}

// The size factor of ACI 318-19 22.5.5.1.3 below 1: "the size effect factor
// of a 1000mm thick [member] reduces the shear resistance of an element to
// around 63% of the original strength" (structuresimply.blogspot.com, "Size
// Factor", February 2024, taking d = 1000 mm). The rule works in inches,
// lambda_s = sqrt(2 / (1 + d / 10)) = 0.6365 for d = 39.37 in; the source's
// 63 % is ACI 318M's SI form sqrt(2 / (1 + 0.004 d)) = 0.6325, whose 0.004
// rounds 1 / 254 (0.6 % apart, the rounding of the SI coefficients).
TEST(PublishedExamples, Aci318SizeFactorOfADeepSlab) {
  Aci318PunchingInput in;
  in.column = {ColumnShape::rectangular, 24, 24, ColumnPosition::interior, true};
  in.depth = 1000 / 25.4;
  in.fc = 4000;
  const Aci318PunchingResult r = aci318Punching(in);
  EXPECT_NEAR(r.lambdaS, std::sqrt(2 / (1 + 1000 / 254.0)), 1e-12);
  EXPECT_TRUE(printedAs(std::sqrt(2 / (1 + 0.004 * 1000)), 0.63, 2));
  EXPECT_NEAR(r.lambdaS / std::sqrt(2 / (1 + 0.004 * 1000)), 1.0063, 1e-4);
  // Every stress of Table 22.6.5.2 carries it: here 4 lambda_s sqrt(f'c).
  EXPECT_NEAR(r.vc, 4 * r.lambdaS * std::sqrt(4000.0), 1e-9);
}

// ACI 318 24.2.4.1.3, the time-dependent factor xi for sustained loads as
// tabulated by wikiengineer.com ("Long Term Deflection for Concrete"): "i =
// 1.0 (for 3 months), 1.2 (for 6 months), 1.4 (for 1 year), 2.0 (for 5+
// years)", with lambda = xi / (1 + 50 rho'): 2.0 with no compression steel.
TEST(PublishedExamples, Aci318LongTermTimeFactor) {
  struct Row {
    double months, xi;
  };
  for (const Row row : {Row{3, 1.0}, Row{6, 1.2}, Row{12, 1.4}, Row{60, 2.0}, Row{120, 2.0}}) {
    SCOPED_TRACE(row.months);
    EXPECT_DOUBLE_EQ(aciTimeFactor(row.months), row.xi);
  }
  EXPECT_DOUBLE_EQ(aciLongTermMultiplier(aciTimeFactor(60), 0), 2.0);
}

}  // namespace
}  // namespace slab
