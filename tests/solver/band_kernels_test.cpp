// The vector kernels against the straightforward loops, byte for byte: the
// factors, the pivot stop and the displacements must be the very same
// doubles, on assembled slabs and on random band matrices chosen to reach
// every ragged edge of the blocks (band widths around the vector and block
// sizes, systems shorter than the band, subnormal fill-in, signed zeros);
// the threaded factorisation too, on 1, 2, 3, 4 and 7 threads, whole and in
// pieces.
#include "solver/band_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "solver/test_slab.h"

namespace slab {
namespace {

using kernels::InstructionSet;

std::vector<InstructionSet> instructionSets() {
  std::vector<InstructionSet> sets{InstructionSet::kPortable};
  if (kernels::fastestAvailable() == InstructionSet::kAvx2) sets.push_back(InstructionSet::kAvx2);
  return sets;
}

// First differing entry as "(i, j) a vs b", or "" when the bytes agree.
std::string firstDifference(const OneBasedMatrix<double>& a, const OneBasedMatrix<double>& b) {
  for (int i = 1; i <= a.rows(); ++i) {
    for (int j = 1; j <= a.cols(); ++j) {
      if (std::memcmp(&a(i, j), &b(i, j), sizeof(double)) != 0) {
        std::ostringstream where;
        where << "(" << i << ", " << j << ") " << a(i, j) << " vs " << b(i, j);
        return where.str();
      }
    }
  }
  return "";
}

bool sameBytes(const OneBased<double>& a, const OneBased<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
}

const int kThreadCounts[] = {1, 2, 3, 4, 7};

// The last row the factorisation gets through: the row before the first
// pivot that is not positive, or n.
int rowsFactored(const OneBasedMatrix<double>& band, int n, int bw) {
  OneBasedMatrix<double> rows = band;
  for (int i = 1; i <= n; ++i) {
    if (!kernels::factorRows(InstructionSet::kPortable, rows.data(), n, bw, i, i)) return i - 1;
  }
  return n;
}

// Factors by the threaded kernel on `threads` threads (whole, or in pieces
// of `piece` rows); the last row factored.
int factorOnThreads(InstructionSet set, OneBasedMatrix<double>& band, int n, int bw, int threads,
                    int piece, std::vector<int>* reports = nullptr) {
  int reached = 0;
  for (int first = 1; reached == first - 1 && first <= n; first += piece) {
    const int last = std::min(n, first + piece - 1);
    std::function<void(int)> report;
    if (reports != nullptr) report = [reports](int rows) { reports->push_back(rows); };
    reached = kernels::factorRowsInParallel(set, band.data(), n, bw, first, last, threads, report);
  }
  return reached;
}

// On every thread count, whole and in pieces: the bytes of the
// straightforward loops, the row it stops at, and progress reports that
// never go back nor past what is factored.
void expectParallelFactorsIdentical(const OneBasedMatrix<double>& band, int n, int bw,
                                    const OneBasedMatrix<double>& reference) {
  const int factored = rowsFactored(band, n, bw);
  for (InstructionSet set : instructionSets()) {
    for (int threads : kThreadCounts) {
      SCOPED_TRACE(testing::Message() << kernels::name(set) << ", " << threads << " threads");
      OneBasedMatrix<double> whole = band;
      std::vector<int> reports;
      EXPECT_EQ(factorOnThreads(set, whole, n, bw, threads, n, &reports), factored);
      EXPECT_EQ(firstDifference(whole, reference), "");
      EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
      if (!reports.empty()) {
        EXPECT_LE(reports.back(), factored);
      }
      OneBasedMatrix<double> pieces = band;
      EXPECT_EQ(factorOnThreads(set, pieces, n, bw, threads, 41), factored);
      EXPECT_EQ(firstDifference(pieces, reference), "");
    }
  }
}

// Factors with the reference loops and with each kernel; all must agree,
// including where a pivot stops the factorisation part way.
void expectFactorsIdentical(const OneBasedMatrix<double>& band, int n, int bw) {
  OneBasedMatrix<double> reference = band;
  const bool referenceOk = decomposeBandReference(reference, n, bw);
  expectParallelFactorsIdentical(band, n, bw, reference);
  for (InstructionSet set : instructionSets()) {
    SCOPED_TRACE(kernels::name(set));
    OneBasedMatrix<double> fast = band;
    EXPECT_EQ(kernels::factorRows(set, fast.data(), n, bw, 1, n), referenceOk);
    EXPECT_EQ(firstDifference(fast, reference), "");
    // In pieces, as the progress line takes it.
    OneBasedMatrix<double> pieces = band;
    bool ok = true;
    for (int first = 1; ok && first <= n; first += 37) {
      ok = kernels::factorRows(set, pieces.data(), n, bw, first, std::min(n, first + 36));
    }
    EXPECT_EQ(ok, referenceOk);
    EXPECT_EQ(firstDifference(pieces, reference), "");
  }
}

void expectSolutionsIdentical(const OneBasedMatrix<double>& factors, const OneBased<float>& loads,
                              int n, int bw) {
  OneBased<double> reference(n);
  substituteReference(factors, loads, reference, n, bw);
  for (InstructionSet set : instructionSets()) {
    SCOPED_TRACE(kernels::name(set));
    OneBased<double> fast(n);
    fast.fill(-7.0);  // nothing of an earlier solution may leak in
    kernels::substitute(set, factors.data(), n, bw, loads.data(), fast.data());
    EXPECT_TRUE(sameBytes(fast, reference));
  }
}

TEST(BandKernels, AssembledSlabsFactorAndSolveBitForBit) {
  struct Case {
    int rows, columns;
    float rowSpacingFt, columnSpacingFt, thickness;
    std::array<int, 4> edges;
  };
  // Band widths 15 to 129 (3 columns + 6): below, at and across the block
  // widths; grids shorter than their band; all edge conditions.
  const Case cases[] = {
      {2, 2, 5, 5, 8, {1, 1, 1, 1}},          {3, 3, 5, 4, 8, {2, 0, 1, 0}},
      {9, 3, 2, 7, 6, {1, 1, 1, 1}},          {4, 14, 5, 5, 8, {2, 2, 2, 2}},
      {12, 10, 6, 5, 10, {0, 1, 2, 1}},       {16, 16, 5, 5, 8, {1, 1, 1, 1}},
      {6, 41, 0.5f, 40, 9, {2, 0, 2, 0}},     {40, 6, 100, 0.01f, 8, {1, 2, 1, 2}},
      {7, 30, 1e-3f, 1e3f, 30, {2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
    fixture::SlabShape shape;
    shape.rows = c.rows;
    shape.columns = c.columns;
    shape.rowSpacingFt = c.rowSpacingFt;
    shape.columnSpacingFt = c.columnSpacingFt;
    shape.thickness = c.thickness;
    shape.edges = c.edges;
    SlabModel model = fixture::buildSlab(shape);
    assembleStiffness(model);
    applyStiffnessRestraints(model);
    const int n = model.equationCount, bw = model.bandWidth;
    expectFactorsIdentical(model.bandedStiffness, n, bw);

    const OneBasedMatrix<double> unfactored = model.bandedStiffness;
    if (!decomposeBandReference(model.bandedStiffness, n, bw)) continue;  // a free slab
    resetLoads(model);
    model.uniformLoad = 0.125f;
    addUniformLoad(model);
    ConcentratedLoad point;
    point.rowPosition = 0.5f * static_cast<float>(c.rows + 1);
    point.columnPosition = 1.75f;
    point.load = -3.5f;
    addConcentratedLoad(model, point);
    applyLoadRestraints(model);
    expectSolutionsIdentical(model.bandedStiffness, model.loadVector, n, bw);

    // The displacements from factors formed on threads, byte for byte.
    OneBased<double> reference(n);
    substituteReference(model.bandedStiffness, model.loadVector, reference, n, bw);
    for (int threads : kThreadCounts) {
      SCOPED_TRACE(testing::Message() << threads << " threads");
      OneBasedMatrix<double> factors = unfactored;
      ASSERT_EQ(factorOnThreads(kernels::fastestAvailable(), factors, n, bw, threads, n), n);
      OneBased<double> solution(n);
      kernels::substitute(kernels::fastestAvailable(), factors.data(), n, bw,
                          model.loadVector.data(), solution.data());
      EXPECT_TRUE(sameBytes(solution, reference));
    }
  }
}

// A random symmetric band, positive definite by a dominant diagonal, with
// couplings scaled by `scale` to the power of their distance from the
// diagonal (so a scale of 1e-80 drives the fill-in into subnormals), some
// couplings exactly zero or negative zero, and the rest signed at random.
OneBasedMatrix<double> randomBand(int n, int bw, double scale, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  OneBasedMatrix<double> band(n, bw);
  for (int i = 1; i <= n; ++i) {
    band(i, 1) = 2.0 * bw + 4.0 * std::abs(uniform(random));
    double size = 1.0;
    for (int j = 2; j <= bw; ++j) {
      size *= scale;
      const double draw = uniform(random);
      if (draw > 0.9) {
        band(i, j) = 0.0;
      } else if (draw < -0.9) {
        band(i, j) = -0.0;
      } else {
        band(i, j) = uniform(random) * size;
      }
    }
  }
  return band;
}

TEST(BandKernels, RandomBandsFactorAndSolveBitForBit) {
  struct Case {
    int n, bw;
    double scale;
  };
  const Case cases[] = {
      {1, 1, 1},        {5, 1, 1},        {1, 7, 1},     {6, 9, 1},      {3, 3, 1},
      {40, 2, 1},       {50, 4, 1},       {61, 5, 1},    {70, 16, 1},    {90, 17, 1},
      {100, 47, 1},     {130, 48, 1},     {140, 49, 1},  {200, 50, 1},   {33, 100, 1},
      {300, 97, 1},     {260, 130, 1},    {340, 318, 1}, {120, 40, 0.5}, {150, 60, 1e-3},
      {180, 70, 1e-80}, {90, 33, 1e-300},
  };
  unsigned seed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "n " << c.n << ", band " << c.bw << ", scale " << c.scale);
    const OneBasedMatrix<double> band = randomBand(c.n, c.bw, c.scale, seed++);
    expectFactorsIdentical(band, c.n, c.bw);

    OneBasedMatrix<double> factors = band;
    ASSERT_TRUE(decomposeBandReference(factors, c.n, c.bw));
    std::mt19937 random(seed++);
    std::uniform_real_distribution<float> uniform(-10.0f, 10.0f);
    OneBased<float> loads(c.n);
    for (int i = 1; i <= c.n; ++i) loads(i) = i % 5 == 0 ? 0.0f : uniform(random);
    expectSolutionsIdentical(factors, loads, c.n, c.bw);
  }
}

TEST(BandKernels, SubnormalFillInIsReallyReached) {
  // Guards the case above: the scaled band does factor into subnormals.
  OneBasedMatrix<double> factors = randomBand(180, 70, 1e-80, 19);
  ASSERT_TRUE(decomposeBandReference(factors, 180, 70));
  int subnormals = 0;
  for (int i = 1; i <= 180; ++i) {
    for (int j = 1; j <= 70; ++j) subnormals += std::fpclassify(factors(i, j)) == FP_SUBNORMAL;
  }
  EXPECT_GT(subnormals, 0);
}

TEST(BandKernels, PivotStopsAtTheSameRowLeavingTheSameBand) {
  // Rows 1..row-1 factor, then the pivot of `row` is not positive, or NaN
  // (which the test lets through, as the straightforward loops do).
  struct Case {
    int n, bw, row;
    double pivot;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {60, 20, 1, 0.0},    {60, 20, 37, -1.0}, {120, 53, 100, 0.0},
      {120, 53, 119, nan}, {30, 40, 12, -0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " pivot " << c.pivot);
    // The rows above stay positive definite; row `row` starts from the
    // given diagonal and only loses from there.
    OneBasedMatrix<double> band = randomBand(c.n, c.bw, 1, 77);
    band(c.row, 1) = c.pivot;
    expectFactorsIdentical(band, c.n, c.bw);
  }
}

}  // namespace
}  // namespace slab

namespace slab {
namespace {

TEST(BandKernels, AFailingProgressReportStopsEveryThreadAndIsPassedOn) {
  // The report of the first hundred rows throws: every thread stops (none
  // is left waiting for the others) and the exception reaches the caller.
  OneBasedMatrix<double> band = randomBand(900, 60, 1, 5);
  for (int threads : kThreadCounts) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    OneBasedMatrix<double> work = band;
    const std::function<void(int)> report = [](int) { throw std::runtime_error("no screen"); };
    EXPECT_THROW(kernels::factorRowsInParallel(kernels::fastestAvailable(), work.data(), 900, 60, 1,
                                               900, threads, report),
                 std::runtime_error);
  }
}

}  // namespace
}  // namespace slab
