#include "cli/run_choices.h"

#include <array>
#include <filesystem>
#include <utility>

#ifndef SLAB_VERSION
#define SLAB_VERSION "unknown"
#endif

namespace slab::cli {

namespace {

constexpr std::array<Option, 26> kSlabOptions{{
    {'o', "output", "FILE", "the report file, '-' for standard output"},
    {'P', "printer", "", "send the report to the printer (lp -s -o raw)"},
    {0, "plates", "", "print the full plate input data"},
    {0, "displacements", "WHAT", "all (default), none, or row:N:S-E,column:N:S-E,..."},
    {0, "moments", "", "print the joint moments table (default)"},
    {0, "no-moments", "", "leave the joint moments table out"},
    {0, "strict", "", "treat every warning as an error (exit status 1)"},
    {0, "json", "FILE", "every result as JSON to FILE ('-': standard output)"},
    {0, "csv", "DIR", "the results as CSV tables in DIR"},
    {0, "combine", "NAME=EXPR", "a load combination, e.g. ULS=1.2*1+1.6*2"},
    {0, "pictures", "DIR", "the pictures slab-plot draws, as SVG files in DIR"},
    {0, "design", "", "with --pictures, the design pictures and envelope too"},
    {0, "units", "SYSTEM", "si or us: the units of the summary, JSON, CSV and pictures"},
    {0, "calc", "FILE", "the calculation report, FILE.html or FILE.pdf"},
    {0, "appendix", "HOW", "with --calc: full, short or none (default: by size)"},
    {0, "pdf", "FILE", "the report as slab-report --pdf renders it, in the same run"},
    {0, "html", "FILE", "the report as slab-report --html renders it, in the same run"},
    {0, "paper", "SIZE", "a4 or letter, for --pdf and --html (default: PAPERSIZE, locale)"},
    {0, "engineer", "NAME", "the engineer named on the calculation report"},
    {0, "checker", "NAME", "the checker named on the calculation report"},
    {0, "date", "TEXT", "the date on the calculation report"},
    {0, "revision", "TEXT", "the revision of the calculation report"},
    {0, "model", "", "read INPUT as a model file (TOML) whatever its extension"},
    {'q', "quiet", "", "print no summary"},
    {'h', "help", "", "show this help and exit"},
    {'V', "version", "", "show the version and exit"},
}};

// A whole number of digits only. Anything above the 16-bit range lies off
// every grid, so it is held at 32768 for the grid check to refuse.
bool parseCount(std::string_view text, int& value) {
  if (text.empty()) return false;
  long long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    if (number <= 32767) number = number * 10 + (c - '0');
  }
  value = static_cast<int>(number > 32768 ? 32768 : number);
  return true;
}

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c =
        text[k] >= 'A' && text[k] <= 'Z' ? static_cast<char>(text[k] - 'A' + 'a') : text[k];
    if (c != word[k]) return false;
  }
  return true;
}

SectionChoice parseSection(std::string_view text) {
  const auto bad = [&] {
    return UsageError("invalid section '" + std::string(text) +
                      "' for '--displacements' (expected row:N:S-E or column:N:S-E, "
                      "for example row:3:1-7)");
  };
  const std::size_t colon1 = text.find(':');
  if (colon1 == std::string_view::npos) throw bad();
  const std::size_t colon2 = text.find(':', colon1 + 1);
  if (colon2 == std::string_view::npos) throw bad();
  const std::size_t dash = text.find('-', colon2 + 1);
  if (dash == std::string_view::npos) throw bad();

  SectionChoice section;
  section.text = std::string(text);
  const std::string_view along = text.substr(0, colon1);
  if (equalsIgnoringCase(along, "row")) {
    section.alongRow = true;
  } else if (equalsIgnoringCase(along, "column")) {
    section.alongRow = false;
  } else {
    throw bad();
  }
  if (!parseCount(text.substr(colon1 + 1, colon2 - colon1 - 1), section.line) ||
      !parseCount(text.substr(colon2 + 1, dash - colon2 - 1), section.start) ||
      !parseCount(text.substr(dash + 1), section.end)) {
    throw bad();
  }
  if (section.start > section.end) std::swap(section.start, section.end);
  return section;
}

}  // namespace

bool siUnitsOption(std::string_view value) {
  if (equalsIgnoringCase(value, "si")) return true;
  if (equalsIgnoringCase(value, "us")) return false;
  throw UsageError("invalid units '" + std::string(value) + "' for '--units' (expected si or us)");
}

std::span<const Option> slabOptions() { return kSlabOptions; }

std::vector<SectionChoice> parseSections(std::string_view text) {
  std::vector<SectionChoice> sections;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    sections.push_back(parseSection(text.substr(from, comma - from)));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  return sections;
}

