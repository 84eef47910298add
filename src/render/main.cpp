// slab-report: shows a report file written by slab as text, as an HTML page
// or as a PDF, or prints it as a PDF.  Run `slab-report --help` for its use.
#include <iostream>
#include <string>
#include <vector>

#include "render/report_program.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int status = slab::render::runReportProgram(arguments, std::cout, std::cerr);
  std::cout.flush();
  return std::cout ? status : 1;
}
