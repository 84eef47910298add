// The echo of the input in the report: the heading and structure data, the
// edge listing heading, the restraint and plate tables, and each load case's
// heading and loads as they are read.
//
// Empty lines: each function writes exactly the empty lines named in its
// comment and no others. The run sequence writes the rest itself: one empty
// line after the four corner restraints (before echoRestraintTable), one
// after the last concentrated load row (also when the count is negative and
// no row was printed), and whatever follows the last line load row.
#pragma once

#include <string>

#include "model/load_records.h"
#include "model/slab_model.h"
#include "report/report_writer.h"

namespace slab {

// An empty line; bold title1 and underlined title2, centred; the file name
// and the two signature lines; an empty line, the grid banner, an empty line;
// the four numbering lines and an empty line; the ten data lines; an empty
// line, the two lengths (spacings still in feet) and an empty line.
// `date` is mm-dd-yyyy.
void echoStructure(ReportWriter& report, const SlabModel& model, const std::string& date);
// An empty line and "EDGE SUPPORT CONDITIONS"; the edge lines follow.
void echoEdgeHeading(ReportWriter& report);
// An empty line, the heading, an empty line, the column heads, an empty
// line, one row per joint and an empty line.
void echoRestraintTable(ReportWriter& report, const SlabModel& model);
// An empty line, the heading, an empty line, one row per plate and an empty
// line.
void echoPlateTable(ReportWriter& report, const SlabModel& model);

// An empty line, the row of asterisks, an empty line, "LOAD CASE n", an
// empty line, the underlined title centred and the line ending underline.
void echoLoadCaseHeading(ReportWriter& report, int loadCaseNumber, const std::string& title);
// The uniform load line and an empty line.
void echoUniformLoad(ReportWriter& report, float uniformLoad);
// "CONCENTRATED LOADS", an empty line, the column heads, an empty line.
void echoConcentratedHeading(ReportWriter& report);
// One row, no empty line.
void echoConcentratedLoad(ReportWriter& report, const ConcentratedLoad& load);
// "LINE LOADING", an empty line, the column heads, an empty line.
void echoLineLoadHeading(ReportWriter& report);
// One row, no empty line.
void echoLineLoad(ReportWriter& report, const LineLoad& load);

}  // namespace slab
