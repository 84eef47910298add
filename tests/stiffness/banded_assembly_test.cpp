#include "stiffness/banded_assembly.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/grid_fixture.h"
#include "model/grid_model.h"
#include "stiffness/element_stiffness.h"

namespace slab {
namespace {

SlabModel gridModel(int rows, int columns, float rowSpacingFt, float columnSpacingFt) {
  SlabModel model =
      fixture::gridModel({rows, columns, rowSpacingFt, columnSpacingFt, 7, 3600, 0.2f, {}});
  createBandedStiffness(model);
  return model;
}

TEST(BandedAssembly, OnePlateFillsTheTriangleOfItsTwelveEquations) {
  SlabModel model = gridModel(2, 2, 10, 10);
  model.bandedStiffness.fill(-7.0);  // the assembly starts from zero
  assembleStiffness(model);
  const ElementStiffness s = formElementStiffness(model);
  const double rf = computeRigidityFactor(model);
  EXPECT_EQ(model.rigidityFactor, rf);
  const std::array<int, 12> e = elementEquations(model, 1);
  ASSERT_EQ(model.bandWidth, 12);
  for (int i = 1; i <= 12; ++i) {
    for (int col = 1; col <= 12; ++col) {
      const int j = i + col - 1;
      double expected = 0;  // beyond equation 12 nothing is stored
      if (j <= 12) {
        for (int a = 1; a <= 12; ++a) {
          for (int b = 1; b <= 12; ++b) {
            if (e[a - 1] == i && e[b - 1] == j) expected = s(a, b) * rf;
          }
        }
      }
      EXPECT_EQ(model.bandedStiffness(i, col), expected) << "K(" << i << "," << col << ")";
    }
  }
}

TEST(BandedAssembly, BandHoldsTheUpperTriangleOfTheFullMatrix) {
  // Full matrix summed plate by plate in the same order; the band must hold
  // its upper triangle bit for bit, and nothing of it may lie beyond the band.
  for (auto [rows, columns] : {std::pair{3, 4}, std::pair{4, 3}, std::pair{3, 5}}) {
    SCOPED_TRACE(testing::Message() << rows << " x " << columns);
    SlabModel model = gridModel(rows, columns, 6, 5);
    assembleStiffness(model);
    const int n = model.equationCount;
    const ElementStiffness s = formElementStiffness(model);
    std::vector<double> full(static_cast<std::size_t>(n * n), 0.0);
    for (int plate = 1; plate <= model.plateCount; ++plate) {
      const std::array<int, 12> e = elementEquations(model, plate);
      for (int a = 1; a <= 12; ++a) {
        for (int b = 1; b <= 12; ++b) {
          full[static_cast<std::size_t>((e[a - 1] - 1) * n + e[b - 1] - 1)] +=
              s(a, b) * model.rigidityFactor;
        }
      }
    }
    bool reachesLastColumn = false;
    for (int i = 1; i <= n; ++i) {
      for (int j = i; j <= n; ++j) {
        const double value = full[static_cast<std::size_t>((i - 1) * n + j - 1)];
        const int col = j - i + 1;
        if (col <= model.bandWidth) {
          EXPECT_EQ(model.bandedStiffness(i, col), value) << "(" << i << "," << j << ")";
          reachesLastColumn = reachesLastColumn || (col == model.bandWidth && value != 0);
        } else {
          EXPECT_EQ(value, 0.0) << "outside the band: (" << i << "," << j << ")";
        }
      }
    }
    EXPECT_TRUE(reachesLastColumn);
  }
}

}  // namespace
}  // namespace slab
