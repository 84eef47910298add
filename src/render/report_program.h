// The report companion's run: reads a report file as `slab` writes it and
// writes it as UTF-8 text, one HTML page or a PDF document, or sends the PDF
// to the printer; with the input data file, each load case's picture is
// drawn after its tables (analysed and drawn exactly as slab-plot does).
// Exit status: 0 done, 1 a file that cannot be read or written, not a
// report, pictures from another input, the printer failing; 64 a misused
// command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/report_documents.h"

namespace slab::render {

// `arguments` without the program name. Messages go to `err`, --help and
// --version to `out`; the rendering goes to its file or standard output.
int runReportProgram(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err);

// `slab --html`, `slab --pdf`: the run's report file rendered as this
// program renders it, the run's pictures taken as they were drawn.
class RunDocuments final : public ReportDocumentWriter {
 public:
  std::string refusal(DocumentKind) const override { return {}; }
  void write(const ReportDocument& document, ByteSink& out) const override;
};

}  // namespace slab::render
