// The console dialogue over a scripted console: prompts, key questions and
// their repetitions, entries refused with "?Redo from start", the end of
// input, and the report flushed before every wait.
#include "report/dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scripted_console.h"
#include "platform/run_error.h"
#include "report/byte_sink.h"

namespace slab {
namespace {

using testing::ScriptedConsole;

// A report sink that remembers what had been flushed.
class FlushedSink : public ByteSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  void flush() override { flushed = text; }
  std::string text;
  std::string flushed;
};

TEST(Dialogue, PromptsWithAndWithoutQuestionMark) {
  ScriptedConsole console({"out.rpt", " pinned5.dat "});
  Dialogue dialogue(console, nullptr);
  EXPECT_EQ(dialogue.askLine("OUTPUT FILE NAME  ", true), "out.rpt");
  EXPECT_EQ(dialogue.screen().column(), 1);  // the console ended the line
  EXPECT_EQ(dialogue.askLine("the row or column NUMBER ", false), " pinned5.dat ");
  EXPECT_EQ(console.screen, "OUTPUT FILE NAME  ? \nthe row or column NUMBER \n");
}

TEST(Dialogue, KeyQuestionsRepeatUntilAnAcceptedKeyInEitherCase) {
  struct Case {
    std::vector<std::string> answers;
    bool emptyLineBeforeRepeat;
    char key;
    const char* screen;
  };
  const Case cases[] = {
      {{"y"}, true, 'Y', "Q (Y/N)\n"},
      {{"N"}, true, 'N', "Q (Y/N)\n"},
      {{"yes"}, true, 'Y', "Q (Y/N)\n"},  // the first byte of the line is the key
      {{"x", "n"}, true, 'N', "Q (Y/N)\n\nQ (Y/N)\n"},
      {{"x", " y", "Y"}, false, 'Y', "Q (Y/N)\nQ (Y/N)\nQ (Y/N)\n"},  // a blank is a key
      {{"", "", "n"}, false, 'N', "Q (Y/N)\n"},                       // empty lines hold no key
  };
  for (const Case& c : cases) {
    ScriptedConsole console(c.answers);
    Dialogue dialogue(console, nullptr);
    EXPECT_EQ(dialogue.askKey("Q (Y/N)", "YN", c.emptyLineBeforeRepeat), c.key) << c.screen;
    EXPECT_EQ(console.screen, c.screen);  // a key is not echoed
    EXPECT_EQ(console.remaining(), 0u);
  }
  ScriptedConsole console({"s"});
  Dialogue dialogue(console, nullptr);
  EXPECT_EQ(dialogue.askKey("ALL(A) or SELECTED(S)", "AS", false), 'S');
}

TEST(Dialogue, IntegerEntriesAreAskedAgainUntilTheyReadAsOneInteger) {
  struct Case {
    const char* entry;
    bool accepted;
    int value;
  };
  const Case cases[] = {
      {"7", true, 7},         {"  -32768 ", true, -32768},
      {"32767", true, 32767}, {"1.5", true, 2},
      {"x", false, 0},        {"1,2", false, 0},
      {"40000", false, 0},    {"-32769", false, 0},
      {"", false, 0},         {"3,", false, 0},
      {"\"3\"", false, 0},    {"1 2", false, 0},
      {",3", false, 0},
  };
  for (const Case& c : cases) {
    ScriptedConsole console({c.entry, "9"});
    Dialogue dialogue(console, nullptr);
    const int value = dialogue.askInteger("NUMBER", true);
    if (c.accepted) {
      EXPECT_EQ(value, c.value) << c.entry;
      EXPECT_EQ(console.screen, "NUMBER? \n") << c.entry;
    } else {
      EXPECT_EQ(value, 9) << c.entry;
      EXPECT_EQ(console.screen, "NUMBER? \n?Redo from start\nNUMBER? \n") << c.entry;
    }
  }
}

TEST(Dialogue, TwoIntegerAndTextEntries) {
  ScriptedConsole console(
      {"3,", "3", "1,2,3", "6,x", " 6 , 1 ", "row", "", "A,B", "\"A,B\"", "\"open"});
  Dialogue dialogue(console, nullptr);
  EXPECT_EQ(dialogue.askTwoIntegers("START & END  (column or row) ", false), std::make_pair(6, 1));
  EXPECT_EQ(console.screen, std::string("START & END  (column or row) \n?Redo from start\n") +
                                "START & END  (column or row) \n?Redo from start\n" +
                                "START & END  (column or row) \n?Redo from start\n" +
                                "START & END  (column or row) \n?Redo from start\n" +
                                "START & END  (column or row) \n");
  console.screen.clear();
  EXPECT_EQ(dialogue.askText("ROW or COLUMN", true), "row");
  EXPECT_EQ(dialogue.askText("ROW or COLUMN", true), "");  // Enter alone: an empty text
  EXPECT_EQ(dialogue.askText("ROW or COLUMN", true), "A,B");
  EXPECT_EQ(console.screen,
            "ROW or COLUMN? \nROW or COLUMN? \nROW or COLUMN? \n?Redo from start\n"
            "ROW or COLUMN? \n");
  EXPECT_THROW(dialogue.askText("ROW or COLUMN", true), RunError);  // unclosed quote, then end
}

TEST(Dialogue, EndOfInputThrowsNamingTheQuestion) {
  ScriptedConsole console({"", "", "x"});
  Dialogue dialogue(console, nullptr);
  EXPECT_EQ(dialogue.askLine("press ENTER to continue", false), "");
  try {
    dialogue.askKey("DO YOU WISH TO PRINT FULL PLATE INPUT DATA (Y/N)", "YN", false);
    FAIL() << "no error at the end of input";
  } catch (const RunError& error) {
    EXPECT_NE(
        std::string(error.what()).find("\"DO YOU WISH TO PRINT FULL PLATE INPUT DATA (Y/N)\""),
        std::string::npos)
        << error.what();
  }
  try {
    dialogue.askLine("NAME OF INPUT DATA FILE", true);
    FAIL() << "no error at the end of input";
  } catch (const RunError& error) {
    EXPECT_EQ(std::string(error.what()),
              "end of input while waiting for an answer to \"NAME OF INPUT DATA FILE\"");
  }
  EXPECT_THROW(dialogue.askInteger("N", true), RunError);
  EXPECT_THROW(dialogue.askTwoIntegers("S, E", false), RunError);
}

TEST(Dialogue, ReportAndScreenAreFlushedBeforeEveryWait) {
  FlushedSink reportSink;
  ReportWriter report(reportSink);
  ScriptedConsole console({"1", "x", "y", ""});
  Dialogue dialogue(console, &report);
  int waits = 0;
  int flushesAtLastWait = -1;
  console.beforeRead = [&] {
    ++waits;
    EXPECT_EQ(reportSink.flushed, reportSink.text) << "wait " << waits;
    EXPECT_GT(console.flushes, flushesAtLastWait) << "wait " << waits;
    flushesAtLastWait = console.flushes;
  };
  report.line("first");
  dialogue.askInteger("N", true);
  report.line("second");
  dialogue.askKey("Q", "Y", true);  // refused once: two waits
  report.line("third");
  dialogue.pause(5);
  EXPECT_EQ(waits, 4);
  EXPECT_EQ(console.pauses, std::vector<int>{5});
  EXPECT_EQ(console.remaining(), 0u);  // the pause consumed a line

  dialogue.setReport(nullptr);  // no report open yet: the screen alone
  EXPECT_THROW(dialogue.askLine("P", false), RunError);
}

TEST(Dialogue, ScreenColumnFollowsClearingPlacingAndOpenLines) {
  ScriptedConsole console({});
  Dialogue dialogue(console, nullptr);
  dialogue.placeCursor(24, 50);
  EXPECT_EQ(dialogue.screen().column(), 50);
  dialogue.clearScreen();
  EXPECT_EQ(dialogue.screen().column(), 1);
  dialogue.endOpenLine();  // nothing open
  dialogue.screen().text("DECOMPOSING");
  dialogue.endOpenLine();
  EXPECT_EQ(dialogue.screen().column(), 1);
  EXPECT_EQ(console.screen, "<AT 24,50><CLS>DECOMPOSING\n");
}

}  // namespace
}  // namespace slab