SlabCommand parseSlabCommand(const std::vector<std::string>& arguments) {
  const ParsedCommandLine parsed = parseCommandLine(arguments, kSlabOptions);
  SlabCommand command;
  if (parsed.has("help")) {
    command.action = SlabCommand::Action::kHelp;
    return command;
  }
  if (parsed.has("version")) {
    command.action = SlabCommand::Action::kVersion;
    return command;
  }

  RunChoices& choices = command.choices;
  if (parsed.operands.empty()) {
    throw UsageError("no input data file given (run slab without arguments for the dialogue)");
  }
  if (parsed.operands.size() > 1) {
    throw UsageError("only one input data file may be given, not '" + parsed.operands[1] + "' too");
  }
  choices.input = parsed.operands[0];
  if (choices.input.empty()) throw UsageError("the input data file name is empty");
  if (choices.input == "-") {
    throw UsageError("the input data file cannot be standard input; give its name");
  }

  choices.printer = parsed.has("printer");
  const std::optional<std::string> output = parsed.last("output");
  if (choices.printer && output) {
    throw UsageError("'--printer' and '--output' exclude each other: the report goes to one place");
  }
  if (output && output->empty())
    throw UsageError("the report file name given to '--output' is empty");
  if (!choices.printer) choices.output = output ? *output : defaultReportName(choices.input);
  choices.outputNamedByProgram = !choices.printer && !output;

  choices.plateTable = parsed.has("plates");
  if (const std::optional<std::string> what = parsed.last("displacements")) {
    if (equalsIgnoringCase(*what, "all")) {
      choices.displacements = DisplacementChoice::kAll;
    } else if (equalsIgnoringCase(*what, "none")) {
      choices.displacements = DisplacementChoice::kNone;
    } else {
      choices.displacements = DisplacementChoice::kSections;
      choices.sections = parseSections(*what);
    }
  }
  choices.moments = parsed.lastOf({"moments", "no-moments"}) != "no-moments";
  choices.strict = parsed.has("strict");
  choices.quiet = parsed.has("quiet");
  if (const std::optional<std::string> json = parsed.last("json")) {
    if (json->empty()) throw UsageError("the file name given to '--json' is empty");
    if (*json == "-" && choices.output == "-") {
      throw UsageError("the report and '--json' cannot both go to standard output");
    }
    choices.jsonFile = *json;
  }
  if (const std::optional<std::string> csv = parsed.last("csv")) {
    if (csv->empty()) throw UsageError("the folder name given to '--csv' is empty");
    if (*csv == "-") throw UsageError("'--csv' needs a folder: its tables are several files");
    choices.csvFolder = *csv;
  }
  choices.combinations = parsed.all("combine");
  if (const std::optional<std::string> calc = parsed.last("calc")) {
    if (calc->empty()) throw UsageError("the file name given to '--calc' is empty");
    if (*calc == "-") throw UsageError("'--calc' needs a file name ending in .html or .pdf");
    choices.calcFile = *calc;
  }
  if (const std::optional<std::string> appendix = parsed.last("appendix")) {
    const std::optional<AppendixChoice> choice = appendixChoiceOf(*appendix);
    if (!choice) {
      throw UsageError("invalid argument '" + *appendix +
                       "' for '--appendix' (valid: full, short, none)");
    }
    if (choices.calcFile.empty()) {
      throw UsageError("'--appendix' shapes the calculation report; it needs '--calc FILE'");
    }
    choices.appendix = *choice;
  }
  for (const auto& [name, field] :
       {std::pair{"engineer", &choices.engineer}, std::pair{"checker", &choices.checker},
        std::pair{"date", &choices.date}, std::pair{"revision", &choices.revision}}) {
    if (const std::optional<std::string> text = parsed.last(name)) *field = *text;
  }
  if (const std::optional<std::string> pictures = parsed.last("pictures")) {
    if (pictures->empty()) throw UsageError("the folder name given to '--pictures' is empty");
    if (*pictures == "-") {
      throw UsageError("'--pictures' needs a folder: its pictures are several files");
    }
    choices.picturesFolder = *pictures;
  }
  choices.designPictures = parsed.has("design");
  for (const auto& [name, field] :
       {std::pair{"pdf", &choices.pdfFile}, std::pair{"html", &choices.htmlFile}}) {
    const std::optional<std::string> file = parsed.last(name);
    if (!file) continue;
    if (file->empty())
      throw UsageError("the file name given to '--" + std::string(name) + "' is empty");
    if (choices.printer || choices.output == "-") {
      throw UsageError("'--" + std::string(name) +
                       "' renders the report file, and this run writes none (the report goes to " +
                       (choices.printer ? "the printer" : "standard output") + "); give -o FILE");
    }
    *field = *file;
  }
  if ((choices.jsonFile == "-") + (choices.pdfFile == "-") + (choices.htmlFile == "-") > 1) {
    throw UsageError("only one of '--json', '--pdf' and '--html' can go to standard output");
  }
  if (const std::optional<std::string> paper = parsed.last("paper")) {
    const char* word = equalsIgnoringCase(*paper, "a4")       ? "a4"
                       : equalsIgnoringCase(*paper, "letter") ? "letter"
                                                              : nullptr;
    if (word == nullptr) {
      throw UsageError("invalid argument '" + *paper + "' for '--paper' (valid: a4, letter)");
    }
    if (choices.pdfFile.empty() && choices.htmlFile.empty()) {
      throw UsageError("'--paper' sizes the pages of '--pdf' and '--html'; it needs one of them");
    }
    choices.paper = word;
  }
  if (choices.designPictures && choices.picturesFolder.empty()) {
    throw UsageError("'--design' draws design pictures; it needs '--pictures DIR'");
  }
  if (const std::optional<std::string> units = parsed.last("units")) {
    choices.units = siUnitsOption(*units) ? RunChoices::Units::kSI : RunChoices::Units::kUS;
  }
  choices.modelFile = parsed.has("model");
  for (const ParsedCommandLine::Given& given : parsed.options) {
    const std::string_view name = given.option->longName;
    if (name == "output" || name == "printer" || name == "plates" || name == "displacements" ||
        name == "moments" || name == "no-moments" || name == "pdf" || name == "html" ||
        name == "paper") {
      choices.reportOptions.push_back("--" + std::string(name));
    }
  }
  return command;
}

