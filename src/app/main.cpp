// slab: analysis of a rectangular slab supported on its four edges, with
// rectangular plate-bending finite elements on a uniform grid. Everything is
// chosen in the console dialogue; the report goes to a file or the printer.
#include "app/slab_program.h"
#include "platform/output_file.h"
#include "platform/terminal_console.h"

int main() {
  slab::prepareProcess();
  slab::TerminalConsole console;
  return slab::runSlabProgram(console);
}
