// slab-plot: draws the deflection and moments of every load case of a slab
// input data file as SVG pictures.  Run `slab-plot --help` for its use.
#include <iostream>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "plot/plot_program.h"

int main(int argc, char** argv) {
  slab::prepareProcess();
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int status = slab::runPlotProgram(arguments, std::cout, std::cerr);
  std::cout.flush();
  return std::cout ? status : 1;
}
