// `slab --pdf` and `slab --html`: the report rendered in the run that wrote
// it, the same document slab-report makes of the report file and the run's
// pictures (only the program named as its maker differs), and the command
// lines that cannot have it refused before anything is written.
#include <gtest/gtest.h>

#include <regex>

#include "render/render_tools.h"

namespace slab::testing {
namespace {

class RunDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::copy_file(kRepository / "examples/office-bay.dat", folder_ / "office-bay.dat");
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

std::string madeBySlab(const std::string& document) {
  return std::regex_replace(document, std::regex("slab-report ([0-9][0-9.]*)"), "slab $1");
}

TEST_F(RunDocuments, AreWhatSlabReportMakesOfTheReportAndItsPictures) {
  const SlabRun run = runSlabCommand(
      folder_, {"office-bay.dat", "--combine", "ULS=1.2*1+1.6*2", "--json", "r.json", "--pictures",
                "pics", "--design", "--pdf", "run.pdf", "--html", "run.html"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.console.find("report as PDF written to run.pdf\n"), std::string::npos);
  EXPECT_NE(run.console.find("report as HTML written to run.html\n"), std::string::npos);

  const ReportRun html = runReport(folder_, "office-bay.rpt --html --pictures pics -o alone.html",
                                   "SOURCE_DATE_EPOCH=1700000000");
  ASSERT_EQ(html.status, 0) << html.errors;
  const std::string ours = readFile(folder_ / "run.html");
  EXPECT_NE(ours.find("data:image/svg+xml"), std::string::npos) << "the load case's picture";
  EXPECT_EQ(ours, madeBySlab(readFile(folder_ / "alone.html")));

  const ReportRun pdf = runReport(folder_, "office-bay.rpt --pdf --pictures pics -o alone.pdf",
                                  "SOURCE_DATE_EPOCH=1700000000");
  ASSERT_EQ(pdf.status, 0) << pdf.errors;
  if (!haveProgram("pdftotext") || !haveProgram("pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
  EXPECT_EQ(pdfText(folder_ / "run.pdf"), pdfText(folder_ / "alone.pdf"));
  const auto pages = [&](const char* name) {
    const std::string info = capture("pdfinfo " + quoted(folder_ / name), folder_).second;
    return info.substr(info.find("Pages:"),
                       info.find('\n', info.find("Pages:")) - info.find("Pages:"));
  };
  EXPECT_EQ(pages("run.pdf"), pages("alone.pdf"));
  EXPECT_NE(capture("pdfinfo " + quoted(folder_ / "run.pdf"), folder_).second.find("slab "),
            std::string::npos);
}

TEST_F(RunDocuments, CommandLinesThatCannotHaveThemAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {{"--pdf", "o.pdf", "-o", "-"},
       64,
       "'--pdf' renders the report file, and this run writes none"},
      {{"--html", "o.html", "--printer"}, 64, "(the report goes to the printer)"},
      {{"--pdf", "o.pdf", "--paper", "a5"}, 64, "invalid argument 'a5' for '--paper'"},
      {{"--paper", "letter"}, 64, "it needs one of them"},
      {{"--pdf", "-", "--html", "-"}, 64, "only one of '--json', '--pdf' and '--html'"},
      {{"--pdf", "office-bay.rpt"}, 64, "would be written to one place"},
      {{"--html", ""}, 64, "the file name given to '--html' is empty"},
      {{"--html", "office-bay.dat"}, 1, "is the input data file"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"office-bay.dat"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const SlabRun run = runSlabCommand(folder_, arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments[0] << " " << c.arguments[1];
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    EXPECT_EQ(readFile(folder_ / "office-bay.dat"),
              readFile(kRepository / "examples/office-bay.dat"));
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      EXPECT_EQ(entry.path().filename(), "office-bay.dat") << "left behind by " << c.arguments[0];
    }
  }
  // A model file's run writes no fixed-format report to render.
  std::filesystem::copy_file(kRepository / "examples/office.toml", folder_ / "office.toml");
  const SlabRun model = runSlabCommand(folder_, {"office.toml", "--pdf", "o.pdf"});
  EXPECT_EQ(model.status, 64);
  EXPECT_NE(model.errors.find("'--pdf' shapes the fixed-format report"), std::string::npos)
      << model.errors;
}

}  // namespace
}  // namespace slab::testing
