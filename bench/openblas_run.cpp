// The yardstick for whole runs: a process that does only the numerical work
// of a run with OpenBLAS, on the same input data file. It reads the slab,
// assembles and restrains the band with our code, factors it with dpbtrf
// (one thread) and solves every load case with dpbtrs; no report, no
// dialogue, no results tables. scripts/whole_run.sh times it next to slab.
//
//   slab_openblas_run INPUT.dat
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/analysis.h"
#include "loads/load_vector.h"
#include "model/grid_model.h"
#include "model/model_reader.h"
#include "openblas.h"
#include "solver/restraints.h"
#include "stiffness/banded_assembly.h"

int main(int argc, char** argv) {
  using namespace slab;
  if (argc != 2) {
    std::fprintf(stderr, "usage: slab_openblas_run INPUT.dat\n");
    return 64;
  }
  bench::keepOpenBlasOnOneThread(argv);
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  try {
    InputReader reader(argv[1], contents);
    SlabModel model;
    readModel(reader, model);
    restrainAndNumber(model);
    assembleStiffness(model);
    applyStiffnessRestraints(model);
    const int n = model.equationCount;
    if (bench::lapackFactor(model.bandedStiffness.data(), n, model.bandWidth) != 0) {
      std::fprintf(stderr, "the band did not factor\n");
      return 2;
    }
    std::vector<double> rhs(static_cast<std::size_t>(n));
    double check = 0;
    for (int c = 1; c <= model.loadCaseCount; ++c) {
      resetLoads(model);
      LoadCase loadCase;
      loadCase.title = readLoadCaseTitle(reader);
      readLoadCaseCounts(reader, loadCase);
      model.uniformLoad = loadCase.uniformLoad;
      if (loadCase.uniformLoad != 0.0f) addUniformLoad(model);
      for (int k = 1; k <= loadCase.concentratedCount; ++k) {
        const ConcentratedLoad load = readConcentratedLoad(reader);
        checkConcentratedLoad(reader, model, load);
        addConcentratedLoad(model, load);
      }
      for (int k = 1; k <= loadCase.lineLoadCount; ++k) {
        const LineLoad load = readLineLoad(reader);
        checkLineLoad(reader, model, load);
        addLineLoad(model, load);
      }
      applyLoadRestraints(model);
      for (int i = 1; i <= n; ++i) {
        rhs[static_cast<std::size_t>(bandEquation(model, i) - 1)] = model.loadVector(i);
      }
      bench::lapackSolve(model.bandedStiffness.data(), n, model.bandWidth, rhs.data());
      for (double x : rhs) check += x;
    }
    std::printf("%d equations, band %d, %d load cases solved (sum of displacements %.6e)\n", n,
                model.bandWidth, model.loadCaseCount, check);
  } catch (const InputError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
