#include "app/command_line_run.h"

#include <unistd.h>

#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include "app/analysis.h"
#include "app/model_run.h"
#include "app/report_documents.h"
#include "app/report_run.h"
#include "app/run_failures.h"
#include "cli/run_choices.h"
#include "design/model_summary.h"
#include "design/run_results.h"
#include "design/run_summary.h"
#include "design/running_results.h"
#include "export/export_files.h"
#include "export/results_csv.h"
#include "export/results_json.h"
#include "model/input_reader.h"
#include "model/warnings.h"
#include "model_file/model_file.h"
#include "platform/clock.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/printer.h"
#include "platform/progress_line.h"
#include "platform/run_error.h"
#include "platform/scratch_store.h"
#include "platform/serial_worker.h"
#include "platform/set_aside_texts.h"
#include "platform/sha256.h"
#include "results/load_case_summary.h"
#include "solver/decomposition.h"

namespace slab {

namespace {

using cli::DisplacementChoice;
using cli::RunChoices;
using cli::SectionChoice;

DisplacementSection asSection(const SectionChoice& choice) {
  return DisplacementSection{choice.alongRow ? "ROW" : "COLUMN", choice.line, choice.start,
                             choice.end};
}

// The dialogue's questions answered from the command line, the same way for
// every load case, with nothing written to the console.
class ChosenAnswers : public RunQuestions {
 public:
  explicit ChosenAnswers(const RunChoices& choices) : choices_(choices) {}

  bool wantsPlateTable() override { return choices_.plateTable; }
  void startLoadCase(int, const std::string&) override { nextSection_ = 0; }
  bool wantsDisplacements() override { return choices_.displacements != DisplacementChoice::kNone; }
  bool wantsAllDisplacements() override {
    return choices_.displacements == DisplacementChoice::kAll;
  }
  int sectionCount() override { return static_cast<int>(choices_.sections.size()); }
  DisplacementSection section(const SlabModel& model) override {
    const DisplacementSection section = asSection(choices_.sections.at(nextSection_++));
    // checkSectionsOnGrid has refused these before the report was opened.
    if (sectionOutsideGrid(model, section)) throw std::logic_error("section off the grid");
    return section;
  }
  bool wantsMoments() override { return choices_.moments; }
  void beforeReactions() override {}

 private:
  const RunChoices& choices_;
  std::size_t nextSection_ = 0;
};

void checkSectionsOnGrid(const RunChoices& choices, const SlabModel& model) {
  for (const SectionChoice& choice : choices.sections) {
    if (sectionOutsideGrid(model, asSection(choice))) {
      throw cli::UsageError("section '" + choice.text + "' of '--displacements' is outside the " +
                            std::to_string(model.horizontalLineCount) + " rows and " +
                            std::to_string(model.verticalLineCount) + " columns of joints of '" +
                            choices.input + "'");
    }
  }
}

// A combination refused by its rule, as the command line's usage error.
int combinationUsageError(std::ostream& err, const CombinationError& refused) {
  return cli::reportUsageError(err, "slab", "--combine " + shownText(refused.what()));
}

std::string destinationName(const RunChoices& choices) {
  if (choices.printer) return "sent to the printer";
  if (choices.output == "-") return "written to standard output";
  return "written to " + choices.output;
}

// Bytes set aside in a scratch store, one piece after another, as one piece.
class ScratchSink : public ByteSink {
 public:
  explicit ScratchSink(ScratchStore& store) : store_(store) {}
  void write(std::string_view bytes) override {
    const ScratchStore::Piece piece = store_.append(bytes);
    if (whole_.size == 0) whole_.offset = piece.offset;
    whole_.size += piece.size;
  }
  const ScratchStore::Piece& whole() const { return whole_; }

