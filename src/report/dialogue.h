// The console dialogue: prompts, key questions and entries, printed with the
// same print operations as the report (LF line ends). Before every question
// the report is flushed, so all it holds is on disk while the program waits.
// The end of standard input at any question throws RunError.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/console.h"
#include "report/report_writer.h"

namespace slab {

class Dialogue {
 public:
  // `report` is flushed before each question; it may be null before the
  // report is open.
  Dialogue(Console& console, ReportWriter* report);
  Dialogue(const Dialogue&) = delete;
  Dialogue& operator=(const Dialogue&) = delete;

  // Print operations on the screen.
  ReportWriter& screen() { return screen_; }
  const Console& console() const { return console_; }
  void clearScreen();
  void placeCursor(int row, int column);
  void setReport(ReportWriter* report) { report_ = report; }

  // The prompt, followed by "? " when `questionMark`, then one typed line.
  std::string askLine(std::string_view prompt, bool questionMark);

  // Key question: writes `question` as a line and waits for a key until its
  // upper case is one of `accepted`; returns that upper-case letter. Before
  // each repetition an empty line is written when `emptyLineBeforeRepeat`.
  char askKey(std::string_view question, std::string_view accepted, bool emptyLineBeforeRepeat);

  // Console entries: the line must read as exactly the fields asked for,
  // otherwise "?Redo from start" and the entry is asked again.
  int askInteger(std::string_view prompt, bool questionMark);
  std::string askText(std::string_view prompt, bool questionMark);
  std::pair<int, int> askTwoIntegers(std::string_view prompt, bool questionMark);

  // Waits up to `seconds` for a key (after the unstable stop).
  void pause(int seconds);
  // Ends a screen line that is still open (the decomposition's progress line).
  void endOpenLine();

 private:
  void beforeQuestion();

  Console& console_;
  ReportWriter* report_;
  class ConsoleSink : public ByteSink {
   public:
    explicit ConsoleSink(Console& console) : console_(console) {}
    void write(std::string_view bytes) override { console_.write(bytes); }
    void flush() override { console_.flush(); }

   private:
    Console& console_;
  };
  ConsoleSink sink_;
  ReportWriter screen_;
};

}  // namespace slab
