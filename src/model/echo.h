// The echo of the input in the report: the heading and structure data, the
// edge listing heading, the restraint and plate tables, and each load case's
// heading and loads as they are read.
#pragma once

#include <string>

#include "model/load_records.h"
#include "model/slab_model.h"
#include "report/report_writer.h"

namespace slab {

// Heading, titles, file name and signature lines, structure data and the two
// lengths (spacings still in feet). `date` is mm-dd-yyyy.
void echoStructure(ReportWriter& report, const SlabModel& model, const std::string& date);
// An empty line and "EDGE SUPPORT CONDITIONS"; the edge lines follow.
void echoEdgeHeading(ReportWriter& report);
void echoRestraintTable(ReportWriter& report, const SlabModel& model);
void echoPlateTable(ReportWriter& report, const SlabModel& model);

void echoLoadCaseHeading(ReportWriter& report, int loadCaseNumber, const std::string& title);
void echoUniformLoad(ReportWriter& report, float uniformLoad);
void echoConcentratedHeading(ReportWriter& report);
void echoConcentratedLoad(ReportWriter& report, const ConcentratedLoad& load);
void echoLineLoadHeading(ReportWriter& report);
void echoLineLoad(ReportWriter& report, const LineLoad& load);

}  // namespace slab
