// What the HTML and PDF writers draw: the report's lines, what it is made
// of, the name it is shown under, and each load case's picture as SVG.
// The lines are read from the first in order, as often as a writer needs,
// so that a report need not be held whole: a writer keeps the line at hand
// and what it has learnt of the report beforehand (its structure, its widest
// line), and reads the lines once more where it needs more (the PDF, for its
// page breaks).
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/progress_line.h"
#include "platform/set_aside_texts.h"
#include "render/decoded_report.h"
#include "render/page_layout.h"
#include "render/report_structure.h"

namespace slab::render {

// Line `index` (from 0) of the report.
using LineVisitor = std::function<void(std::size_t index, const ReportLine& line)>;

class ReportLines {
 public:
  virtual ~ReportLines() = default;
  virtual std::size_t count() const = 0;
  virtual std::size_t widestLine() const = 0;
  virtual bool lastLineEnded() const = 0;  // false when the file stops inside a line
  // Every line in order, from the first. Throws RunError when the lines
  // cannot be read again as they were read the first time.
  virtual void read(const LineVisitor& each) const = 0;
};

// A report held decoded.
class DecodedLines final : public ReportLines {
 public:
  explicit DecodedLines(const DecodedReport& report) : report_(report) {}
  std::size_t count() const override { return report_.lines.size(); }
  std::size_t widestLine() const override { return report_.widestLine(); }
  bool lastLineEnded() const override { return report_.lastLineEnded; }
  void read(const LineVisitor& each) const override {
    for (std::size_t i = 0; i < report_.lines.size(); ++i) each(i, report_.lines[i]);
  }

 private:
  const DecodedReport& report_;
};

// Each load case's picture as SVG, by load case (index into loadCases), none
// for a load case without one.
using PictureSet = SetAsideTexts;

struct RenderSource {
  const ReportLines& report;
  const ReportStructure& structure;
  std::string reportName;  // the report file's name, for headings and footers
  std::string generator;   // "slab-report 1.0.0"
  PictureSet pictures;
  ProgressLine* progress = nullptr;  // where the writer says how far it has gone; null: nowhere
};

}  // namespace slab::render