 private:
  ScratchStore& store_;
  ScratchStore::Piece whole_;
};

// A rendering of the report into its output, which the run commits once
// everything else is done: the HTML on a thread of its own, the PDF (the
// longest) on the run's own thread, which would otherwise only wait, both
// beside the workers writing the data files and the combinations' pictures.
struct DocumentJob {
  ReportDocument document;
  std::unique_ptr<AtomicOutput> output;
  std::exception_ptr failure;
  std::thread thread;
};

class CommandLineRun {
 public:
  CommandLineRun(const RunChoices& choices, std::vector<Combination> combinations,
                 std::ostream& out, std::ostream& err, const CalcReportWriter* calc,
                 MakeRunPictures makePictures, const ReportDocumentWriter* documents)
      : choices_(choices),
        calc_(calc),
        documents_(documents),
        combinations_(std::move(combinations)),
        makePictures_(std::move(makePictures)),
        out_(out),
        err_(err),
        progress_(ProgressLine::onStandardError("slab", choices.quiet)),
        warnings_(
            [this](const Warning& warning) {
              progress_.wipe();
              err_ << warningLine(warning, "slab") << '\n';
            },
            choices.strict) {}

  int run();

 private:
  void resolveOutputs();
  void resolveTables(const SlabModel& model, const FileIdentity& input);
  void refuseOutputsThatMeet() const;
  void openReport(const FileIdentity& input);
  void closeReport();
  // The results as data are gathered only when something uses them.
  bool wantsResults() const {
    return !choices_.jsonFile.empty() || !choices_.csvFolder.empty() || !combinations_.empty() ||
           !choices_.calcFile.empty() || inSI();
  }
  // --pdf, --html: the report file rendered once it is closed.
  bool wantsDocuments() const { return !choices_.pdfFile.empty() || !choices_.htmlFile.empty(); }
  // --units si: the summary and the data files in SI (never the report).
  bool inSI() const { return choices_.units == cli::RunChoices::Units::kSI; }
  void openResults();
  void openPictures(const SlabModel& model, const std::string& date);
  void solved(const ReportedLoadCase& reported, const SlabModel& model);
  void addCase(CaseResults results);
  void drawCombined();
  void writePicture(const std::string& name, const std::string& svg);
  void writeResults();
  void startDocuments();
  void renderDocumentsHere();
  void finishDocuments();
  int settle(int status, const SayLine& say);
  OutputPlace nextTablePlace(const std::string& name);
  void writeTable(const std::string& contents, const std::string& name);

