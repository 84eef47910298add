// slab: analysis of a rectangular slab supported on its four edges, with
// rectangular plate-bending finite elements on a uniform grid. With no
// arguments everything is chosen in the console dialogue; with an input data
// file the run takes its choices from the command line (slab --help), and
// the picture library draws what --pictures asks for in the same run.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line_run.h"
#include "app/convert_run.h"
#include "app/slab_program.h"
#include "platform/output_file.h"
#include "platform/terminal_console.h"
#include "plot/plot_program.h"
#include "render/calc_report.h"
#ifdef SLAB_CALC_PDF
#include "render/calc_pdf.h"
#include "render/report_program.h"

// In a LeakSanitizer build: fontconfig, which finds the PDF's fonts, keeps
// its configuration and font sets for the life of the process and never
// frees them; those are not leaks of this program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

int main(int argc, char** argv) {
  slab::prepareProcess();
  if (argc <= 1) {
    slab::TerminalConsole console;
    return slab::runSlabProgram(console);
  }
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // The calculation report's writers: HTML always, PDF where cairo is built.
#ifdef SLAB_CALC_PDF
  const slab::calc::CalcReports calc(slab::calc::calcPdf);
  const slab::render::RunDocuments runDocuments;
  const slab::ReportDocumentWriter* documents = &runDocuments;
#else
  const slab::calc::CalcReports calc;
  const slab::ReportDocumentWriter* documents = nullptr;
#endif
  const int status =
      arguments.front() == "convert"
          ? slab::runConvert({arguments.begin() + 1, arguments.end()}, std::cout, std::cerr)
          : slab::runCommandLine(arguments, std::cout, std::cerr, &calc, slab::makeRunPictures,
                                 documents);
  std::cout.flush();
  if (std::cout) return status;
  // The report and the data files are out; only what went to standard
  // output (the summary, say, into a closed pipe) is lost, and that is said.
  std::cerr << "slab: standard output could not be written\n";
  return status == 0 ? 1 : status;
}
