// The design rules against worked examples published by others: each
// example's inputs as a fixture, its printed figures as the expected values
// and its source named beside it. A figure is matched to the digits printed
// (half a unit of the last printed digit) unless a comment says why the
// source's own rounding moves its last digit; where an example uses other
// national choices than ours, the rule is run with the example's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "design/aci318_punching.h"
#include "design/asce7_combinations.h"
#include "design/cracked_section.h"
#include "design/ec2_bending.h"
#include "design/ec2_concrete.h"
#include "design/ec2_parameters.h"
#include "design/ec2_punching.h"
#include "design/en1990_combinations.h"
#include "design/printed_figures.h"
#include "design/us_units.h"

namespace slab {
namespace {

// ---------------------------------------------------------------------------
// Eurocode 2 flat slab, 300 mm thick on 400 x 400 columns, C30/37, fyk = 500
// MPa, designed with the UK National Annex: the flat slab example published
// as "Design grid line" and "Punching shear edge column" on eurocode.us
// (pages of a concrete-structures-to-Eurocode-2 text that cite "Concise EC2"
// tables, The Concrete Centre's). The UK set is ours too (Ec2Parameters::uk()):
// alpha_cc = 0.85 in bending, v_Rd,max = 0.5 nu fcd, kmax = 2.0.

// "Design grid line": d = 300 - 30 - 20 - 20/2 = 240 mm, moments per metre.
struct GridLineStrip {
  const char* where;
  double moment;     // kNm/m
  double k;          // printed K (0: not printed)
  double z;          // printed z, mm
  double as;         // printed As = MEd / (fyd z), mm^2/m
  double tolerance;  // on As, mm^2/m
};

TEST(PublishedExamples, Ec2FlatSlabBendingDesignGridLine) {
  const GridLineStrip strips[] = {
      // K = 113.3e6 / (1000 x 240^2 x 30) = 0.0656, printed 0.065; z = 225 mm
      // from the table, ours 225.20. The source divides by its rounded
      // z = 225 (113.3e6 / (225 x 434.8) = 1158); with z = 225.20 the area
      // is 1157.1, so its last digit is matched to one unit.
      {"column strip, hogging", 113.3, 0.065, 225, 1158, 1.0},
      // z = 0.95 d = 228 mm "by inspection": 75.5e6 / (228 x 434.78) =
      // 761.6, printed 761 (with fyd rounded to 435: 761.2).
      {"column strip, sagging", 75.5, 0, 228, 761, 1.0},
      {"middle strip, sagging", 37.1, 0, 228, 374, 0.5},
      {"middle strip, hogging", 18.5, 0, 228, 187, 0.5},
  };
  for (const GridLineStrip& s : strips) {
    SCOPED_TRACE(s.where);
    const Ec2BendingResult r = ec2Bending({s.moment, 240, 300, 30, 500}, Ec2Parameters::uk());
    if (s.k > 0) {
      EXPECT_NEAR(r.k, s.k, 0.001);
    }
    EXPECT_TRUE(printedAs(r.leverArm, s.z, 0));
    ASSERT_TRUE(r.asRequired);
    EXPECT_NEAR(*r.asRequired, s.as, s.tolerance);
    // "As,min = 0.26 x 0.30 x 30^0.666 x 1000 x 240 / 500 = 361 mm2/m"
    // (9.3.1.1, 9.2.1.1), which governs the middle strip's hogging.
    EXPECT_TRUE(printedAs(r.asMin, 361, 0));
    EXPECT_EQ(r.minimumGoverns, s.moment < 30);
  }
}

// "Punching shear edge column" (column C1): VEd = 1.18 x 516.5 = 609.5 kN,
// beta = 1.4 (6.4.3(6)), d = 250 mm, rho_lx = 0.0080 (perpendicular to the
// edge), rho_ly = 0.0069.
Ec2PunchingInput edgeColumnC1() {
  Ec2PunchingInput in;
  in.column = {ColumnShape::rectangular, 400, 400, ColumnPosition::edge, true};
  in.depthX = in.depthY = 250;
  in.fck = 30;
  in.shear = 609.5;
  in.rhoX = 0.0080;
  in.rhoY = 0.0069;
  in.betaMethod = BetaMethod::simplified;
  return in;
}

TEST(PublishedExamples, Ec2FlatSlabPunchingAtAnEdgeColumn) {
  const Ec2PunchingResult r = ec2Punching(edgeColumnC1(), Ec2Parameters::uk());
  // "u0 = c2 + 3d < c2 + 2c1 = 400 + 750 < 3 x 400 mm = 1150 mm",
  // "vEd = 1.4 x 609.5 x 10^3 / 1150 x 250 = 2.97 MPa", v_Rd,max = 5.28 MPa.
  EXPECT_DOUBLE_EQ(r.u0, 1150);
  EXPECT_DOUBLE_EQ(r.beta, 1.4);
  EXPECT_TRUE(printedAs(r.vEdU0, 2.97, 2));
  EXPECT_TRUE(printedAs(r.vRdMax, 5.28, 2));
  // "u1 = c2 + 2c1 + pi x 2d = 2771 mm", "1.4 x 609.5 x 10^3 / 2771 x 250 =
  // 1.23 MPa", k = 1.89, rho = (0.0080 x 0.0069)^0.5 = 0.0074,
  // "vRd,c = 0.18 / 1.5 x 1.89 x (100 x 0.0074 x 30)^0.333 = 0.64 MPa".
  EXPECT_TRUE(printedAs(r.u1, 2771, 0));
  EXPECT_TRUE(printedAs(r.vEdU1, 1.23, 2));
  EXPECT_TRUE(printedAs(r.k, 1.89, 2));
  EXPECT_TRUE(printedAs(r.rhoL, 0.0074, 4));
  EXPECT_TRUE(printedAs(r.vRdc, 0.64, 2));
  // "punching shear reinforcement required" (1.23 <= kmax v_Rd,c = 1.28).
  EXPECT_EQ(r.outcome, PunchingOutcome::needsShearReinforcement);
  // "uout = 609.5 x 1.4 x 10^3 / (250 x 0.64) = 5333 mm" (6.54): the
  // source divides by its rounded v_Rd,c; with 0.63977 it is 5335.1.
  EXPECT_NEAR(r.uOutEf, 5333, 2.5);

  // With the recommended kmax = 1.5 of EN 1992-1-1 the same column may not
  // be reinforced: 1.23 MPa > 1.5 x 0.64 = 0.96 MPa.
  EXPECT_EQ(ec2Punching(edgeColumnC1(), Ec2Parameters::recommended()).outcome,
            PunchingOutcome::thickenSlab);
}

// The interior column C2 of The Concrete Centre's "Worked Examples to
// Eurocode 2" (Volume 1), example 3.4.10, pp. 82-83, as its inputs and
// figures are quoted in a public punching-shear validation table (the
// book's page itself was not at hand): 400 x 400 column, h = 300 mm,
// d_x = 260, d_y = 240 mm, rho_x = 0.0085, rho_y = 0.0048, C30/37,
// VEd = 1204.8 kN; u1 = 4741 mm, vEd = 1.17 MPa, vRd,c = 0.61 MPa,
// vRd,max = 5.28 MPa, punching reinforcement required. beta = 1.15
// (6.4.3(6)) is the value that gives 1.17.
TEST(PublishedExamples, Ec2FlatSlabPunchingAtAnInteriorColumn) {
  Ec2PunchingInput in;
  in.column = {ColumnShape::rectangular, 400, 400, ColumnPosition::interior, true};
  in.depthX = 260;
  in.depthY = 240;
  in.fck = 30;
  in.shear = 1204.8;
  in.rhoX = 0.0085;
  in.rhoY = 0.0048;
  in.betaMethod = BetaMethod::simplified;
  const Ec2PunchingResult r = ec2Punching(in, Ec2Parameters::uk());
  EXPECT_DOUBLE_EQ(r.d, 250);
  // 1600 + 4 pi 250 = 4741.59: the table prints 4741, one unit below.
  EXPECT_NEAR(r.u1, 4741, 1.0);
  EXPECT_TRUE(printedAs(r.vEdU1, 1.17, 2));
  EXPECT_TRUE(printedAs(r.vRdc, 0.61, 2));
  EXPECT_TRUE(printedAs(r.vRdMax, 5.28, 2));
  EXPECT_EQ(r.outcome, PunchingOutcome::needsShearReinforcement);
}

// The internal column of eurocodeapplied.com's "Punching shear design for
// internal column with rectangular cross-section" (recommended values of
// EN 1992-1-1), its results as quoted in a public verification test: C30/37,
// d_y = 350, d_z = 340 mm, 754 mm^2/m each way (rho = 7.54e-4 / d), so lightly
// reinforced that v_min of 6.3N governs v_Rd,c; v_Ed,1 = 0.409 MPa is
// 0.9126672 of v_Rd,c and v_Ed,0 = 1.623 MPa is 0.3842330 of v_Rd,max.
TEST(PublishedExamples, Ec2PunchingResistanceGovernedByTheMinimum) {
  Ec2PunchingInput in;
  in.column = {ColumnShape::rectangular, 400, 400, ColumnPosition::interior, true};
  in.depthX = 350;
  in.depthY = 340;
  in.fck = 30;
  in.rhoX = 7.54e-4 / 0.350;
  in.rhoY = 7.54e-4 / 0.340;
  const Ec2PunchingResult r = ec2Punching(in, Ec2Parameters::recommended());
  EXPECT_NEAR(r.vRdc, 0.409 / 0.9126672377747078, 1e-4 * r.vRdc);
  EXPECT_NEAR(r.vRdMax, 1.623 / 0.3842329545454545, 1e-4 * r.vRdMax);
}

// EN 1992-1-1 Table 3.1 (as reproduced by buildinghow.com, "Concrete and
// Steel"): fcm, fctm (MPa, one decimal) and Ecm (GPa, whole) of every class,
// from the table's expressions fcm = fck + 8, fctm = 0.30 fck^(2/3) (2.12
// ln(1 + fcm/10) above C50/60), Ecm = 22 (fcm/10)^0.3.
TEST(PublishedExamples, Ec2ConcreteTableThreeOne) {
  struct Row {
    double fck, fcm, fctm, ecm;
  };
  const Row rows[] = {{12, 20, 1.6, 27}, {16, 24, 1.9, 29}, {20, 28, 2.2, 30}, {25, 33, 2.6, 31},
                      {30, 38, 2.9, 33}, {35, 43, 3.2, 34}, {40, 48, 3.5, 35}, {45, 53, 3.8, 36},
                      {50, 58, 4.1, 37}, {55, 63, 4.2, 38}, {60, 68, 4.4, 39}, {70, 78, 4.6, 41},
                      {80, 88, 4.8, 42}, {90, 98, 5.0, 44}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fck);
    EXPECT_DOUBLE_EQ(meanCompressiveStrength(row.fck), row.fcm);
    EXPECT_TRUE(printedAs(meanTensileStrength(row.fck), row.fctm, 1));
    EXPECT_TRUE(printedAs(meanElasticModulus(row.fck) / 1000, row.ecm, 0));
  }
}

// ---------------------------------------------------------------------------
// Load combinations: the design value of an action effect from the
// characteristic values of the cases, sum of factor x value.

// The largest design value over the generated combinations whose equation
// is `equation` ("EN 1990 (6.10)", "EN 1990 (6.14b)", "ASCE 7 2.3.1 (2)").
double largestValue(const std::vector<GeneratedCombination>& all, const std::string& equation,
                    const std::vector<double>& values) {
  double largest = -INFINITY;
  for (const GeneratedCombination& c : all) {
    if (c.equation != equation) continue;
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) sum += c.factors[i] * values[i];
    largest = std::max(largest, sum);
  }
  return largest;
}

