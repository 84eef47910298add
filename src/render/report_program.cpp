#include "render/report_program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>

#include "cli/command_line.h"
#include "export/json_reader.h"
#include "model/input_reader.h"
#include "platform/clock.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/input_chunks.h"
#include "platform/output_file.h"
#include "platform/printer.h"
#include "platform/progress_line.h"
#include "platform/run_error.h"
#include "plot/plot_program.h"
#include "plot/slab_picture.h"
#include "render/calc_pdf.h"
#include "render/calc_report.h"
#include "render/decoded_report.h"
#include "render/html_writer.h"
#include "render/input_match.h"
#include "render/paper.h"
#include "render/pdf_writer.h"
#include "render/report_structure.h"
#include "render/streamed_report.h"
#include "render/text_writer.h"
#include "solver/decomposition.h"

#ifndef SLAB_VERSION
#define SLAB_VERSION "unknown"
#endif

namespace slab::render {

namespace {

constexpr std::string_view kProgram = "slab-report";

constexpr cli::Option kOptions[] = {
    {0, "text", "", "UTF-8 text, columns as printed (the default)"},
    {0, "html", "", "one self-contained HTML page with its contents"},
    {0, "pdf", "", "a PDF with page headers and numbers"},
    {'o', "output", "OUT", "write to OUT (- or none: standard output)"},
    {0, "color", "WHEN", "bold, underline in text: auto, always, never"},
    {0, "pictures", "INPUT", "pictures from the input data file, or from their folder"},
    {0, "paper", "SIZE", "a4 or letter (default: PAPERSIZE, locale, else a4)"},
    {0, "print", "", "send the PDF to the printer (lp; LPDEST, PRINTER)"},
    {0, "listing", "REPORT", "with results: their report file, for the appendix"},
    {0, "appendix", "HOW", "with results: full, short or none (default: by size)"},
    {'q', "quiet", "", "no progress line on the terminal"},
    {'h', "help", "", "show this help and exit"},
    {'V', "version", "", "show the version and exit"},
};

const char* const kAbout =
    "Usage: slab-report REPORT [--text | --html | --pdf] [-o OUT] [OPTION]...\n"
    "       slab-report REPORT --print [--pictures INPUT] [--paper SIZE]\n"
    "Shows a report file written by slab as it prints: the printer's control\n"
    "codes become bold, underline and subscripts, code page 437 characters\n"
    "become Unicode (theta, delta, box and accented letters), columns stay where\n"
    "they print. REPORT - reads standard input. A report cut short is shown as\n"
    "far as it goes.\n"
    "\n"
    "Given the results of a run as slab --json writes them, it renders their\n"
    "calculation report instead (the same as slab --calc): --html or --pdf,\n"
    "and --listing REPORT for the run's report file as its last appendix;\n"
    "--appendix full, short or none for its tables by joint.\n"
    "\n"
    "Options:\n";

const char* const kExitStatus =
    "\n"
    "Exit status: 0 done; 1 a file that cannot be read or written, a file that\n"
    "is no report, pictures from another input file, a failing printer;\n"
    "64 command-line misuse.\n";

enum class Format { kText, kHtml, kPdf };

struct Choices {
  std::string report;
  Format format = Format::kText;
  std::string output = "-";
  cli::ColourMode colour = cli::ColourMode::kAuto;
  std::optional<std::string> pictures;
  std::optional<Paper> paper;
  std::optional<std::string> listing;           // the report file of a results file's run
  std::optional<cli::AppendixChoice> appendix;  // of a results file's calculation report
  bool print = false;
  bool quiet = false;
  bool help = false;
  bool version = false;
};

Choices parseChoices(const std::vector<std::string>& arguments) {
  const cli::ParsedCommandLine parsed = cli::parseCommandLine(arguments, kOptions);
  Choices choices;
  choices.help = parsed.has("help");
  choices.version = parsed.has("version");
  if (choices.help || choices.version) return choices;

  const std::string_view format = parsed.lastOf({"text", "html", "pdf"});
  if (format == "html") choices.format = Format::kHtml;
  if (format == "pdf") choices.format = Format::kPdf;
  choices.print = parsed.has("print");
  choices.quiet = parsed.has("quiet");
  if (choices.print) {
    if (!format.empty() && format != "pdf") {
      throw cli::UsageError("--print sends the PDF rendering; it does not go with --" +
                            std::string(format));
    }
    if (parsed.has("output")) throw cli::UsageError("--print and --output do not go together");
    choices.format = Format::kPdf;
  }
  if (const auto output = parsed.last("output")) {
    if (output->empty()) throw cli::UsageError("the output file name is empty");
    choices.output = *output;
  }
  if (const auto colour = parsed.last("color")) choices.colour = cli::parseColourMode(*colour);
  if (const auto paper = parsed.last("paper")) {
    choices.paper = parsePaper(*paper);
    if (!choices.paper) {
      throw cli::UsageError("invalid argument '" + *paper + "' for '--paper' (valid: a4, letter)");
    }
  }
  if (const auto pictures = parsed.last("pictures")) {
    if (pictures->empty()) throw cli::UsageError("the input data file name is empty");
    if (choices.format == Format::kText) {
      throw cli::UsageError("pictures need --html, --pdf or --print");
    }
    choices.pictures = *pictures;
  }
  if (const auto listing = parsed.last("listing")) {
    if (listing->empty())
      throw cli::UsageError("the report file name given to '--listing' is empty");
    choices.listing = *listing;
  }
  if (const auto appendix = parsed.last("appendix")) {
    choices.appendix = cli::appendixChoiceOf(*appendix);
    if (!choices.appendix) {
      throw cli::UsageError("invalid argument '" + *appendix +
                            "' for '--appendix' (valid: full, short, none)");
    }
  }
  if (parsed.operands.empty()) throw cli::UsageError("no report file given");
  if (parsed.operands.size() > 1) throw cli::UsageError("only one report file may be given");
  choices.report = parsed.operands.front();
  if (choices.report.empty()) throw cli::UsageError("the report file name is empty");
  return choices;
}

// What the report is to the run, in the message that refuses to write over it.
constexpr std::string_view kReportRole = "the report being read";

// A title as the input data file holds it (code page 437 bytes), as the
// report's decode shows it.
std::string decodedTitle(const std::string& bytes) {
  const std::string text = shownAsUtf8(bytes);
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Each load case's picture, drawn from the input data file, after checking
// that the file is this report's input. A load case the report solved must
// get its picture; the analysis may stop where the report stops.
PictureSet drawPictures(const std::string& path, const ReportLines& report,
                        const ReportStructure& structure, FileIdentity& identity) {
  InputFile input = readInputFile(path, "input data file");
  identity = input.identity;
  PictureSet pictures;
  const std::size_t cases = structure.loadCases.size();
  const std::string date = structure.date.empty() ? reportDate() : structure.date;
  auto notThisReport = [&](const std::string& what, const std::string& theirs,
                           const std::string& ours) {
    return "its " + what + " is '" + theirs + "', the report's is '" + ours + "'";
  };
  // A title that differs ends the analysis; the echo is matched against the
  // report's lines once it is done, and what differs first is told.
  struct Differs {};
  std::string stop;
  StringSink echo;
  EchoMatch match(structure);
  try {
    analyseForPictures(
        path, std::move(input.contents), date,
        [&](const SlabPicture& picture) {
          if (const std::string title = decodedTitle(picture.title1); title != structure.title1) {
            match.addDifference(notThisReport("title", title, structure.title1));
            throw Differs{};
          }
          const auto k = static_cast<std::size_t>(picture.loadCaseNumber - 1);
          if (k >= cases) return;
          const LoadCaseSection& section = structure.loadCases[k];
          if (const std::string title = decodedTitle(picture.loadCaseTitle);
              title != section.title) {
            match.addDifference(notThisReport(
                "load case " + std::to_string(section.number) + " title", title, section.title));
            throw Differs{};
          }
          // Every line the report echoes of the input, not the titles alone.
          match.add(echo.text, picture.loadCaseNumber);
          pictures.setAside(k, drawSlabPicture(picture));
        },
        nullptr, &echo);
  } catch (const Differs&) {
  } catch (const InputError& error) {
    stop = error.what();
  } catch (const UnstableStructure& unstable) {
    stop = unstable.what();
  }
  if (const std::string differs = match.mismatch(report); !differs.empty()) {
    throw RunError("'" + path + "' is not the input data file of this report: " + differs);
  }
  for (std::size_t k = 0; k < cases; ++k) {
    if (!pictures.has(k) && structure.loadCases[k].hasReactions) {
      throw RunError("cannot draw the picture of load case " +
                     std::to_string(structure.loadCases[k].number) + " from '" + path +
                     "': " + (stop.empty() ? "the input has no such load case" : stop));
    }
  }
  return pictures;
}

// Each load case's picture taken from a folder where slab --pictures (or
// slab-plot) put them, NAME-caseK.svg with NAME the input data file the
// report names, so nothing is analysed or drawn again. A load case the
// report solved must have its picture, and the picture must say it is of
// that load case. `identities` receives each file read, never to be written
// over.
PictureSet takePictures(const std::string& folder, const ReportStructure& structure,
                        std::vector<FileIdentity>& identities) {
  if (structure.inputFileName.empty()) {
    throw RunError("the report names no input data file, so its pictures in '" + folder +
                   "' cannot be found");
  }
  const std::string stem = outputFileStem(structure.inputFileName);
  PictureSet pictures;
  for (std::size_t k = 0; k < structure.loadCases.size(); ++k) {
    const LoadCaseSection& section = structure.loadCases[k];
    const std::string path =
        (std::filesystem::path(folder) / (stem + "-case" + std::to_string(section.number) + ".svg"))
            .string();
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
      if (!section.hasReactions) continue;
      throw RunError("cannot find the picture of load case " + std::to_string(section.number) +
                     ": '" + path + "' does not exist");
    }
    InputFile picture = readInputFile(path, "picture");
    const std::string mark = " - load case " + std::to_string(section.number) + "</title>";
    if (picture.contents.substr(0, 4096).find(mark) == std::string::npos) {
      throw RunError("'" + path + "' is not the picture of load case " +
                     std::to_string(section.number) + " of this report");
    }
    identities.push_back(picture.identity);
    pictures.setAside(k, picture.contents);
  }
  return pictures;
}

// The report's name in headings and footers, as the system gives it
// (which need not be UTF-8).
std::string shownReportName(const std::string& path) {
  return validUtf8(std::filesystem::path(path).filename().string());
}

// One HTML page, or the PDF on `paper` (none: the system's default).
void renderDocumentTo(const RenderSource& source, Format format, std::optional<Paper> paper,
                      ByteSink& out) {
  if (format == Format::kHtml) {
    renderHtml(source, paper, out);
  } else {
    renderPdf(source, paper ? *paper : defaultPaper(), calc::creationTime(), out);
  }
}

// On standard output slab-report is a filter: a reader that stops early
// (`| head`, quitting a pager) ends it quietly, as it ends cat.
void beforeWriting(const Choices& choices) {
  if (choices.output == "-") std::signal(SIGPIPE, SIG_DFL);
}

// The text rendering needs nothing but the line at hand: each piece of the
// report is written out as soon as it is decoded, and none is kept.
void writeText(const Choices& choices, InputChunks& input, OutputPlace place) {
  const bool colour = cli::colourWanted(choices.colour, choices.output == "-" ? 1 : -1);
  // Opened with the first lines that may go out, so a file refused as no
  // report leaves no output behind.
  std::optional<AtomicOutput> output;
  auto write = [&](const std::vector<ReportLine>& lines) {
    if (!output) {
      beforeWriting(choices);
      output.emplace(std::move(place));
    }
    std::string text;
    for (const ReportLine& line : lines) text += renderTextLine(line, colour);
    output->write(text);
  };
  const DecodedReport rest = readReport(input, write);
  write(rest.lines);
  output->commit();
}

// The HTML page and the PDF need the whole report's structure (contents,
// page breaks, "page N of M") before they start; they are written out as
// they are made, section by section or page by page. The report is read
// again as often as they need rather than held (and once more to match the
// echo of an input data file that pictures are drawn from). A printed PDF
// goes to the spooler only once it is complete.
void renderDocument(const Choices& choices, InputChunks& input, const std::string& shownName,
                    std::optional<OutputPlace> place) {
  std::error_code notFolder;
  const bool drawn =
      choices.pictures && !std::filesystem::is_directory(*choices.pictures, notFolder);
  ProgressLine progress = ProgressLine::onStandardError(std::string(kProgram), choices.quiet);
  const StreamedReport report(choices.report, input, &progress);
  const ReportStructure& structure = report.structure();
  RenderSource source{report, structure, shownName, std::string(kProgram) + " " + SLAB_VERSION,
                      {},     &progress};
  std::vector<FileIdentity> picturesRead;
  if (choices.pictures) {
    if (!drawn) {
      source.pictures = takePictures(*choices.pictures, structure, picturesRead);
    } else {
      picturesRead.emplace_back();
      source.pictures = drawPictures(*choices.pictures, report, structure, picturesRead.back());
    }
  }
  // No file read may be written over: the input data file of the pictures
  // or the pictures themselves, and the report (the output layer's guard,
  // with its role).
  if (place) {
    for (const FileIdentity& read : picturesRead) place->refuse(read);
  }
  if (choices.print) {
    const std::string bytes =
        renderPdf(source, choices.paper ? *choices.paper : defaultPaper(), calc::creationTime());
    const std::string job = choices.report == "-" ? "slab report" : shownName;
    PrinterDestination printer({"-s", "-t", job}, "cannot start the print spooler (lp)");
    printer.write(bytes);
    printer.close();
    return;
  }
  beforeWriting(choices);
  AtomicOutput output(std::move(*place));
  renderDocumentTo(source, choices.format, choices.paper, output);
  output.commit();
}

// A results document (JSON) rather than a report: its first byte past any
// white space opens an object, which no report's first line does.
bool isResultsDocument(const std::string& bytes) {
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string::npos && bytes[first] == '{';
}

// The calculation report of a saved results file, as slab --calc makes it.
int renderCalcReport(const Choices& choices, const InputFile& results, const std::string& name,
                     std::optional<OutputPlace> place, std::ostream& err) {
  if (choices.format == Format::kText || choices.print || choices.pictures) {
    err << kProgram << ": " << name
        << " holds results (JSON): their calculation report needs --html or --pdf, and takes "
           "no --pictures or --print\n";
    return 1;
  }
  std::string listing;
  FileIdentity listingIdentity;
  if (choices.listing) {
    InputFile file = readInputFile(*choices.listing, "report");
    listing = std::move(file.contents);
    listingIdentity = file.identity;
    if (place) place->refuse(listingIdentity);
  }
  std::string bytes;
  try {
    bytes = calc::calcReportBytes(
        results.contents,
        choices.format == Format::kHtml ? calc::CalcFormat::kHtml : calc::CalcFormat::kPdf,
        calc::calcPdf, listing, choices.appendix.value_or(cli::AppendixChoice::kBySize));
  } catch (const JsonError& error) {
    err << kProgram << ": " << name << " is not a results file of slab --json: " << error.what()
        << "\n";
    return 1;
  }
  if (choices.output == "-") std::signal(SIGPIPE, SIG_DFL);
  writeWholeFile(std::move(*place), bytes);
  return 0;
}

// Whether the named file begins as a results document, judged by its first
// bytes without reading on; standard input is always read as a report.
bool namedResultsDocument(const std::string& path) {
  if (path == "-") return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;  // the reading proper says why
  struct stat info {};
  char head[512];
  ssize_t got = -1;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = ::read(fd, head, sizeof head);
  ::close(fd);
  return got > 0 && isResultsDocument(std::string(head, static_cast<std::size_t>(got)));
}

int run(const Choices& choices, std::ostream& err) {
  if (choices.format == Format::kPdf && !choices.print && choices.output == "-" &&
      ::isatty(1) == 1) {
    err << kProgram
        << ": a PDF is not written to a terminal; give -o FILE, or redirect the output\n";
    return 1;
  }
  const std::string name = choices.report == "-" ? "standard input" : "'" + choices.report + "'";
  if (namedResultsDocument(choices.report)) {
    std::optional<OutputPlace> place;
    if (!choices.print) place = OutputPlace::named(choices.output, "output file");
    InputFile results = readInputFile(choices.report, "results file");
    if (place) place->refuse(results.identity);
    return renderCalcReport(choices, results, name, std::move(place), err);
  }
  if (choices.listing) {
    err << kProgram << ": --listing goes with a results file (JSON), and " << name
        << " is a report\n";
    return 1;
  }
  if (choices.appendix) {
    err << kProgram << ": --appendix goes with a results file (JSON), and " << name
        << " is a report\n";
    return 1;
  }
  // Where the rendering goes, resolved before the report is read; it is
  // never the report, nor the input data file of the pictures.
  std::optional<OutputPlace> place;
  if (!choices.print) place = OutputPlace::named(choices.output, "output file");
  InputChunks input(choices.report, "report");
  std::optional<FileIdentity> identity = input.identity();
  if (identity) identity->role = kReportRole;
  if (identity && place) place->refuse(*identity);
  // The name as the system gives it, which need not be UTF-8.
  const std::string shownName =
      choices.report == "-" ? "standard input" : shownReportName(choices.report);
  try {
    if (choices.format == Format::kText) {
      writeText(choices, input, std::move(*place));
      return 0;
    }
    renderDocument(choices, input, shownName, std::move(place));
  } catch (const NotAReport& notAReport) {
    err << kProgram << ": " << name << " is not a report: " << notAReport.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

void RunDocuments::write(const ReportDocument& document, ByteSink& out) const {
  InputChunks input(document.reportPath, "report");
  try {
    const StreamedReport report(document.reportPath, input, document.progress);
    RenderSource source{report,
                        report.structure(),
                        shownReportName(document.reportPath),
                        std::string("slab ") + SLAB_VERSION,
                        document.pictures != nullptr ? *document.pictures : PictureSet(),
                        document.progress};
    renderDocumentTo(source, document.kind == DocumentKind::kHtml ? Format::kHtml : Format::kPdf,
                     parsePaper(document.paper), out);
  } catch (const NotAReport& notAReport) {
    // The run wrote it a moment ago: something else has changed it since.
    throw RunError("the report file '" + document.reportPath +
                   "' cannot be rendered: " + notAReport.what());
  }
}

int runReportProgram(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
  Choices choices;
  try {
    choices = parseChoices(arguments);
  } catch (const cli::UsageError& misuse) {
    return cli::reportUsageError(err, kProgram, misuse.what());
  }
  if (choices.help) {
    out << kAbout << cli::optionsHelp(kOptions) << kExitStatus;
    return 0;
  }
  if (choices.version) {
    out << kProgram << " " << SLAB_VERSION << "\n";
    return 0;
  }
  try {
    return run(choices, err);
  } catch (const RunError& error) {
    err << kProgram << ": " << error.what() << "\n";
  } catch (const std::bad_alloc&) {
    err << kProgram << ": not enough memory\n";
  }
  return 1;
}

}  // namespace slab::render
