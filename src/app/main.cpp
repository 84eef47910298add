// slab: analysis of a rectangular slab supported on its four edges, with
// rectangular plate-bending finite elements on a uniform grid. With no
// arguments everything is chosen in the console dialogue; with an input data
// file the run takes its choices from the command line (slab --help).
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line_run.h"
#include "app/slab_program.h"
#include "platform/output_file.h"
#include "platform/terminal_console.h"

int main(int argc, char** argv) {
  slab::prepareProcess();
  if (argc <= 1) {
    slab::TerminalConsole console;
    return slab::runSlabProgram(console);
  }
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const int status = slab::runCommandLine(arguments, std::cout, std::cerr);
  std::cout.flush();
  return std::cout ? status : 1;
}