  const RunChoices& choices_;
  const CalcReportWriter* calc_;
  const ReportDocumentWriter* documents_;
  FileIdentity inputIdentity_{};
  std::vector<Combination> combinations_;
  MakeRunPictures makePictures_;
  std::ostream& out_;
  std::ostream& err_;
  ProgressLine progress_;
  Warnings warnings_;
  // Where each output goes, resolved before the analysis.
  std::optional<OutputPlace> reportPlace_;
  std::optional<OutputPlace> jsonPlace_;
  std::shared_ptr<OutputFolder> csvFolder_;
  std::vector<OutputPlace> csvPlaces_;
  std::unique_ptr<ReportDestination> destination_;
  std::unique_ptr<ReportWriter> report_;
  std::vector<LoadCaseSummary> summaries_;
  // What the summary, the combinations and the envelope need; the cases
  // themselves are written out as they are solved and never kept.
  RunResults results_;
  std::optional<RunningResults> running_;
  std::unique_ptr<AtomicOutput> jsonOutput_;
  // The document for standard output, a pipe or a device waits on disk
  // instead, as such a place cannot be replaced whole.
  ScratchStore jsonScratch_;
  std::unique_ptr<ScratchSink> jsonSpool_;
  std::unique_ptr<ResultsJsonStream> json_;
  // The slab in the data file's own units, where the loads stand (the
  // results may be turned into SI case by case).
  SlabDescription loadPositions_;
  std::size_t nextTable_ = 0;
  ScratchStore scratch_;
  std::vector<ScratchStore::Piece> caseTables_;
  std::vector<std::string> csvWritten_;
  std::vector<std::string> siCaseBlocks_;
  // The pictures: their places, resolved before the run by name, and what
  // drawing them needs (the results in the report's units, whatever --units
  // says, as the drawer converts them itself; what the file says of each load case, for the
  // combinations' loads).
  std::shared_ptr<OutputFolder> picturesFolder_;
  std::map<std::string, OutputPlace> picturePlaces_;
  std::unique_ptr<RunPictures> pictures_;
  RunResults pictureRun_;
  std::optional<RunningResults> pictureRunning_;
  std::vector<ReadLoadCase> pictureCases_;
  int picturesWritten_ = 0;
  // The report rendered as PDF and HTML once it is closed, each load case's
  // picture set aside for them as it is drawn.
  std::optional<OutputPlace> pdfPlace_;
  std::optional<OutputPlace> htmlPlace_;
  SetAsideTexts documentPictures_;
  std::vector<std::unique_ptr<DocumentJob>> documentJobs_;
  // Each case's writing-out (its data and its pictures) goes on beside the
  // analysis of the next: what they touch is theirs until finished. Last,
  // so they stop before what they use goes.
  SerialWorker resultsWorker_;
  SerialWorker picturesWorker_;
};

// Every output named on the command line, resolved once: a folder that is
// missing or cannot be written, a write-protected file, standard output
// closed at the start, are all found before the input is read.
void CommandLineRun::resolveOutputs() {
  const OutputNotice notice = [this](const std::string& line) { err_ << "slab: " << line << '\n'; };
  if (!choices_.printer) {
    reportPlace_ =
        choices_.outputNamedByProgram
            ? OutputPlace::madeUp(OutputFolder::holding("", choices_.output, "report file"),
                                  choices_.output, "report file", notice, OutputUse::kStreamed)
            : OutputPlace::named(choices_.output, "report file", OutputUse::kStreamed);
  }
  if (!choices_.jsonFile.empty())
    jsonPlace_ = OutputPlace::named(choices_.jsonFile, "results file");
  if (!choices_.csvFolder.empty()) csvFolder_ = OutputFolder::forOutputs(choices_.csvFolder);
  if (!choices_.picturesFolder.empty()) {
    if (!makePictures_)
      throw cli::UsageError("this build of slab draws no pictures; use slab-plot");
    picturesFolder_ = OutputFolder::forOutputs(choices_.picturesFolder);
  }
  struct Document {
    const std::string& file;
    DocumentKind kind;
    const char* option;
    const char* what;
    std::optional<OutputPlace>& place;
  };
  const Document documents[] = {
      {choices_.pdfFile, DocumentKind::kPdf, "--pdf", "PDF of the report", pdfPlace_},
      {choices_.htmlFile, DocumentKind::kHtml, "--html", "HTML of the report", htmlPlace_}};
  for (const Document& d : documents) {
    if (d.file.empty()) continue;
    const std::string option = d.option;
    if (!documents_)
      throw cli::UsageError("this build of slab renders no report; '" + option +
                            "' needs slab-report's libraries (cairo, librsvg)");
    if (const std::string refusal = documents_->refusal(d.kind); !refusal.empty()) {
      throw cli::UsageError("'" + option + "': " + refusal);
    }
    if (d.kind == DocumentKind::kPdf && d.file == "-" && ::isatty(1) == 1) {
      throw cli::UsageError(
          "a PDF is not written to a terminal; give '--pdf FILE', or redirect the output");
    }
    d.place = OutputPlace::named(d.file, d.what);
  }
  refuseOutputsThatMeet();
}

// The tables' names follow from the structure block (its load case count)
// and the combinations.
void CommandLineRun::resolveTables(const SlabModel& model, const FileIdentity& input) {
  const OutputNotice notice = [this](const std::string& line) { err_ << "slab: " << line << '\n'; };
  if (csvFolder_) {
    csvPlaces_ =
        csvPlaces(csvFolder_, csvFileNames(choices_.input, model.loadCaseCount, combinations_),
                  input, notice);
  }
  if (picturesFolder_) {
    for (const std::string& name :
         runPictureNames(model.loadCaseCount, combinations_, choices_.designPictures)) {
      OutputPlace place =
          OutputPlace::madeUp(picturesFolder_, outputFileStem(choices_.input) + "-" + name + ".svg",
                              "picture file", notice);
      place.refuse(input);
      picturePlaces_.emplace(name, std::move(place));
    }
  }
  refuseOutputsThatMeet();
}

// Two outputs of one run at one place would lose one of them: a misused
// command line, refused before anything is written.
void CommandLineRun::refuseOutputsThatMeet() const {
  std::vector<const OutputPlace*> places;
  if (reportPlace_) places.push_back(&*reportPlace_);
  if (jsonPlace_) places.push_back(&*jsonPlace_);
  if (pdfPlace_) places.push_back(&*pdfPlace_);
  if (htmlPlace_) places.push_back(&*htmlPlace_);
  for (const OutputPlace& place : csvPlaces_) places.push_back(&place);
  for (const auto& [name, place] : picturePlaces_) places.push_back(&place);
  if (const auto meeting = outputsThatMeet(places)) throw cli::UsageError(*meeting);
  // A file named where a folder of outputs is still to be made.
  const std::pair<const OutputFolder*, std::string> folders[] = {
      {csvFolder_.get(), "--csv"}, {picturesFolder_.get(), "--pictures"}};
  for (const auto& [folder, option] : folders) {
    if (folder == nullptr || folder->exists()) continue;
    for (const OutputPlace* place : places) {
      if (!place->resolvedPath().empty() && place->resolvedPath() == folder->resolvedPath()) {
        throw cli::UsageError("the " + place->what() + " '" + place->shownName() +
                              "' and the folder of '" + option + "' '" +
                              (option == "--csv" ? choices_.csvFolder : choices_.picturesFolder) +
                              "' would be made at one place; give each output a place of its own");
      }
    }
  }
}

void CommandLineRun::openReport(const FileIdentity& input) {
  if (choices_.printer) {
    destination_ = std::make_unique<PrinterDestination>();
  } else {
    destination_ = std::make_unique<ReportFile>(std::move(*reportPlace_));
    reportPlace_.reset();
  }
  destination_->claim(input);
  report_ = std::make_unique<ReportWriter>(*destination_);
}

// Before the first load case: the results' units, and the JSON document
// opened in its temporary file with its heading.
void CommandLineRun::openResults() {
  if (!wantsResults()) return;
  if (inSI()) convertSlabToSI(results_.slab);
  running_.emplace(results_.combinations);
  if (!jsonPlace_) return;
  // A file is written into its temporary file as the run goes and renamed
  // when complete; anything else gets the document only once it is whole,
  // so a run that stops part way writes none of it there either.
  if (jsonPlace_->resolvedPath().empty()) {
    jsonSpool_ = std::make_unique<ScratchSink>(jsonScratch_);
    json_ = std::make_unique<ResultsJsonStream>(results_.slab, *jsonSpool_, results_.generator,
                                                results_.project);
  } else {
    jsonOutput_ = std::make_unique<AtomicOutput>(std::move(*jsonPlace_));
    jsonPlace_.reset();
    json_ = std::make_unique<ResultsJsonStream>(results_.slab, *jsonOutput_, results_.generator,
                                                results_.project);
  }
}

// One load case's results, as soon as it is solved: into the JSON document,
// its table, the combinations and the envelope, then let go.
void CommandLineRun::addCase(CaseResults results) {
  if (inSI()) {
    convertCaseToSI(results, ResultSystem::kUS);
    siCaseBlocks_.push_back(modelCaseSummaryText(results_, results));
  }
  running_->addCase(results);
  if (json_) json_->addCase(results);
  // The calculation report is laid out from every result of the run.
  if (!choices_.calcFile.empty()) results_.cases.push_back(results);
  // The case's table waits on disk: the tables appear only once the whole
  // run has gone through, as a stop in a later case or combination leaves
  // none of them.
  if (csvFolder_) caseTables_.push_back(scratch_.append(caseCsv(results_.slab, results)));
}

// The table `name` at its place, resolved before the run in the order the
// tables are written (the cases, the combinations, the envelope).
OutputPlace CommandLineRun::nextTablePlace(const std::string& name) {
  const std::string fileName = csvFileName(results_.slab.inputFileName, name);
  if (nextTable_ >= csvPlaces_.size() || !csvPlaces_[nextTable_].shownName().ends_with(fileName)) {
    throw std::logic_error("the tables of the run differ from those resolved before it");
  }
  OutputPlace& place = csvPlaces_[nextTable_++];
  csvWritten_.push_back(place.shownName());
  return std::move(place);
}

void CommandLineRun::writeTable(const std::string& contents, const std::string& name) {
  writeWholeFile(nextTablePlace(name), contents);
}

// Once every load case is solved: the combinations, the envelope and the
// rest of the data files, each through the output layer (never over the
// input).
void CommandLineRun::writeResults() {
  if (!wantsResults()) return;
  running_->finish(results_.combined, results_.envelope);
  running_.reset();
  for (std::size_t k = 0; k < results_.combined.size(); ++k) {
    summaries_.push_back(
        summariseCombination(results_.slab, results_.combinations[k], results_.combined[k]));
  }
  if (json_) {
    json_->finish(results_.combinations, results_.combined, results_.envelope);
    json_.reset();
    if (jsonSpool_) {
      jsonOutput_ = std::make_unique<AtomicOutput>(std::move(*jsonPlace_));
      jsonPlace_.reset();
      jsonScratch_.copyTo(jsonSpool_->whole(), *jsonOutput_);
    }
    jsonOutput_->commit();
    jsonOutput_.reset();
  }
  if (csvFolder_) {
    for (std::size_t k = 0; k < caseTables_.size(); ++k) {
      AtomicOutput table(nextTablePlace(caseName(static_cast<int>(k) + 1)));
      scratch_.copyTo(caseTables_[k], table);
      table.commit();
    }
    for (const CaseResults& c : results_.combined) writeTable(caseCsv(results_.slab, c), c.name);
    if (results_.slab.loadCaseCount > 0) {
      writeTable(envelopeCsv(results_.slab, results_.envelope), "envelope");
    }
  }
}

// The drawer, and the pictures' own results in the report's units.
void CommandLineRun::openPictures(const SlabModel& model, const std::string& date) {
  if (!picturesFolder_) return;
  pictures_ =
      makePictures_(date, choices_.designPictures, inSI() ? ResultSystem::kSI : ResultSystem::kUS);
  pictureRun_.slab = describeSlab(model);
  pictureRun_.combinations = combinations_;
  pictureRunning_.emplace(combinations_);
}

// One load case solved and reported: its summary, its pictures, and its
// results into the data files.
void CommandLineRun::solved(const ReportedLoadCase& reported, const SlabModel& model) {
  summaries_.push_back(summariseLoadCase(model, reported.number, reported.loadCase.title,
                                         reported.reactionSum, reported.loadCase.appliedLoad));
  progress_.step("load case " + std::to_string(reported.number) + " of " +
                 std::to_string(model.loadCaseCount) + " solved");
  if (!wantsResults() && !pictures_) return;
  // Taken from the model now: the next case's solution takes its place.
  CaseResults results = gatherCaseResults(model, reported.number, reported.loadCase);
  results.loads = caseLoads(loadPositions_, reported.loadCase.uniformLoad,
                            reported.records.concentratedLoads, reported.records.lineLoads);
  if (pictures_) {
    picturesWorker_.post(
        [this, results = wantsResults() ? results : std::move(results),
         read = ReadLoadCase{reported.number, reported.loadCase, reported.records}]() mutable {
          pictureRunning_->addCase(results);
          pictureRun_.cases.assign(1, std::move(results));
          pictures_->loadCase(pictureRun_, read,
                              [this, own = caseName(read.number), k = read.number](
                                  const std::string& name, const std::string& svg) {
                                writePicture(name, svg);
                                // The case's own picture, for the renderings of the report.
                                if (wantsDocuments() && name == own) {
                                  documentPictures_.setAside(static_cast<std::size_t>(k - 1), svg);
                                }
                              });
          pictureRun_.cases.clear();
          pictureCases_.push_back(std::move(read));
        });
  }
  if (wantsResults()) {
    resultsWorker_.post(
        [this, results = std::move(results)]() mutable { addCase(std::move(results)); });
  }
}

// Once every load case is solved: the combinations' pictures and the
// envelope's.
void CommandLineRun::drawCombined() {
  if (!pictures_) return;
  pictureRunning_->finish(pictureRun_.combined, pictureRun_.envelope);
  pictureRunning_.reset();
  pictures_->combined(
      pictureRun_, pictureCases_,
      [this](const std::string& name, const std::string& svg) { writePicture(name, svg); });
}

void CommandLineRun::writePicture(const std::string& name, const std::string& svg) {
  const auto place = picturePlaces_.find(name);
  if (place == picturePlaces_.end()) {
    throw std::logic_error("the picture '" + name + "' was not resolved before the run");
  }
  writeWholeFile(std::move(place->second), svg);
  picturePlaces_.erase(place);
  ++picturesWritten_;
  progress_.step("picture " + name + " drawn");
}

// Once the report file is closed and every load case's picture drawn: its
// renderings, the HTML started on a thread of its own.
void CommandLineRun::startDocuments() {
  std::pair<std::optional<OutputPlace>*, DocumentKind> places[] = {
      {&pdfPlace_, DocumentKind::kPdf}, {&htmlPlace_, DocumentKind::kHtml}};
  for (auto& [place, kind] : places) {
    if (!*place) continue;
    auto job = std::make_unique<DocumentJob>();
    job->document =
        ReportDocument{kind, choices_.output, picturesFolder_ ? &documentPictures_ : nullptr,
                       choices_.paper, &progress_};
    job->output = std::make_unique<AtomicOutput>(std::move(**place));
    place->reset();
    DocumentJob* running = job.get();
    documentJobs_.push_back(std::move(job));
    if (kind == DocumentKind::kPdf) continue;  // renderDocumentsHere
    running->thread = std::thread([this, running] {
      try {
        documents_->write(running->document, *running->output);
      } catch (...) {
        running->failure = std::current_exception();
      }
    });
  }
}

// The PDF, on this thread while the workers write out the rest.
void CommandLineRun::renderDocumentsHere() {
  for (const auto& job : documentJobs_) {
    if (job->document.kind == DocumentKind::kPdf) documents_->write(job->document, *job->output);
  }
}

// The renderings done: each under its name, or the first failure thrown
// (and none of them left behind).
void CommandLineRun::finishDocuments() {
  for (const auto& job : documentJobs_) {
    if (job->thread.joinable()) job->thread.join();
  }
  for (const auto& job : documentJobs_) {
    if (job->failure) {
      const std::exception_ptr failure = job->failure;
      documentJobs_.clear();
      std::rethrow_exception(failure);
    }
  }
  for (const auto& job : documentJobs_) job->output->commit();
  documentJobs_.clear();
}

// Whatever the way out: the workers and the renderings stopped, a failure of
// theirs told when nothing else has failed before it.
int CommandLineRun::settle(int status, const SayLine& say) {
  for (SerialWorker* worker : {&resultsWorker_, &picturesWorker_}) {
    try {
      worker->finish();
    } catch (...) {
      if (status == 0) status = reportFailure(say);
    }
  }
  for (const auto& job : documentJobs_) {
    if (job->thread.joinable()) job->thread.join();
  }
  documentJobs_.clear();
  return status;
}

void CommandLineRun::closeReport() {
  if (!destination_) return;
  auto destination = std::move(destination_);
  destination->close();
}

int CommandLineRun::run() {
  const SayLine say = [this](const std::string& line) {
    progress_.wipe();
    err_ << line << '\n';
  };
  int status = 0;
  try {
    // 1. Where every output goes, then the input data file and its
    //    structure block, before any report exists, so that a section off
    //    the grid leaves no file behind.
    resolveOutputs();
    checkCalcReport(choices_, calc_);
    InputFile input = readInputFile(choices_.input);
    const FileIdentity identity = input.identity;
    inputIdentity_ = identity;
    for (auto* place : {&jsonPlace_, &pdfPlace_, &htmlPlace_}) {
      if (*place) (*place)->refuse(identity);
    }
    const std::string inputSha256 = sha256Hex(input.contents);
    InputReader reader(choices_.input, std::move(input.contents));
    reader.setWarnings(&warnings_);
    SlabModel model;
    try {
      readModel(reader, model);
    } catch (const InputError&) {
      // As in the dialogue, a report file is left empty by an error in the
      // structure block, never holding an earlier run's report.
      if (!choices_.printer && choices_.output != "-") openReport(identity);
      throw;
    }
    checkSectionsOnGrid(choices_, model);
    checkCombinationCases(combinations_, model.loadCaseCount, choices_.input);
    resolveTables(model, identity);
    results_.slab = describeSlab(model);
    loadPositions_ = results_.slab;
    results_.slab.inputSha256 = inputSha256;
    describeRun(choices_, results_);
    results_.combinations = combinations_;

    // 2. The report, then the run the dialogue would make with these answers.
    openReport(identity);
    const std::string date = reportDate();
    openResults();
    openPictures(model, date);
    ChosenAnswers answers(choices_);
    reportRun(reader, model, *report_, answers, date, nullptr,
              [this](const ReportedLoadCase& reported, const SlabModel& solvedModel) {
                solved(reported, solvedModel);
              });
    // 3. The rest written out: the renderings of the report once it is
    //    closed and its load cases drawn, beside the data files and the
    //    combinations' pictures.
    if (wantsDocuments()) {
      picturesWorker_.finish();
      closeReport();
      startDocuments();
    }
    picturesWorker_.post([this] { drawCombined(); });
    resultsWorker_.post([this] { writeResults(); });
    renderDocumentsHere();
    resultsWorker_.finish();
    picturesWorker_.finish();
    finishDocuments();
  } catch (const cli::UsageError& misuse) {
    return cli::reportUsageError(err_, "slab", misuse.what());
  } catch (const CombinationError& refused) {
    return combinationUsageError(err_, refused);
  } catch (const UnstableStructure& unstable) {
    try {
      report_->line();
      report_->line(unstable.what());
      say(std::string("slab: ") + unstable.what());
      status = 2;
    } catch (...) {
      status = reportFailure(say);
    }
  } catch (...) {
    status = reportFailure(say);
  }
  status = settle(status, say);
  progress_.wipe();
  status = closeAfter(
      status, [this] { closeReport(); }, say);
  // The calculation report once the report file is closed: it ends with
  // that file as printed (none when the report went to the printer or to
  // standard output).
  if (status == 0 && !choices_.calcFile.empty()) {
    try {
      std::string listing;
      if (!choices_.printer && choices_.output != "-") {
        listing = readInputFile(choices_.output, "report").contents;
      }
      calc_->write(results_, choices_.calcFile, &inputIdentity_, choices_.appendix, listing);
    } catch (...) {
      status = reportFailure(say);
    }
  }

  // 4. The summary, once the whole report is out. With the report on
  //    standard output (or the JSON) it goes to standard error, so the two
  //    never mix.
  if (status == 0 && !choices_.quiet) {
    std::ostream& summary = choices_.output == "-" || choices_.jsonFile == "-" ||
                                    choices_.pdfFile == "-" || choices_.htmlFile == "-"
                                ? err_
                                : out_;
    const std::size_t loadCases = summaries_.size() - results_.combined.size();
    summary << choices_.input << ": " << loadCases
            << (loadCases == 1 ? " load case" : " load cases");
    if (!results_.combined.empty()) {
      summary << ", " << results_.combined.size()
              << (results_.combined.size() == 1 ? " combination" : " combinations");
    }
    summary << ", report " << destinationName(choices_) << "\n";
    if (!choices_.jsonFile.empty()) {
      summary << "results written to "
              << (choices_.jsonFile == "-" ? std::string("standard output") : choices_.jsonFile)
              << "\n";
    }
    if (!choices_.csvFolder.empty()) {
      summary << csvWritten_.size() << " tables written to " << choices_.csvFolder << "\n";
    }
    if (!choices_.calcFile.empty()) {
      summary << "calculation report written to " << choices_.calcFile << "\n";
    }
    for (const auto& [file, what] : {std::pair{&choices_.pdfFile, "report as PDF"},
                                     std::pair{&choices_.htmlFile, "report as HTML"}}) {
      if (file->empty()) continue;
      summary << what << " written to " << (*file == "-" ? "standard output" : *file) << "\n";
    }
    if (!choices_.picturesFolder.empty()) {
      summary << picturesWritten_ << (picturesWritten_ == 1 ? " picture" : " pictures")
              << " written to " << choices_.picturesFolder << "\n";
    }
    if (inSI()) {
      const std::string text = modelSummaryText(results_, siCaseBlocks_);
      if (!text.empty()) summary << "\n" << text;
    } else {
      if (!summaries_.empty()) summary << "\n" << summaryText(summaries_);
      if (!combinations_.empty()) summary << "\n" << envelopeSummaryText(results_.envelope);
    }
    summary.flush();
  }
  return status;
}

}  // namespace

int runCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   const CalcReportWriter* calc, const MakeRunPictures& pictures,
                   const ReportDocumentWriter* documents) {
  cli::SlabCommand command;
  std::vector<Combination> combinations;
  try {
    command = cli::parseSlabCommand(arguments);
    combinations = parseCombinations(command.choices.combinations);
  } catch (const cli::UsageError& misuse) {
    return cli::reportUsageError(err, "slab", misuse.what());
  } catch (const CombinationError& refused) {
    return combinationUsageError(err, refused);
  }
  switch (command.action) {
    case cli::SlabCommand::Action::kHelp:
      out << cli::slabHelp();
      return 0;
    case cli::SlabCommand::Action::kVersion:
      out << cli::slabVersion();
      return 0;
    case cli::SlabCommand::Action::kRun:
      break;
  }
  // A model file takes its own run: no fixed-format report.
  if (command.choices.modelFile || looksLikeModelFile(command.choices.input)) {
    try {
      checkModelFileOptions(command.choices);
      if (!command.choices.picturesFolder.empty()) {
        throw cli::UsageError("'--pictures' draws a classic data file's results; the model file '" +
                              command.choices.input + "' is not drawn by this run");
      }
    } catch (const cli::UsageError& misuse) {
      return cli::reportUsageError(err, "slab", misuse.what());
    }
    return runModelFile(command.choices, combinations, out, err, calc);
  }
  CommandLineRun run(command.choices, std::move(combinations), out, err, calc, pictures, documents);
  return run.run();
}

}  // namespace slab
