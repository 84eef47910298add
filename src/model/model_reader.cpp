#include "model/model_reader.h"

#include <array>
#include <cctype>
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

std::string upperCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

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

  static constexpr std::array<std::string_view, 4> kEdges{"bottom", "left", "top", "right"};
  for (std::size_t k = 0; k < kEdges.size(); ++k) {
    const std::string edge(kEdges[k]);
    FieldText field;
    model.edgeConditions[k] = reader.readInteger("the " + edge + " edge condition", &field);
    const int code = model.edgeConditions[k];
    // Any other code sets no restraint along the edge, and the echo prints
    // no condition word for it.
    if (code < 0 || code > 2) {
      reader.warn(field.line, "the " + edge + " edge condition is " + std::to_string(code) +
                                  ", not 0 (free), 1 (pinned) or 2 (fixed): the " + edge +
                                  " edge is treated as unrestrained");
    }
  }
}

std::string readLoadCaseTitle(InputReader& reader) {
  return reader.readString("the load case title");
}

void readLoadCaseCounts(InputReader& reader, LoadCase& loadCase) {
  FieldText uniformField;
  loadCase.uniformLoad = reader.readReal("the uniform load (kips per square foot)", &uniformField);
  loadCase.countsLine = uniformField.line;
  FieldText countField;
  loadCase.concentratedCount = reader.readInteger("the number of concentrated loads", &countField);
  if (loadCase.concentratedCount < 0) {
    reader.warn(countField.line, "the number of concentrated loads is " +
                                     std::to_string(loadCase.concentratedCount) +
                                     ": no concentrated load is read");
  }
  loadCase.lineLoadCount = reader.readInteger("the number of line loads", &countField);
  if (loadCase.lineLoadCount < 0) {
    reader.warn(countField.line, "the number of line loads is " +
                                     std::to_string(loadCase.lineLoadCount) +
                                     ": no line load is read");
  }
}

ConcentratedLoad readConcentratedLoad(InputReader& reader) {
  ConcentratedLoad load;
  load.rowPosition = reader.readReal("the row position of a concentrated load", &load.rowField);
  load.columnPosition =
      reader.readReal("the column position of a concentrated load", &load.columnField);
  load.load = reader.readReal("the concentrated load (kips)", &load.loadField);
  return load;
}

LineLoad readLineLoad(InputReader& reader) {
  LineLoad load;
  load.orientationField = reader.readField("the orientation of a line load (ROW or COLUMN)");
  load.orientation = load.orientationField.value;
  load.lineNumber =
      reader.readInteger("the row or column number of a line load", &load.lineNumberField);
  load.startLine = reader.readInteger("the start of a line load", &load.startField);
  load.endLine = reader.readInteger("the end of a line load", &load.endField);
  load.load = reader.readReal("the line load (kips per foot)", &load.loadField);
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
  if (!addsLoad(load)) {
    reader.warn(load.loadField.line, "the concentrated load at row " + load.rowField.raw +
                                         ", column " + load.columnField.raw +
                                         " is 0 kips: it adds no load");
  }
}

void checkLineLoad(const InputReader& reader, const SlabModel& model, const LineLoad& load) {
  const bool alongRow = load.orientation == "ROW";
  if (!alongRow && load.orientation != "COLUMN") {
    // The orientation is compared exactly; say so when only the case is off.
    const std::string upper = upperCased(load.orientation);
    std::string hint;
    if (upper == "ROW" || upper == "COLUMN") hint = " (did you mean " + upper + "?)";
    reader.warn(load.orientationField.line, "the line load orientation is '" + load.orientation +
                                                "', not ROW or COLUMN: it adds no load" + hint);
    return;
  }
  // A ROW load runs along a grid row, from column to column; a COLUMN load
  // the other way.
  const std::string line = alongRow ? "row" : "column";
  const std::string step = alongRow ? "column" : "row";
  if (load.endLine <= load.startLine) {
    std::string hint;
    if (load.endLine < load.startLine) {
      hint = " (give it as " + std::to_string(load.endLine) + " to " +
             std::to_string(load.startLine) + ")";
    }
    reader.warn(load.endField.line, "the " + load.orientation + " line load runs from " + step +
                                        " " + std::to_string(load.startLine) + " to " + step + " " +
                                        std::to_string(load.endLine) +
                                        ": its end must be after its start, so it adds no load" +
                                        hint);
    return;
  }
  const int lines = alongRow ? model.horizontalLineCount : model.verticalLineCount;
  const int across = alongRow ? model.verticalLineCount : model.horizontalLineCount;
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
  if (load.load == 0) {
    reader.warn(load.loadField.line,
                "the " + load.orientation + " line load is 0 kips per foot: it adds no load");
  }
}

bool addsLoad(const ConcentratedLoad& load) { return load.load != 0; }

bool addsLoad(const LineLoad& load) {
  return (load.orientation == "ROW" || load.orientation == "COLUMN") &&
         load.endLine > load.startLine && load.load != 0;
}

void checkLoadCaseLoaded(const InputReader& reader, const LoadCase& loadCase, int loadCaseNumber,
                         bool loaded) {
  if (loaded) return;
  reader.warn(loadCase.countsLine, "load case " + std::to_string(loadCaseNumber) + " (" +
                                       loadCase.title +
                                       ") puts no load on the slab: its displacements, moments "
                                       "and reactions are all zero");
}

}  // namespace slab
