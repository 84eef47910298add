// What one run of `slab` is to do, as its command line says it: the input
// data file, where the report goes, which optional tables it holds, and how
// the run treats warnings and its summary. The option table is slab's whole
// command line; parseSlabCommand turns the arguments into one RunChoices
// value (or the request for --help or --version) and refuses any misuse
// with UsageError, before a file is touched.
//
// The same answer holds for every load case, as if the dialogue's keys were
// pressed the same way each time.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"

namespace slab::cli {

// One section of the displacement table, from "row:N:S-E" or
// "column:N:S-E": joint row (or column) N from column (or row) S to E, with
// S <= E (given the other way round they are put in order, as the dialogue
// does). Whether it lies on the grid is known only once the grid is read.
struct SectionChoice {
  bool alongRow = true;
  int line = 0;
  int start = 0;
  int end = 0;
  std::string text;  // as given, for messages
};

enum class DisplacementChoice { kAll, kNone, kSections };

// How much of the tables by joint the calculation report's appendix holds:
// every joint up to a size of grid and beyond it the short tables (the
// default), every joint, the short tables (every few grid lines and the
// joints of the extreme values), or none.
enum class AppendixChoice { kBySize, kFull, kShort, kNone };

// "full", "short", "none"; else none.
std::optional<AppendixChoice> appendixChoiceOf(std::string_view word);

// The value of --units, "si" or "us" in any case of letters: true for SI.
// Throws UsageError for anything else.
bool siUnitsOption(std::string_view value);

struct RunChoices {
  std::string input;     // the input data file, as named
  std::string output;    // the report file; "-" for standard output; empty with `printer`
  bool printer = false;  // the report to the print spooler
  bool plateTable = false;
  DisplacementChoice displacements = DisplacementChoice::kAll;
  std::vector<SectionChoice> sections;  // with kSections
  bool moments = true;
  bool strict = false;  // every warning an error
  bool quiet = false;   // no summary
  // The results as data: a JSON file ("-" for standard output) and a folder
  // of CSV tables; empty: none.
  std::string jsonFile;
  std::string csvFolder;
  std::vector<std::string> combinations;  // NAME=EXPR, as given, in order
  // The calculation report (.html or .pdf); empty: none. The project's
  // fields for its cover, as given.
  std::string calcFile;
  AppendixChoice appendix = AppendixChoice::kBySize;
  std::string engineer;
  std::string checker;
  std::string date;
  std::string revision;
  // The pictures of every case and combination as SVG files in this folder
  // (empty: none), with the design pictures and their envelope when asked.
  std::string picturesFolder;
  bool designPictures = false;
  // The report file rendered in the same run, as slab-report renders it
  // ("-": standard output; empty: none), on "a4" or "letter" paper (empty:
  // the system's default); with the pictures, each load case's after it.
  std::string pdfFile;
  std::string htmlFile;
  std::string paper;

  // The input is a model file (TOML): asked with --model, or known by its
  // extension once the front end looks.
  bool modelFile = false;
  // Options given that shape the classic fixed-format report (--output,
  // --printer, --plates, --displacements, --moments, --no-moments, and its
  // renderings --pdf, --html, --paper), as
  // "--name", in command-line order: a model file's run has no such report.
  std::vector<std::string> reportOptions;
  // The units of the summary, JSON and CSV: kAsInput (the classic file's
  // US, a model file's own), or SI or US whatever the input uses.
  enum class Units { kAsInput, kSI, kUS };
  Units units = Units::kAsInput;
  // `output` is the default NAME.rpt, a name the program made up (a link
  // there is replaced, never followed), not one the user gave.
  bool outputNamedByProgram = false;
};

struct SlabCommand {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  RunChoices choices;  // with kRun
};

// slab's options, in the order --help lists them.
std::span<const Option> slabOptions();

// `arguments` without the program name, and at least one of them (no
// arguments at all is the dialogue). Throws UsageError.
SlabCommand parseSlabCommand(const std::vector<std::string>& arguments);

// "row:3:1-7,column:7:1-5" as sections; throws UsageError naming the bad one.
std::vector<SectionChoice> parseSections(std::string_view text);

// The input file's name without its folders and extension, plus ".rpt":
// "examples/office-bay.dat" gives "office-bay.rpt".
std::string defaultReportName(std::string_view input);

// The text of --help and of --version.
std::string slabHelp();
std::string slabVersion();

}  // namespace slab::cli
