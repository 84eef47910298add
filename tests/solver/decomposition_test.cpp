#include "solver/decomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "report/byte_sink.h"
#include "report/report_writer.h"
#include "solver/test_slab.h"

namespace slab {
namespace {

using fixture::SlabShape;

OneBasedMatrix<double> band(int rows, int cols, std::initializer_list<double> values) {
  OneBasedMatrix<double> k(rows, cols);
  auto it = values.begin();
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= cols; ++j) k(i, j) = *it++;
  }
  return k;
}

TEST(BandFactor, PivotTestIsExact) {
  struct Case {
    double stiffness;
    bool accepted;
    double stored;  // 1 / sqrt(pivot), when accepted and not 0
  };
  const Case cases[] = {
      {1.0e-30, true, 1.0e15}, {std::numeric_limits<double>::denorm_min(), true, 0},
      {0.0, false, 0},         {-0.0, false, 0},
      {-1.0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pivot " << c.stiffness);
    OneBasedMatrix<double> k = band(1, 1, {c.stiffness});
    EXPECT_EQ(decomposeBandReference(k, 1, 1), c.accepted);
    if (c.accepted && c.stored != 0) {
      EXPECT_DOUBLE_EQ(k(1, 1), c.stored);
    }
  }
}

TEST(BandFactor, OneByOneStiffnessOfFourStoresOneHalf) {
  OneBasedMatrix<double> k = band(1, 1, {4.0});
  ASSERT_TRUE(decomposeBandReference(k, 1, 1));
  EXPECT_EQ(k(1, 1), 0.5);
}

TEST(BandFactor, PivotThatVanishesAfterEliminationStops) {
  // [[4, 2], [2, 1]]: U(1,2) = 1, so the second pivot is 1 - 1*1 = 0 exactly.
  OneBasedMatrix<double> singular = band(2, 2, {4, 2, 1, 0});
  EXPECT_FALSE(decomposeBandReference(singular, 2, 2));
  // [[4, 2], [2, 2]] leaves a second pivot of 1.
  OneBasedMatrix<double> regular = band(2, 2, {4, 2, 2, 0});
  EXPECT_TRUE(decomposeBandReference(regular, 2, 2));
  EXPECT_EQ(regular(1, 1), 0.5);
  EXPECT_EQ(regular(1, 2), 1.0);
  EXPECT_EQ(regular(2, 1), 1.0);  // 1 / sqrt(2 - 1)
}

// U^T U, with U read from the factored band, must give back the matrix.
void expectFactorsReproduce(const OneBasedMatrix<double>& original,
                            const OneBasedMatrix<double>& factored, int n, int bw) {
  auto u = [&](int i, int j) -> double {  // U(i, j), j >= i
    if (j - i + 1 > bw) return 0.0;
    return j == i ? 1.0 / factored(i, 1) : factored(i, j - i + 1);
  };
  for (int i = 1; i <= n; ++i) {
    for (int col = 1; col <= bw && i + col - 1 <= n; ++col) {
      const int j = i + col - 1;
      double sum = 0, size = 0;
      for (int k = std::max(1, j - bw + 1); k <= i; ++k) {
        sum += u(k, i) * u(k, j);
        size += std::abs(u(k, i) * u(k, j));
      }
      EXPECT_NEAR(sum, original(i, col), 1e-12 * size + 1e-300) << "(" << i << "," << j << ")";
    }
  }
}

TEST(BandFactor, FactorsOfARestrainedSlab) {
  SlabShape shape;
  shape.rows = 5;
  shape.columns = 4;
  shape.columnSpacingFt = 6;
  shape.edges = {2, 1, 0, 1};
  SlabModel model = fixture::buildSlab(shape);
  assembleStiffness(model);
  applyStiffnessRestraints(model);
  const OneBasedMatrix<double> original = model.bandedStiffness;
  ASSERT_TRUE(decomposeBandReference(model.bandedStiffness, model.equationCount, model.bandWidth));
  expectFactorsReproduce(original, model.bandedStiffness, model.equationCount, model.bandWidth);
  // A held equation is decoupled: unit factor, no coupling.
  for (int joint = 1; joint <= model.jointCount; ++joint) {
    for (int c = 1; c <= 3; ++c) {
      if (model.restraintTable(joint, c) == 0) continue;
      const int n = 3 * joint + c - 3;
      EXPECT_EQ(model.bandedStiffness(n, 1), 1.0) << "equation " << n;
      for (int j = 2; j <= model.bandWidth; ++j) {
        EXPECT_EQ(model.bandedStiffness(n, j), 0.0) << "equation " << n << " column " << j;
      }
    }
  }
}

TEST(Decomposition, InPiecesIsTheReferenceBitForBit) {
  // 11 x 11 joints: 363 equations, so the rows are taken 100 at a time.
  SlabShape shape;
  shape.rows = 11;
  shape.columns = 11;
  shape.edges = {1, 2, 1, 0};
  SlabModel model = fixture::buildSlab(shape);
  assembleStiffness(model);
  applyStiffnessRestraints(model);
  OneBasedMatrix<double> reference = model.bandedStiffness;
  ASSERT_TRUE(decomposeBandReference(reference, model.equationCount, model.bandWidth));
  decomposeBand(model, nullptr);
  for (int i = 1; i <= model.equationCount; ++i) {
    for (int j = 1; j <= model.bandWidth; ++j) {
      ASSERT_EQ(model.bandedStiffness(i, j), reference(i, j)) << "(" << i << "," << j << ")";
    }
  }
}

TEST(Decomposition, PivotOfZeroAfterTheCheckStillStops) {
  // Held against rigid motion, but the free equations carry no stiffness.
  SlabShape shape;
  shape.edges = {1, 1, 1, 1};
  SlabModel model = fixture::buildSlab(shape);
  model.bandedStiffness.fill(0.0);
  applyStiffnessRestraints(model);
  EXPECT_THROW(decomposeBand(model, nullptr), UnstableStructure);
}

TEST(Decomposition, ProgressLineOnTheScreenForLargeSystems) {
  struct Case {
    int rows, columns;
    std::array<int, 4> edges;
    std::string screen;
  };
  const Case cases[] = {
      // 300 equations: quiet.
      {10, 10, {1, 1, 1, 1}, ""},
      // 1200 equations: a number every 100 rows, the line left open.
      {20,
       20,
       {1, 1, 1, 1},
       "\ndecomposing stiffness matrix ...... 100  200  300  400  500  600  700  800  900  1000 "
       " 1100  1200 "},
      // 1083 equations: the last rows are not a full hundred.
      {19,
       19,
       {2, 0, 0, 0},
       "\ndecomposing stiffness matrix ...... 100  200  300  400  500  600 "
       " 700  800  900  1000 "},
      // Unstable: stopped before anything is shown.
      {20, 20, {1, 0, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
    SlabShape shape;
    shape.rows = c.rows;
    shape.columns = c.columns;
    shape.edges = c.edges;
    SlabModel model = fixture::buildSlab(shape);
    assembleStiffness(model);
    applyStiffnessRestraints(model);
    StringSink sink;
    ReportWriter screen(sink, "\n");
    try {
      decomposeBand(model, &screen);
    } catch (const UnstableStructure&) {
      EXPECT_TRUE(allowsRigidBodyMotion(model));
    }
    EXPECT_EQ(sink.text, c.screen);
  }
}

TEST(Decomposition, PivotStopAfterProgressKeepsTheNumbersShown) {
  // Held all round, but every free equation from row 250 on has lost its
  // stiffness: rows 1..249 factor, the first pivot of zero stops the run.
  SlabShape shape;
  shape.rows = 12;
  shape.columns = 12;
  shape.edges = {1, 1, 1, 1};
  SlabModel model = fixture::buildSlab(shape);
  assembleStiffness(model);
  for (int i = 250; i <= model.equationCount; ++i) {
    for (int j = 1; j <= model.bandWidth; ++j) model.bandedStiffness(i, j) = 0.0;
  }
  for (int i = 1; i < 250; ++i) {
    for (int j = 250 - i + 1; j <= model.bandWidth; ++j) model.bandedStiffness(i, j) = 0.0;
  }
  applyStiffnessRestraints(model);
  StringSink sink;
  ReportWriter screen(sink, "\n");
  EXPECT_THROW(decomposeBand(model, &screen), UnstableStructure);
  EXPECT_EQ(sink.text, "\ndecomposing stiffness matrix ...... 100  200 ");
}

// SLAB_THREADS for the life of the object, then as it was.
class ThreadSetting {
 public:
  explicit ThreadSetting(const char* value) {
    if (const char* old = std::getenv("SLAB_THREADS")) saved_ = old;
    setenv("SLAB_THREADS", value, 1);
  }
  ~ThreadSetting() {
    if (saved_) {
      setenv("SLAB_THREADS", saved_->c_str(), 1);
    } else {
      unsetenv("SLAB_THREADS");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST(Decomposition, OnThreadsTheSameBandAndProgressLineAsOnOne) {
  // A slab that factors (1452 equations), and one that stops at row 250
  // after two hundreds were shown, as in the test above.
  for (bool stops : {false, true}) {
    SCOPED_TRACE(stops ? "pivot stop at row 250" : "factors");
    SlabShape shape;
    shape.rows = stops ? 12 : 22;
    shape.columns = stops ? 12 : 22;
    shape.edges = {1, 1, 1, 1};
    SlabModel model = fixture::buildSlab(shape);
    assembleStiffness(model);
    if (stops) {
      for (int i = 250; i <= model.equationCount; ++i) {
        for (int j = 1; j <= model.bandWidth; ++j) model.bandedStiffness(i, j) = 0.0;
      }
      for (int i = 1; i < 250; ++i) {
        for (int j = 250 - i + 1; j <= model.bandWidth; ++j) model.bandedStiffness(i, j) = 0.0;
      }
    }
    applyStiffnessRestraints(model);
    auto decompose = [&](const char* threads, OneBasedMatrix<double>& band) {
      ThreadSetting setting(threads);
      SlabModel copy = model;
      StringSink sink;
      ReportWriter screen(sink, "\n");
      bool unstable = false;
      try {
        decomposeBand(copy, &screen);
      } catch (const UnstableStructure&) {
        unstable = true;
      }
      EXPECT_EQ(unstable, stops);
      band = copy.bandedStiffness;
      return sink.text;
    };
    OneBasedMatrix<double> one;
    const std::string screen = decompose("1", one);
    EXPECT_EQ(screen.substr(0, 36), "\ndecomposing stiffness matrix ......");
    for (const char* threads : {"2", "3", "4", "7"}) {
      SCOPED_TRACE(testing::Message() << threads << " threads");
      OneBasedMatrix<double> band;
      EXPECT_EQ(decompose(threads, band), screen);
      EXPECT_EQ(std::memcmp(band.data(), one.data(),
                            sizeof(double) * static_cast<std::size_t>(band.rows()) * band.cols()),
                0);
    }
  }
}

TEST(Decomposition, ThreadsFromTheSettingOrFromTheProcessorsOnWideBandsOnly) {
  struct Case {
    int equations, band;
    const char* setting;
    int processors, threads;
  };
  const Case cases[] = {
      // Unset or not a whole number from 1 to 64: the processors, at most 8,
      // from 4 processors on and for bands of 240 and more.
      {32448, 318, nullptr, 15, 8},
      {32448, 318, nullptr, 6, 6},
      {32448, 318, nullptr, 4, 4},
      {32448, 318, nullptr, 3, 1},
      {32448, 318, nullptr, 2, 1},
      {32448, 318, nullptr, 1, 1},
      {32760, 246, nullptr, 15, 8},
      {32760, 239, nullptr, 15, 1},
      {10800, 186, nullptr, 15, 1},
      {32448, 318, "", 15, 8},
      {32448, 318, "0", 15, 8},
      {32448, 318, "65", 15, 8},
      {32448, 318, "4x", 15, 8},
      {32448, 318, "-2", 15, 8},
      {32448, 318, "99999999999999999999", 15, 8},
      // A whole number from 1 to 64: that, on any band and machine.
      {32448, 318, "1", 15, 1},
      {32448, 318, "3", 2, 3},
      {1200, 66, "7", 1, 7},
      {32448, 318, "24", 15, 24},
      // As many as keep the working copies within a tenth of the band and
      // 4 MiB.
      {32448, 318, "64", 15, 46},
      {2508, 1260, nullptr, 15, 1},
      {2508, 1260, "4", 15, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.equations << " x " << c.band << ", setting "
                 << (c.setting ? c.setting : "unset") << ", " << c.processors << " processors");
    EXPECT_EQ(factorisationThreads(c.equations, c.band, {c.setting, c.processors}), c.threads);
  }
}

}  // namespace
}  // namespace slab
