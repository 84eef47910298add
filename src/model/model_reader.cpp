#include "model/model_reader.h"

#include <string>

namespace slab {

namespace {

// The largest equation number a 16-bit count can hold.
constexpr long long kMaxEquations = 32767;

int readGridLineCount(InputReader& reader, std::string_view item, std::string_view direction) {
  FieldText field;
  const int count = reader.readInteger(item, &field);
  // One plate needs two grid lines each way; fewer leaves no slab at all.
  if (count < 2) {
    reader.reject(field, "expected at least 2 " + std::string(direction) + " grid lines");
  }
  return count;
}

float readPositive(InputReader& reader, std::string_view item) {
  FieldText field;
  const float value = reader.readReal(item, &field);
  if (!(value > 0)) reader.reject(field, "expected " + std::string(item) + " above zero");
  return value;
}

std::string range(int last) { return "from 1 to " + std::to_string(last); }

}  // namespace

void readStructure(InputReader& reader, SlabModel& model) {
  model.inputFileName = reader.fileName();
  model.title1 = reader.readLine("the first title line");
  model.title2 = reader.readLine("the second title line");

  model.horizontalLineCount =
      readGridLineCount(reader, "the number of horizontal grid lines", "horizontal");
  model.verticalSpacing = readPositive(reader, "the vertical grid spacing (ft)");

  FieldText columnsField;
  model.verticalLineCount = reader.readInteger("the number of vertical grid lines", &columnsField);
  if (model.verticalLineCount < 2) {
    reader.reject(columnsField, "expected at least 2 vertical grid lines");
  }
  // Three equations per joint, numbered in 16 bits.
  const long long equations = 3LL * model.horizontalLineCount * model.verticalLineCount;
  if (equations > kMaxEquations) {
    reader.reject(columnsField,
                  "expected a number of vertical grid lines that keeps the equations within "
                  "32767 (3 per joint: 3 x " +
                      std::to_string(model.horizontalLineCount) + " x " +
                      std::to_string(model.verticalLineCount) + " = " + std::to_string(equations) +
                      ")");
  }

  model.horizontalSpacing = readPositive(reader, "the horizontal grid spacing (ft)");
  model.thickness = readPositive(reader, "the plate thickness (inches)");
  model.elasticModulus = readPositive(reader, "the modulus of elasticity (ksi)");

  FieldText poissonField;
  model.poissonRatio = reader.readReal("Poisson's ratio", &poissonField);
  // The rigidities divide by 1 - nu^2 and 1 + nu.
  if (!(model.poissonRatio > -1 && model.poissonRatio < 1)) {
    reader.reject(poissonField, "expected Poisson's ratio strictly between -1 and 1");
  }
  model.loadCaseCount = reader.readInteger("the number of load cases");

  model.edgeConditions[0] = reader.readInteger("the bottom edge condition");
  model.edgeConditions[1] = reader.readInteger("the left edge condition");
  model.edgeConditions[2] = reader.readInteger("the top edge condition");
  model.edgeConditions[3] = reader.readInteger("the right edge condition");
}

std::string readLoadCaseTitle(InputReader& reader) {
  return reader.readString("the load case title");
}

void readLoadCaseCounts(InputReader& reader, LoadCase& loadCase) {
  loadCase.uniformLoad = reader.readReal("the uniform load (kips per square foot)");
  loadCase.concentratedCount = reader.readInteger("the number of concentrated loads");
  loadCase.lineLoadCount = reader.readInteger("the number of line loads");
}

ConcentratedLoad readConcentratedLoad(InputReader& reader) {
  ConcentratedLoad load;
  load.rowPosition = reader.readReal("the row position of a concentrated load", &load.rowField);
  load.columnPosition =
      reader.readReal("the column position of a concentrated load", &load.columnField);
  load.load = reader.readReal("the concentrated load (kips)");
  return load;
}

LineLoad readLineLoad(InputReader& reader) {
  LineLoad load;
  load.orientation = reader.readString("the orientation of a line load (ROW or COLUMN)");
  load.lineNumber =
      reader.readInteger("the row or column number of a line load", &load.lineNumberField);
  load.startLine = reader.readInteger("the start of a line load", &load.startField);
  load.endLine = reader.readInteger("the end of a line load", &load.endField);
  load.load = reader.readReal("the line load (kips per foot)");
  return load;
}

void checkConcentratedLoad(const InputReader& reader, const SlabModel& model,
                           const ConcentratedLoad& load) {
  const int rows = model.horizontalLineCount;
  const int columns = model.verticalLineCount;
  if (!(load.rowPosition >= 1 && load.rowPosition <= static_cast<float>(rows))) {
    reader.reject(load.rowField, "expected the row position of a concentrated load " + range(rows));
  }
  if (!(load.columnPosition >= 1 && load.columnPosition <= static_cast<float>(columns))) {
    reader.reject(load.columnField,
                  "expected the column position of a concentrated load " + range(columns));
  }
}

void checkLineLoad(const InputReader& reader, const SlabModel& model, const LineLoad& load) {
  const bool alongRow = load.orientation == "ROW";
  if (!alongRow && load.orientation != "COLUMN") return;  // loads nothing
  if (load.endLine <= load.startLine) return;             // loads nothing
  // A ROW load runs along a grid row, from column to column; a COLUMN load
  // the other way.
  const int lines = alongRow ? model.horizontalLineCount : model.verticalLineCount;
  const int across = alongRow ? model.verticalLineCount : model.horizontalLineCount;
  const std::string line = alongRow ? "row" : "column";
  const std::string step = alongRow ? "column" : "row";
  if (load.lineNumber < 1 || load.lineNumber > lines) {
    reader.reject(load.lineNumberField, "expected the " + line + " number of a " +
                                            load.orientation + " line load " + range(lines));
  }
  if (load.startLine < 1 || load.startLine > across) {
    reader.reject(load.startField, "expected the start " + step + " of a " + load.orientation +
                                       " line load " + range(across));
  }
  if (load.endLine < 1 || load.endLine > across) {
    reader.reject(load.endField, "expected the end " + step + " of a " + load.orientation +
                                     " line load " + range(across));
  }
}

}  // namespace slab