// "UK load combinations", steelcalculator.pages.dev, "Worked Example - Office
// Floor Beam" (UK National Annex to EN 1990, expression 6.10): Gk = 35 kN/m,
// Qk,1 = 20 kN/m imposed, Qk,2 = 3 kN/m partitions, both office loads
// (psi0 = 0.7, psi2 = 0.3). "ULS (Set B): 1.35 x 35 + 1.5 x 20 + 1.5 x 0.7 x
// 3 = 80.4 kN/m", "SLS characteristic: 35 + 20 + 0.7 x 3 = 57.1 kN/m", "SLS
// quasi-permanent: 35 + 0.3 x 20 + 0.3 x 3 = 41.9 kN/m".
TEST(PublishedExamples, En1990OfficeFloorBeam) {
  const std::vector<DesignLoadCase> cases = {{"G", LoadCategory::permanent, ""},
                                             {"Q1", LoadCategory::imposed, "office"},
                                             {"Q2", LoadCategory::imposed, "office"}};
  const std::vector<double> values = {35, 20, 3};
  const auto all = en1990Combinations(cases, UltimateForm::equation610, En1990Parameters::uk());
  EXPECT_TRUE(printedAs(largestValue(all, "EN 1990 (6.10)", values), 80.4, 1));
  EXPECT_TRUE(printedAs(largestValue(all, "EN 1990 (6.14b)", values), 57.1, 1));
  EXPECT_TRUE(printedAs(largestValue(all, "EN 1990 (6.16b)", values), 41.9, 1));
}