std::string defaultReportName(std::string_view input) {
  std::string stem = std::filesystem::path(input).stem().string();
  if (stem.empty() || stem == "." || stem == "..") stem = "slab";
  return stem + ".rpt";
}

std::string slabHelp() {
  return "Usage: slab [INPUT [OPTION]...]\n"
         "Analyse a rectangular slab supported on its four edges with plate-bending\n"
         "finite elements, and write the report.\n"
         "\n"
         "With no arguments slab asks for everything in its dialogue. Given the input\n"
         "data file INPUT it asks nothing: the report goes to NAME.rpt in the current\n"
         "folder (NAME is INPUT without its folders and extension), and a summary of\n"
         "each load case goes to standard output. The same choices hold for every\n"
         "load case. A displacement section row:3:1-7 is joint row 3 from column 1\n"
         "to 7; column:7:1-5 is joint column 7 from row 1 to 5.\n"
         "\n"
         "Options:\n" +
         optionsHelp(kSlabOptions) +
         "\n"
         "--combine NAME=EXPR adds a load combination, EXPR a sum of FACTOR*CASE\n"
         "terms such as 1.2*1+1.6*2 or 0.9*1-1.0*3 (a model file's cases by name:\n"
         "1.35*G+1.5*Q); its results are the factored sum of its cases. --json and\n"
         "--csv write every case, every combination and the envelope with the\n"
         "reinforcement design moments (Wood-Armer); the CSV files are\n"
         "NAME-case1.csv, NAME-ULS.csv, NAME-envelope.csv. --pictures DIR draws\n"
         "the pictures slab-plot draws (with --design its design pictures too) in the\n"
         "same run, NAME-case1.svg, NAME-ULS.svg, ..., so nothing is analysed twice.\n"
         "--pdf FILE and --html FILE render the report file as slab-report does, in\n"
         "the same run beside the other outputs; with --pictures DIR each load case's\n"
         "picture follows its tables.\n"
         "\n"
         "--calc FILE writes the calculation report (inputs, method, the governing\n"
         "results with their pictures, tables by joint) as HTML or PDF by FILE's\n"
         "extension, made from the same results as --json; --engineer, --checker,\n"
         "--date and --revision fill its cover. Its appendix holds the tables by\n"
         "joint: every joint up to 4800 rows in all (about 100 pages), beyond that\n"
         "every few grid lines and the joints of the extreme values (--appendix full,\n"
         "short or none to choose).\n"
         "\n"
         "A model file (INPUT ending in .toml, or any name with --model) describes\n"
         "the slab in SI or US units; its run writes no fixed-format report, only\n"
         "the summary, --json and --csv, all in the model's units, so the options\n"
         "of the report (--output, --printer, --plates, --displacements, --moments,\n"
         "--no-moments) do not apply to it. --units si gives a classic data file's\n"
         "summary, JSON, CSV and pictures in kN, m, mm and kNm/m (its report keeps\n"
         "its units).\n"
         "\n"
         "Warnings about input that adds no load or restrains nothing go to standard\n"
         "error as FILE:LINE: warning: TEXT.\n"
         "\n"
         "Exit status: 0 done; 1 input error, a file or the printer that failed, or\n"
         "a warning with --strict; 2 unstable structure; 64 command-line misuse.\n";
}

std::string slabVersion() { return std::string("slab ") + SLAB_VERSION + "\n"; }

std::optional<AppendixChoice> appendixChoiceOf(std::string_view word) {
  if (word == "full") return AppendixChoice::kFull;
  if (word == "short") return AppendixChoice::kShort;
  if (word == "none") return AppendixChoice::kNone;
  return std::nullopt;
}

}  // namespace slab::cli
