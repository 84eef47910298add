// The report file rendered in the run that wrote it, as slab-report renders
// it (one HTML page, or a PDF with page headers and numbers), with each load
// case's picture after its tables when the run draws pictures. The renderers
// live in the report companion's library, above this one: slab's main hands
// the run one of these, and the run gives it the closed report file.
#pragma once

#include <string>

#include "platform/byte_sink.h"
#include "platform/progress_line.h"
#include "platform/set_aside_texts.h"

namespace slab {

enum class DocumentKind { kHtml, kPdf };

struct ReportDocument {
  DocumentKind kind = DocumentKind::kPdf;
  std::string reportPath;            // the report file, closed
  const SetAsideTexts* pictures;     // each load case's picture, by index from 0; null: none
  std::string paper;                 // "a4", "letter"; empty: the system's default
  ProgressLine* progress = nullptr;  // null: none shown
};

class ReportDocumentWriter {
 public:
  virtual ~ReportDocumentWriter() = default;
  // Empty when this build renders `kind`, else the reason it cannot.
  virtual std::string refusal(DocumentKind kind) const = 0;
  // Renders `document` into `out`. Throws RunError on failure. Safe to
  // call for two documents at once from two threads.
  virtual void write(const ReportDocument& document, ByteSink& out) const = 0;
};

}  // namespace slab