// "Combinations of actions at ground st floor", eurocode.us (a wall of the
// same Eurocode 2 worked examples, UK National Annex, expression 6.10, wind
// psi0 = 0.5): Gk = 214.6 + 50.1 kN/m, Wk = 502.9 kN/m, Qk = 35.7 kN/m
// (psi0 = 0.7). "Wk is leading variable action. = 1.35 (214.6 + 50.1) + 1.5 x
// 502.9 + 1.5 x 0.7 x 35.7 = 1149.2 kN/m"; "assuming Qk is leading variable
// action. NEd = 1.35 (214.6 + 50.1) + 1.5 x 35.7 + 1.5 x 0.5 x 502.9 = 788.1".
TEST(PublishedExamples, En1990WallWithWindLeadingOrAccompanying) {
  const std::vector<DesignLoadCase> cases = {{"G1", LoadCategory::permanent, ""},
                                             {"G2", LoadCategory::permanent, ""},
                                             {"W", LoadCategory::wind, ""},
                                             {"Q", LoadCategory::imposed, "residential"}};
  const std::vector<double> values = {214.6, 50.1, 502.9, 35.7};
  const auto all = en1990Combinations(cases, UltimateForm::equation610, En1990Parameters::uk());
  EXPECT_TRUE(printedAs(largestValue(all, "EN 1990 (6.10)", values), 1149.2, 1));
  // The imposed load leading: the combination with 1.5 on Q and G unfavourable.
  bool found = false;
  for (const GeneratedCombination& c : all) {
    if (c.equation != "EN 1990 (6.10)" || c.factors[3] != 1.5 || c.factors[0] != 1.35) continue;
    if (c.factors[2] == 0) continue;  // the one with the wind accompanying
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) sum += c.factors[i] * values[i];
    EXPECT_TRUE(printedAs(sum, 788.1, 1));
    EXPECT_DOUBLE_EQ(c.factors[2], 0.75);
    found = true;
  }
  EXPECT_TRUE(found);
}

