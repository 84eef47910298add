#include "fuzz_input.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/analysis.h"
#include "model/echo.h"
#include "model/grid_model.h"
#include "model/input_reader.h"
#include "model/model_reader.h"
#include "platform/byte_sink.h"
#include "platform/console.h"
#include "platform/run_error.h"
#include "plot/plot_program.h"
#include "plot/slab_picture.h"
#include "report/dialogue.h"
#include "report/report_writer.h"
#include "results/results_report.h"
#include "solver/decomposition.h"

namespace slab::fuzz {
namespace {

// A console that hands out a fixed list of answers, like a file of answers
// on standard input; at its end the dialogue stops the run.
class AnswerConsole : public Console {
 public:
  explicit AnswerConsole(std::vector<std::string> answers) : answers_(std::move(answers)) {}

  void write(std::string_view text) override { screen_.append(text); }
  void flush() override {}
  void clearScreen() override {}
  void placeCursor(int, int) override {}
  std::optional<std::string> readLine() override {
    if (next_ >= answers_.size()) return std::nullopt;
    return answers_[next_++];
  }
  std::optional<char> readKey() override {
    while (next_ < answers_.size() && answers_[next_].empty()) ++next_;
    if (next_ >= answers_.size()) return std::nullopt;
    return answers_[next_++][0];
  }
  void pause(int) override {
    if (next_ < answers_.size()) ++next_;
  }

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
  std::string screen_;
};

// Answers that print every table: all displacements in odd load cases,
// selected sections (a row and a column, the ends given both ways round,
// always inside the smallest grid) in even ones, and the joint moments.
std::vector<std::string> answersForLoadCases(int loadCases) {
  std::vector<std::string> answers;
  for (int number = 1; number <= loadCases; ++number) {
    if (number % 2 == 1) {
      answers.insert(answers.end(), {"Y", "A", "Y"});
    } else {
      answers.insert(answers.end(), {"Y", "S", "2", "ROW", "1", "2,1", "COLUMN", "2", "1,2", "Y"});
    }
  }
  return answers;
}

// A solved 4 x 5 slab, pinned on two edges and fixed on one, with a
// uniform, a point and a line load; the results dialogue works on a copy.
const SlabModel& solvedSlab() {
  static const SlabModel solved = [] {
    InputReader reader("dialogue.dat",
                       "DIALOGUE SLAB\nT\n4, 5, 5, 5, 8, 3600, 0.2, 1\n1, 2, 0, 1\n\"CASE\"\n"
                       "0.1, 1, 1\n2.5, 3.5, 8\nROW, 4, 1, 5, 0.5\n");
    SlabModel model;
    StringSink discarded;
    ReportWriter report(discarded);
    readModel(reader, model);
    echoAndRestrain(model, report, "11-14-2023");
    formAndDecompose(model, nullptr);
    runLoadCase(reader, model, report, 1);
    return model;
  }();
  return solved;
}

// Thrown from the picture callback once kMaxLoadCases pictures are drawn.
struct EnoughPictures {};

// The pictures as slab-plot draws them: its own reading and analysis of the
// bytes, then every load case's picture, up to kMaxLoadCases.
void drawPictures(std::string_view bytes) {
  int drawn = 0;
  try {
    analyseForPictures("fuzz.dat", std::string(bytes), "11-14-2023",
                       [&](const SlabPicture& picture) {
                         const std::string svg = drawSlabPicture(picture);
                         if (!svg.ends_with("</svg>\n")) throw std::logic_error("torn picture");
                         if (++drawn >= kMaxLoadCases) throw EnoughPictures{};
                       });
  } catch (const EnoughPictures&) {
  }
}

bool analysedGrid(const SlabModel& model) {
  const int rows = model.horizontalLineCount;
  const int columns = model.verticalLineCount;
  return rows <= kMaxGridLines && columns <= kMaxGridLines && rows * columns <= kMaxJoints;
}

std::vector<std::string> answerLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string line(bytes.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

}  // namespace

void runResultsDialogue(std::string_view answers) {
  SlabModel model = solvedSlab();
  AnswerConsole console(answerLines(answers));
  StringSink reportBytes;
  ReportWriter report(reportBytes);
  Dialogue dialogue(console, &report);
  try {
    reportResults(model, dialogue, report, 1, "CASE");
  } catch (const RunError&) {
  }
}

void runDataFile(std::string_view bytes) {
  InputReader reader("fuzz.dat", std::string(bytes));
  SlabModel model;
  StringSink reportBytes;
  ReportWriter report(reportBytes);
  bool small = false;
  try {
    readStructure(reader, model);
    small = analysedGrid(model);
    if (!small) return;
    deriveCounts(model);
    createArrays(model);
    echoAndRestrain(model, report, "11-14-2023");
    echoPlateTable(report, model);

    const int loadCases = std::min(model.loadCaseCount, kMaxLoadCases);
    AnswerConsole console(answersForLoadCases(loadCases));
    Dialogue dialogue(console, &report);
    formAndDecompose(model, &dialogue.screen());
    for (int number = 1; number <= loadCases; ++number) {
      const LoadCase loadCase = runLoadCase(reader, model, report, number);
      reportResults(model, dialogue, report, number, loadCase.title);
      report.line();
    }
  } catch (const InputError&) {
  } catch (const UnstableStructure&) {
  } catch (const RunError&) {
  }
  if (!small) return;
  try {
    drawPictures(bytes);
  } catch (const InputError&) {
  } catch (const UnstableStructure&) {
  } catch (const RunError&) {
  }
}

}  // namespace slab::fuzz
