#include "plot/plot_program.h"

#include <array>
#include <filesystem>
#include <new>

#include "app/analysis.h"
#include "cli/command_line.h"
#include "model/grid_model.h"
#include "model/input_reader.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/run_error.h"
#include "report/byte_sink.h"
#include "report/report_writer.h"
#include "results/plate_moments.h"
#include "solver/decomposition.h"

#ifndef SLAB_VERSION
#define SLAB_VERSION "unknown"
#endif

namespace slab {

namespace {

// The echo is written as the report would have it, and forgotten.
class DiscardingSink : public ByteSink {
 public:
  void write(std::string_view) override {}
};

constexpr std::array<cli::Option, 4> kPlotOptions{{
    {'o', "output", "DIR", "write the pictures into DIR (made when missing)"},
    {0, "strict", "", "treat every warning as an error (exit status 1)"},
    {'h', "help", "", "show this help and exit"},
    {'V', "version", "", "show the version and exit"},
}};

std::string usage() {
  return "Usage: slab-plot INPUT [OPTION]...\n"
         "Draws every load case of a slab input data file as an SVG picture: the\n"
         "deflection and the moments MX, MY and MXY as contour maps, with the edges,\n"
         "the loads and the extreme values. The input is read and analysed exactly as\n"
         "slab does, with the same warnings. One file per load case, NAME-case1.svg,\n"
         "NAME-case2.svg, ..., where NAME is the input file's name without its folders\n"
         "and extension, in the current folder unless -o says otherwise; existing\n"
         "files are replaced.\n"
         "\n"
         "Options:\n" +
         cli::optionsHelp(kPlotOptions) +
         "\n"
         "Exit status: 0 done, 1 input error or a file that cannot be read or\n"
         "written (or a warning with --strict), 2 unstable structure, 64 command-line\n"
         "misuse.\n";
}

struct PlotOptions {
  std::string input;
  std::string outputFolder;  // empty: the current folder
  bool strict = false;
  bool help = false;
  bool version = false;
};

// Throws cli::UsageError for a misused command line.
PlotOptions parseArguments(const std::vector<std::string>& arguments) {
  const cli::ParsedCommandLine parsed = cli::parseCommandLine(arguments, kPlotOptions);
  PlotOptions options;
  options.help = parsed.has("help");
  options.version = parsed.has("version");
  if (options.help || options.version) return options;
  const std::vector<std::string> folders = parsed.all("output");
  if (folders.size() > 1) throw cli::UsageError("only one output folder may be given");
  if (!folders.empty()) {
    if (folders[0].empty()) throw cli::UsageError("the output folder name is empty");
    options.outputFolder = folders[0];
  }
  if (parsed.operands.empty()) throw cli::UsageError("no input data file given");
  if (parsed.operands.size() > 1) throw cli::UsageError("only one input data file may be given");
  options.input = parsed.operands[0];
  if (options.input.empty()) throw cli::UsageError("the input data file name is empty");
  options.strict = parsed.has("strict");
  return options;
}

PictureField makeField(const SlabModel& model, std::string name, std::string unit,
                       std::string meaning, std::string image, bool diverging) {
  PictureField field;
  field.name = std::move(name);
  field.unit = std::move(unit);
  field.meaning = std::move(meaning);
  field.image = std::move(image);
  field.diverging = diverging;
  field.values = OneBasedMatrix<double>(model.horizontalLineCount, model.verticalLineCount);
  return field;
}

void prepareFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code error;
  const std::filesystem::path path(folder);
  if (std::filesystem::exists(path, error)) {
    if (!std::filesystem::is_directory(path, error)) {
      throw RunError("output folder '" + folder + "' is not a folder");
    }
    return;
  }
  std::filesystem::create_directories(path, error);
  if (error) throw RunError("cannot make output folder '" + folder + "': " + error.message());
}

}  // namespace