// "Design axial load ground st floor NEd", eurocode.us (a column of the same
// examples, UK National Annex, expressions 6.10a and 6.10b, xi = 0.925). The
// source reduces the floors' imposed load by alpha_n = 0.6 (EN 1991-1-1
// 6.3.1.2(11), not a combination rule) before combining, so the reduced
// values are the cases here. 6.10a: "1.35 x 5553.6 + 0.7 x 1.5 x 0.6 (279.8 +
// 1999.7) = 7497.4 + 1436.1 = 8933.4 kN". 6.10b: "0.925 x 1.35 x 5553.6 +
// 1.5 x 2237.5 x 0.6 + 0.7 x 1.5 x 42.0 = 1.25 x 5553.6 + ... = 6942.1 +
// 2013.8 + 44.1 = 9000.0 kN", the roof's 42.0 kN accompanying with psi0 = 0.7.
TEST(PublishedExamples, En1990ColumnBySixTenAAndSixTenB) {
  const En1990Parameters uk = En1990Parameters::uk();
  {
    const std::vector<DesignLoadCase> cases = {{"G", LoadCategory::permanent, ""},
                                               {"Q", LoadCategory::imposed, "office"}};
    const auto all = en1990Combinations(cases, UltimateForm::equations610ab, uk);
    EXPECT_TRUE(printedAs(largestValue(all, "EN 1990 (6.10a)", {5553.6, 0.6 * 2279.5}), 8933.4, 1));
  }
  const std::vector<DesignLoadCase> cases = {{"G", LoadCategory::permanent, ""},
                                             {"Qfloors", LoadCategory::imposed, "office"},
                                             {"Qroof", LoadCategory::imposed, "office"}};
  const std::vector<double> values = {5553.6, 0.6 * 2237.5, 42.0};
  const auto all = en1990Combinations(cases, UltimateForm::equations610ab, uk);
  // xi gammaG = 0.925 x 1.35 = 1.24875, which the source prints as 1.25, and
  // so its total: 1.24875 x 5553.6 + 2013.75 + 44.1 = 8992.9 against 9000.0
  // printed (0.08 %); every other factor and term is the source's.
  bool found = false;
  for (const GeneratedCombination& c : all) {
    // The floors leading, the roof accompanying, the permanent load unfavourable.
    if (c.equation != "EN 1990 (6.10b)" || c.factors[1] != 1.5 || c.factors[2] == 0 ||
        c.factors[0] == 1.0) {
      continue;
    }
    EXPECT_NEAR(c.factors[0], 1.25, 0.0013);
    EXPECT_DOUBLE_EQ(c.factors[2], 1.05);
    found = true;
  }
  EXPECT_TRUE(found);
  const double b = largestValue(all, "EN 1990 (6.10b)", values);
  EXPECT_NEAR(b, 9000.0, 7.5);
  // 6.10b governs, as in the source (9000.0 > 8933.4).
  EXPECT_GT(b, 8933.4);
}

