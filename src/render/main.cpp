// slab-report: shows a report file written by slab as text, as an HTML page
// or as a PDF, or prints it as a PDF.  Run `slab-report --help` for its use.
#include <iostream>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "render/report_program.h"

// In a LeakSanitizer build: fontconfig (and pango under librsvg, through it)
// keeps its configuration and font sets for the life of the process and
// never frees them; those are not leaks of this program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
  slab::prepareProcess();
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int status = slab::render::runReportProgram(arguments, std::cout, std::cerr);
  std::cout.flush();
  return std::cout ? status : 1;
}