void analyseForPictures(const std::string& fileName, const std::string& contents,
                        const std::string& date,
                        const std::function<void(const SlabPicture&)>& each, Warnings* warnings) {
  // 1. The structure block, as slab reads it; lengths still in feet.
  InputReader reader(fileName, contents);
  reader.setWarnings(warnings);
  SlabModel model;
  model.inputFileName = fileName;
  readModel(reader, model);
  const double rowSpacingFeet = model.verticalSpacing;
  const double columnSpacingFeet = model.horizontalSpacing;

  // 2. Echo (discarded), restraints, stiffness and decomposition.
  DiscardingSink discarded;
  ReportWriter report(discarded);
  echoAndRestrain(model, report, date);
  formAndDecompose(model, nullptr);

  // 3. Each load case: solve, then gather the joint values the report prints.
  for (int number = 1; number <= model.loadCaseCount; ++number) {
    LoadCaseRecords records;
    const LoadCase loadCase = runLoadCase(reader, model, report, number, &records);

    SlabPicture picture;
    picture.title1 = model.title1;
    picture.title2 = model.title2;
    picture.inputFileName = fileName;
    picture.date = date;
    picture.loadCaseNumber = number;
    picture.loadCaseTitle = loadCase.title;
    picture.uniformLoad = loadCase.uniformLoad;
    picture.rowCount = model.horizontalLineCount;
    picture.columnCount = model.verticalLineCount;
    picture.rowSpacing = rowSpacingFeet;
    picture.columnSpacing = columnSpacingFeet;
    picture.thickness = model.thickness;
    picture.elasticModulus = model.elasticModulus;
    picture.poissonRatio = model.poissonRatio;
    picture.edgeConditions = model.edgeConditions;
    picture.pointLoads = std::move(records.concentratedLoads);
    picture.lineLoads = std::move(records.lineLoads);

    picture.fields = {
        makeField(model, "Deflection deflZ", "in", "positive downward, the direction of the loads",
                  "##.#####", false),
        makeField(model, "MX", "ft-kips/ft",
                  "bending on sections x = constant; positive: tension on the bottom", "###.####",
                  true),
        makeField(model, "MY", "ft-kips/ft",
                  "bending on sections y = constant; positive: tension on the bottom", "###.####",
                  true),
        makeField(model, "MXY", "ft-kips/ft", "twisting moment", "###.####", true),
    };
    for (int r = 1; r <= model.horizontalLineCount; ++r) {
      for (int c = 1; c <= model.verticalLineCount; ++c) {
        const int joint = jointNumber(model, r, c);
        const JointMoments moments = momentsAtJoint(model, r, c);
        picture.fields[0].values(r, c) = model.displacementVector(3 * joint);
        picture.fields[1].values(r, c) = moments.mx;
        picture.fields[2].values(r, c) = moments.my;
        picture.fields[3].values(r, c) = moments.mxy;
      }
    }
    each(picture);
  }
}

std::string pictureFileName(const std::string& inputFileName, int loadCaseNumber) {
  std::string stem = std::filesystem::path(inputFileName).stem().string();
  if (stem.empty() || stem == "." || stem == "..") stem = "slab";
  return stem + "-case" + std::to_string(loadCaseNumber) + ".svg";
}

int runPlotProgram(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  PlotOptions options;
  try {
    options = parseArguments(arguments);
  } catch (const cli::UsageError& misuse) {
    return cli::reportUsageError(err, "slab-plot", misuse.what());
  }
  if (options.help) {
    out << usage();
    return 0;
  }
  if (options.version) {
    out << "slab-plot " << SLAB_VERSION << "\n";
    return 0;
  }

  try {
    const InputFile input = readInputFile(options.input);
    prepareFolder(options.outputFolder);
    const std::filesystem::path folder(options.outputFolder);
    int written = 0;
    Warnings warnings(
        [&](const Warning& warning) { err << warningLine(warning, "slab-plot") << "\n"; },
        options.strict);
    analyseForPictures(
        options.input, input.contents, reportDate(),
        [&](const SlabPicture& picture) {
          const std::filesystem::path path =
              folder / pictureFileName(options.input, picture.loadCaseNumber);
          writeWholeFile(path.string(), drawSlabPicture(picture), &input.identity, "picture file");
          out << path.string() << "\n";
          ++written;
        },
        &warnings);
    if (written == 0) err << "slab-plot: '" << options.input << "' has no load case to draw\n";
  } catch (const InputError& error) {
    err << error.what() << "\n";
    return 1;
  } catch (const UnstableStructure& unstable) {
    err << "slab-plot: " << unstable.what() << "\n";
    return 2;
  } catch (const RunError& error) {
    err << "slab-plot: " << error.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    err << "slab-plot: not enough memory for a grid of this size\n";
    return 1;
  }
  return 0;
}

}  // namespace slab