// "Section 2.2 The Load Combination Equations", bgstructuralengineering.com
// (ASCE 7 strength combinations): "a particular member supports 5 kips dead
// load and 6 kips live load. Using LRFD LC-2, the combined design load equals
// 1.2 times the dead load plus 1.6 times the live load, or 15.6 kips."
TEST(PublishedExamples, Asce7DeadAndLive) {
  const std::vector<DesignLoadCase> cases = {{"D", LoadCategory::permanent, ""},
                                             {"L", LoadCategory::imposed, "office"}};
  const auto all = asce7Combinations(cases);
  EXPECT_TRUE(printedAs(largestValue(all, "ASCE 7 2.3.1 (2)", {5, 6}), 15.6, 1));
  EXPECT_TRUE(printedAs(largestValue(all, "ASCE 7 2.3.1 (1)", {5, 6}), 7.0, 1));
}

// ---------------------------------------------------------------------------
// Creep: "Calculation of concrete creep coefficient & shrinkage strain -
// Eurocode 2" (eurocodeapplied.com's printed calculation, EN 1992-1-1 3.1.4
// and Annex B): fck = 30 MPa, Ac = 0.4 m^2, u = 0.5 m (h0 = 2 Ac / u =
// 1600 mm), t0 = 7 days, T = 20 degrees C, RH = 70 %, cement class N:
// "Final creep coefficient phi(inf, t0) = 2.114". The source takes the age at
// loading through the temperature adjustment of B.10 even at 20 degrees C,
// t_T = 7 exp(-(4000 / (273 + 20) - 13.65)) = 6.9869 days (the constant 13.65
// is 4000 / 293 rounded); with that age the rule gives 2.1140, with 7 days
// exactly 2.1133.
TEST(PublishedExamples, Ec2CreepCoefficientOfAnnexB) {
  CreepInput in;
  in.fck = 30;
  in.relativeHumidity = 70;
  in.notionalSize = 2 * 0.4e6 / 500;
  in.cement = CementClass::n;
  in.ageAtLoading = 7 * std::exp(-(4000.0 / (273 + 20) - 13.65));
  EXPECT_TRUE(printedAs(ec2CreepCoefficient(in), 2.114, 3));
  in.ageAtLoading = 7;
  EXPECT_NEAR(ec2CreepCoefficient(in), 2.1133, 5e-5);
}

