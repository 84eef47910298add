#include "app/slab_program.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "app/analysis.h"
#include "app/report_run.h"
#include "app/run_failures.h"
#include "model/input_reader.h"
#include "model/warnings.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/run_error.h"
#include "report/dialogue.h"
#include "results/dialogue_questions.h"
#include "solver/decomposition.h"

namespace slab {
namespace {

std::string upperCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// One line on standard error.
void reportError(const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); }

class SlabProgram {
 public:
  // Warnings go to standard error the moment they arise, after what the
  // screen holds so far.
  explicit SlabProgram(Console& console)
      : dialogue_(console, nullptr),
        warnings_([this](const Warning& warning) {
          dialogue_.screen().flush();
          reportError(warningLine(warning, "slab"));
        }),
        questions_(dialogue_, &warnings_) {}

  int run();

 private:
  // The phases, in the order of the run.
  void showStartScreens();
  void chooseDestination();
  InputFile chooseInputFile();
  void closeReport();

  Dialogue dialogue_;
  Warnings warnings_;
  DialogueQuestions questions_;
  std::unique_ptr<ReportDestination> destination_;
  std::unique_ptr<ReportWriter> report_;
  SlabModel model_;
};

void SlabProgram::showStartScreens() {
  dialogue_.clearScreen();
  dialogue_.placeCursor(3, 1);
  ReportWriter& screen = dialogue_.screen();
  screen.line("                    ANALYSIS OF RECTANGULAR SLAB ");
  screen.line("               USING RECTANGULAR PLATE FINITE ELEMENTS");
  screen.line();
  screen.line("         >>>> GRID LINES USED TO DEFINE PLATES");
  screen.line();
  screen.line("         >>>> GRID SPACING UNIFORM, BUT X & Y INTERVALS");
  screen.line("                     CAN BE DIFFERENT");
  screen.line();
  screen.line("               overall structure must be rectangular");
  dialogue_.placeCursor(16, 1);
  screen.line("                THE AUTHOR ACCEPTS NO LIABILITY WHATSOEVER ");
  screen.line("                    RELATED TO THE USE OF THIS PROGRAM");
  dialogue_.placeCursor(24, 50);
  dialogue_.askLine("press ENTER to continue", false);
}

void SlabProgram::chooseDestination() {
  dialogue_.clearScreen();
  dialogue_.screen().line();
  std::string answer;
  do {
    answer =
        upperCased(dialogue_.askLine("DO YOU WISH OUTPUT TO A PRINTER OR TO A FILE (P/F) ", true));
  } while (answer != "P" && answer != "F");

  if (answer == "P") {
    destination_ = std::make_unique<PrinterDestination>();
  } else {
    dialogue_.screen().line();
    destination_ = std::make_unique<ReportFile>(dialogue_.askLine("OUTPUT FILE NAME  ", true));
  }
  report_ = std::make_unique<ReportWriter>(*destination_);
  dialogue_.setReport(report_.get());
}

InputFile SlabProgram::chooseInputFile() {
  std::string name;
  do {
    dialogue_.screen().line();
    name = dialogue_.askLine("NAME OF INPUT DATA FILE", true);
  } while (name.empty());
  InputFile input = readInputFile(name);
  destination_->claim(input.identity);
  model_.inputFileName = name;
  return input;
}

void SlabProgram::closeReport() {
  dialogue_.endOpenLine();
  dialogue_.screen().flush();
  if (destination_) {
    auto destination = std::move(destination_);
    destination->close();
  }
}

int SlabProgram::run() {
  int status = 0;
  try {
    showStartScreens();
    chooseDestination();
    InputFile input = chooseInputFile();
    InputReader reader(model_.inputFileName, std::move(input.contents));
    reader.setWarnings(&warnings_);
    readModel(reader, model_);
    reportRun(reader, model_, *report_, questions_, reportDate(), &dialogue_.screen());
  } catch (const UnstableStructure& unstable) {
    try {
      report_->line();
      report_->line(unstable.what());
      dialogue_.pause(5);
      status = 2;
    } catch (...) {
      status = reportFailure(reportError);
    }
  } catch (...) {
    status = reportFailure(reportError);
  }
  status = closeAfter(
      status, [this] { closeReport(); }, reportError);
  // A console that went away never cost the report; say so once, and do
  // not let the run pass for a clean one.
  if (const auto failure = dialogue_.console().outputFailure()) {
    reportError("slab: the console could not be written (" + *failure +
                "); the run went on without it");
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace

int runSlabProgram(Console& console) {
  SlabProgram program(console);
  return program.run();
}

}  // namespace slab
