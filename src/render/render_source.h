// What the HTML and PDF writers draw: the decoded report, what it is made
// of, the name it is shown under, and each load case's picture as SVG.
#pragma once

#include <string>
#include <vector>

#include "render/decoded_report.h"
#include "render/report_structure.h"

namespace slab::render {

struct RenderSource {
  const DecodedReport& report;
  const ReportStructure& structure;
  std::string reportName;             // the report file's name, for headings and footers
  std::string generator;              // "slab-report 1.0.0"
  std::vector<std::string> pictures;  // SVG by load case (index into loadCases); empty: none
};

}  // namespace slab::render