// ---------------------------------------------------------------------------
// ACI 318 two-way shear: "Concrete Punching Shear", calcady.com, "Step-by-
// Step Example Walkthrough": a 12 x 12 in interior column, d = 6 in,
// f'c = 4000 psi, 75 kips factored: "b0 = 2(12+6) + 2(12+6) = 72 inches",
// "4 x sqrt(4000) = 4 x 63.25 = 253 PSI", "Vc = 253 x 72 x 6 = 109,296 lbs =
// 109.3 kips", "phi*Vc = 0.75 x 109.3 = 82.0 kips", "75 kips < 82.0 kips ->
// PASSES". (d = 6 in is below 10 in, so lambda_s = 1 and ACI 318-19 gives
// the same; 4 sqrt(f'c) is the least of the three expressions here.)
TEST(PublishedExamples, Aci318TwoWayShearAtAnInteriorColumn) {
  Aci318PunchingInput in;
  in.column = {ColumnShape::rectangular, 12, 12, ColumnPosition::interior, true};
  in.depth = 6;
  in.fc = 4000;
  in.shear = 75000;
  const Aci318PunchingResult r = aci318Punching(in);
  EXPECT_DOUBLE_EQ(r.b0, 72);
  EXPECT_DOUBLE_EQ(r.lambdaS, 1.0);
  EXPECT_TRUE(printedAs(r.vc, 253, 0));
  EXPECT_TRUE(printedAs(r.vc * r.b0 * in.depth / 1000, 109.3, 1));
  EXPECT_TRUE(printedAs(r.phiVc * r.b0 * in.depth / 1000, 82.0, 1));
  EXPECT_TRUE(r.pass);
  EXPECT_EQ(r.outcome, AciPunchingOutcome::passes);
  EXPECT_NEAR(r.utilisation, 75.0 / 81.97, 5e-4);
}

// ACI 318 effective moment of inertia (Branson, 318-14 24.2.3.5a): a question
// with its answer published on gradepack.com: "A simply supported beam with
// dimensions of b = 14 in., h = 26 in., d = 23.5 in., and L = 22 ft supports a
// uniform service (unfactored) dead load of 1.479167 kips/ft including its
// own self weight plus a uniform service (unfactored) live load of 0.9
// kips/ft. The beam is reinforced with two No. 6 Grade 60 bars. The concrete
// strength is 7,300 psi (normal weight). ... The effective moment of inertia
// Ie = 5,939.7 in.4." Two No. 6 bars: 0.88 in^2; Ma = 2.379167 x 22^2 / 8.
TEST(PublishedExamples, Aci318EffectiveMomentOfInertia) {
  const AciDeflectionSection s = aciDeflectionSection(14, 26, 23.5, 0.88, 7300);
  const double ma = (1.479167 + 0.9) * (22.0 * 22.0) / 8 * 12000;  // lb-in
  const double ie = aciEffectiveInertia(s.grossInertia, s.crackedInertia, s.crackingMoment, ma,
                                        Aci318Edition::aci318_14);
  EXPECT_TRUE(printedAs(ie, 5939.7, 1));
}

// US customary units by their definitions (the international pound of
// 0.45359237 kg under standard gravity 9.80665 m/s^2, the inch of 25.4 mm):
// "Pascals [Pa] = pounds per square inch [lb/in2] * 453,592.37 * 980.665 ÷
// 64,516" (tinycalcs.com, "Pound per square inch to Pascal Converter"), and
// the worked examples of calculator.academy's "Lbs to Pascals Conversion
// Calculator": "25 x 6894.757293 = 172,368.93 Pa", "F = 500 x 4.4482216 =
// 2224.11 N".
TEST(PublishedExamples, UsCustomaryUnitsByDefinition) {
  EXPECT_NEAR(us::newtonsPerPound, 0.45359237 * 9.80665, 1e-15);
  EXPECT_NEAR(us::pascalsPerPsi, 453592.37 * 980.665 / 64516, 1e-9);
  EXPECT_TRUE(printedAs(25 * us::pascalsPerPsi, 172368.93, 2));
  EXPECT_TRUE(printedAs(500 * us::newtonsPerPound, 2224.11, 2));
  EXPECT_TRUE(printedAs(us::psiFromMpa(25 * us::pascalsPerPsi / 1e6), 25, 9));
}

}  // namespace
}  // namespace slab
