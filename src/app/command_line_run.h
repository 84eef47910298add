// slab run from its command line: `slab INPUT [OPTION]...` reads, analyses
// and reports the slab in one go with no questions, the choices taken from
// the options (cli/run_choices.h) for every load case, and prints a summary
// of each load case. The report is the one the dialogue writes for the same
// choices, byte for byte: both go through reportRun.
//
// Every usage error is found before a file is touched, a displacement
// section off the grid included (the structure block is read first for it):
// one line and the usage hint on `err`, exit status 64, no report file.
// Otherwise the exit status is the dialogue's: 0 done, 1 input error (or a
// warning with --strict), a file or the printer that failed, 2 unstable
// structure.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/calc_output.h"
#include "app/report_documents.h"
#include "app/run_pictures.h"

namespace slab {

// `arguments` without the program name, at least one. The summary, --help
// and --version go to `out` (the summary to `err` when the report itself
// goes to standard output); warnings and errors to `err`.
// `calc` writes the calculation report (--calc); none: the option is refused.
// `pictures` draws --pictures; without it --pictures is refused.
// `documents` renders --pdf and --html; without it they are refused.
int runCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   const CalcReportWriter* calc = nullptr, const MakeRunPictures& pictures = {},
                   const ReportDocumentWriter* documents = nullptr);

}  // namespace slab
