// The records of one load case as read from the input data file. Positions
// are in grid-line numbers (row 1 at the bottom, column 1 at the left); loads
// in kips, kips per square foot and kips per foot, positive downward.
#pragma once

#include <string>

#include "model/input_reader.h"

namespace slab {

struct LoadCase {
  std::string title;
  float uniformLoad = 0;
  int concentratedCount = 0;
  int lineLoadCount = 0;
  // The total load the records put on the slab, kips, downward positive: the
  // sum of the deflZ entries of the load vector once every load is added and
  // before the restraints take the loads off restrained joints. Set by the
  // analysis, not read from the file.
  double appliedLoad = 0;
  int countsLine = 0;  // the line of the uniform load field, for warnings
};

struct ConcentratedLoad {
  float rowPosition = 0;
  float columnPosition = 0;
  float load = 0;
  FieldText rowField, columnField, loadField;  // where they stand in the file, for messages
};

struct LineLoad {
  std::string orientation;  // "ROW" or "COLUMN"; anything else loads nothing
  int lineNumber = 0;
  int startLine = 0;
  int endLine = 0;
  float load = 0;
  FieldText orientationField, lineNumberField, startField, endField, loadField;
};

}  // namespace slab
