#include "render/calc_report.h"

#include <cstdlib>

#include "export/json_reader.h"
#include "export/results_json.h"
#include "platform/clock.h"
#include "platform/output_file.h"
#include "platform/run_error.h"
#include "render/calc_build.h"
#include "render/calc_html.h"

namespace slab::calc {

std::optional<CalcFormat> calcFormatOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  const std::size_t slash = fileName.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  std::string extension;
  for (const char c : fileName.substr(dot + 1)) {
    extension += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  if (extension == "html" || extension == "htm") return CalcFormat::kHtml;
  if (extension == "pdf") return CalcFormat::kPdf;
  return std::nullopt;
}

std::time_t creationTime() {
  if (const auto epoch = sourceDateEpoch(std::getenv("SOURCE_DATE_EPOCH"))) return *epoch;
  return std::time(nullptr);
}

std::string calcReportBytes(std::string_view resultsJson, CalcFormat format, const PdfMaker& pdf,
                            std::string_view listing, cli::AppendixChoice appendix) {
  return calcReportBytes(parseJson(resultsJson), format, pdf, listing, appendix);
}

std::string calcReportBytes(const JsonValue& results, CalcFormat format, const PdfMaker& pdf,
                            std::string_view listing, cli::AppendixChoice appendix) {
  const Document document = buildCalcDocument(results, listing, appendix);
  if (format == CalcFormat::kHtml) return calcHtml(document);
  if (!pdf) throw RunError("PDF output is not built into this program (it needs cairo)");
  return pdf(document, creationTime());
}

std::string CalcReports::refusal(const std::string& fileName) const {
  const std::optional<CalcFormat> format = calcFormatOf(fileName);
  if (!format) {
    return "the calculation report '" + fileName + "' must end in .html or .pdf";
  }
  if (*format == CalcFormat::kPdf && !pdf_) {
    return "the calculation report '" + fileName +
           "' is a PDF, and PDF output is not built into this slab (it needs cairo); "
           "name an .html file instead";
  }
  return {};
}

void CalcReports::write(const RunResults& run, const std::string& fileName,
                        const FileIdentity* input, cli::AppendixChoice appendix,
                        std::string_view listing) const {
  const std::string why = refusal(fileName);
  if (!why.empty()) throw RunError(why);
  std::string bytes;
  try {
    // The text of the results is let go once it is read back.
    const JsonValue results = parseJson(resultsJson(run));
    bytes = calcReportBytes(results, *calcFormatOf(fileName), pdf_, listing, appendix);
  } catch (const JsonError& error) {
    // The run's own results always read back; this is a fault of ours.
    throw RunError(std::string("cannot lay out the calculation report: ") + error.what());
  }
  writeWholeFile(fileName, bytes, input, "calculation report");
}

}  // namespace slab::calc
