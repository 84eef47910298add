// The start-up dialogue driven through standard input against the built
// program: accepted and repeated answers, the end of input, the guard that
// keeps the report from overwriting the input, the printer path and the exit
// statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/run_slab.h"

namespace slab::testing {
namespace {

const std::filesystem::path kReference =
    std::filesystem::path(SLAB_SOURCE_DIR) / "tests/app/reference";

class Dialogue : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::copy_file(kReference / "pinned5.dat", folder_ / "pinned5.dat");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  std::filesystem::path folder_;
};

TEST_F(Dialogue, DestinationIsAskedAgainUntilPOrFInEitherCase) {
  const SlabRun run = runSlab(folder_, "\nPRINTER\n\nx\nf\nout.rpt\npinned5.dat\nn\nn\nn\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(count(run.console, "DO YOU WISH OUTPUT TO A PRINTER OR TO A FILE (P/F) ? \n"), 4u);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "out.rpt"));
}

TEST_F(Dialogue, EmptyInputFileNameShowsTheEmptyLineAndPromptAgain) {
  const SlabRun run = runSlab(folder_, "\nF\nout.rpt\n\n\npinned5.dat\nN\nN\nN\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.console.find("OUTPUT FILE NAME  ? \n\nNAME OF INPUT DATA FILE? \n\n"
                             "NAME OF INPUT DATA FILE? \n\nNAME OF INPUT DATA FILE? \n"),
            std::string::npos)
      << run.console;
}

TEST_F(Dialogue, WrongKeysRepeatTheQuestionLine) {
  const SlabRun run = runSlab(folder_, "\nF\nout.rpt\npinned5.dat\nx\n \nn\nN\nN\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(count(run.console, "DO YOU WISH TO PRINT FULL PLATE INPUT DATA (Y/N)\n"), 3u);
}

TEST_F(Dialogue, EndOfInputStopsWithStatusOneAndOneLineOnStandardError) {
  struct Case {
    const char* answers;
    const char* where;
  };
  for (const Case& c : {Case{"", "at the first prompt"}, Case{"\nF\n", "at the file name"},
                        Case{"\nF\nout.rpt\npinned5.dat\n", "at the plate table question"},
                        Case{"\nF\nout.rpt\npinned5.dat\nN\nY\nS\n", "in the section dialogue"}}) {
    const SlabRun run = runSlab(folder_, c.answers);
    EXPECT_EQ(run.status, 1) << c.where;
    EXPECT_EQ(count(run.errors, "\n"), 1u) << c.where << ": " << run.errors;
    EXPECT_NE(run.errors.find("end of input"), std::string::npos) << c.where << ": " << run.errors;
  }
}

TEST_F(Dialogue, ReportKeepsTheEchoWhenInputEndsAtAQuestion) {
  const SlabRun run = runSlab(folder_, "\nF\nout.rpt\npinned5.dat\n");
  EXPECT_EQ(run.status, 1);
  const std::string report = readFile(folder_ / "out.rpt");
  EXPECT_NE(report.find("RESTRAINT TABLE (0=free  1=fixed)"), std::string::npos);
}

TEST_F(Dialogue, ReportNamedAsTheInputFileLeavesTheInputUntouched) {
  const std::string before = readFile(folder_ / "pinned5.dat");
  const SlabRun run = runSlab(folder_, "\nF\n./pinned5.dat\npinned5.dat\nN\nN\nN\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(count(run.errors, "\n"), 1u) << run.errors;
  EXPECT_NE(run.errors.find("is the input data file"), std::string::npos) << run.errors;
  EXPECT_EQ(readFile(folder_ / "pinned5.dat"), before);
}

TEST_F(Dialogue, MissingInputFileAndUncreatableReportStopWithStatusOne) {
  SlabRun run = runSlab(folder_, "\nF\nout.rpt\nnothing-here.dat\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("cannot open input data file 'nothing-here.dat'"), std::string::npos)
      << run.errors;

  run = runSlab(folder_, "\nF\nno-such-folder/out.rpt\npinned5.dat\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("cannot create report file"), std::string::npos) << run.errors;
}

TEST_F(Dialogue, InputErrorNamesFileAndLineAndKeepsTheReportSoFar) {
  writeFile(folder_ / "bad.dat", "T1\nT2\n5, 5, 5, 5, 8, 3000, 0.15, 1\n1, 1, 1, 1\n\"CASE\"\n"
                                 "0.1, 1, 0\n9, 2, 4\n");
  const SlabRun run = runSlab(folder_, "\nF\nout.rpt\nbad.dat\nN\nN\nN\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors.rfind("bad.dat:7: ", 0), 0u) << run.errors;
  const std::string report = readFile(folder_ / "out.rpt");
  // The refused record is echoed before it is refused.
  EXPECT_NE(report.find("               9.00              2.00                  4.00\r\n"),
            std::string::npos)
      << report;
}

// A stand-in for the print spooler's client: records its arguments and the
// bytes it is sent, and exits with the status in LP_STATUS.
void writeFakeLp(const std::filesystem::path& bin) {
  std::filesystem::create_directories(bin);
  writeFile(bin / "lp",
            "#!/bin/sh\necho \"$@\" > \"$LP_RECORD.args\"\ncat > \"$LP_RECORD\"\n"
            "exit ${LP_STATUS:-0}\n");
  ::chmod((bin / "lp").c_str(), 0755);
}

TEST_F(Dialogue, PrinterReceivesTheSameBytesAsTheReportFile) {
  writeFakeLp(folder_ / "bin");
  const std::string answers = "\nY\nY\nA\nY\n";
  const SlabRun toFile = runSlab(folder_, "\nF\nout.rpt\npinned5.dat" + answers);
  const SlabRun toPrinter = runSlab(folder_, "\np\npinned5.dat" + answers,
                                    "PATH=\"$PWD/bin:$PATH\" LP_RECORD=\"$PWD/printed\"");
  EXPECT_EQ(toFile.status, 0);
  EXPECT_EQ(toPrinter.status, 0) << toPrinter.errors;
  EXPECT_EQ(readFile(folder_ / "printed.args"), "-s -o raw\n");
  EXPECT_EQ(readFile(folder_ / "printed"), readFile(folder_ / "out.rpt"));
  EXPECT_EQ(readFile(folder_ / "printed"), readFile(kReference / "pinned5.rpt"));
}

TEST_F(Dialogue, PrinterFailuresStopWithStatusOne) {
  writeFakeLp(folder_ / "bin");
  const std::string answers = "\nP\npinned5.dat\nN\nN\nN\n";
  SlabRun run = runSlab(folder_, answers,
                        "PATH=\"$PWD/bin:$PATH\" LP_RECORD=\"$PWD/printed\" LP_STATUS=3");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("exit status 3"), std::string::npos) << run.errors;

  run = runSlab(folder_, answers, "PATH=/nonexistent");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("cannot open printer device LPT1"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace slab::testing
