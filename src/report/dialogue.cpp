#include "report/dialogue.h"

#include <optional>
#include <vector>

#include "platform/run_error.h"
#include "report/fields.h"

namespace slab {

namespace {

// The question as the user saw it, for the message at the end of input.
std::string shownText(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

char upperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The fields of an entry line; a line of blanks is one empty field, as an
// Enter on its own answers a single question with nothing.
std::optional<std::vector<ScannedField>> entryFields(std::string_view line) {
  std::optional<std::vector<ScannedField>> fields = splitFields(line);
  if (fields && fields->empty()) fields->emplace_back();
  return fields;
}

bool readInteger(const ScannedField& field, int& value) {
  return !field.quoted && parseInteger(field.value, value) == NumberResult::kOk;
}

constexpr std::string_view kRedo = "?Redo from start";

}  // namespace

Dialogue::Dialogue(Console& console, ReportWriter* report)
    : console_(console), report_(report), sink_(console), screen_(sink_, "\n") {}

void Dialogue::clearScreen() {
  console_.clearScreen();
  screen_.lineEndedElsewhere();
}

void Dialogue::placeCursor(int row, int column) {
  console_.placeCursor(row, column);
  screen_.cursorMovedTo(column);
}

void Dialogue::beforeQuestion() {
  if (report_ != nullptr) report_->flush();
  console_.flush();
}

std::string Dialogue::askLine(std::string_view prompt, bool questionMark) {
  screen_.text(prompt);
  if (questionMark) screen_.text("? ");
  beforeQuestion();
  std::optional<std::string> line = console_.readLine();
  if (!line) {
    throw RunError("end of input while waiting for an answer to \"" + shownText(prompt) + "\"");
  }
  screen_.lineEndedElsewhere();  // Enter, or the console's own line end
  return std::move(*line);
}

char Dialogue::askKey(std::string_view question, std::string_view accepted,
                      bool emptyLineBeforeRepeat) {
  screen_.line(question);
  for (;;) {
    beforeQuestion();
    const std::optional<char> key = console_.readKey();
    if (!key) {
      throw RunError("end of input while waiting for a key to answer \"" + shownText(question) +
                     "\"");
    }
    const char upper = upperCase(*key);
    if (accepted.find(upper) != std::string_view::npos) return upper;
    if (emptyLineBeforeRepeat) screen_.line();
    screen_.line(question);
  }
}

int Dialogue::askInteger(std::string_view prompt, bool questionMark) {
  for (;;) {
    const auto fields = entryFields(askLine(prompt, questionMark));
    int value = 0;
    if (fields && fields->size() == 1 && readInteger((*fields)[0], value)) return value;
    screen_.line(kRedo);
  }
}

std::string Dialogue::askText(std::string_view prompt, bool questionMark) {
  for (;;) {
    auto fields = entryFields(askLine(prompt, questionMark));
    if (fields && fields->size() == 1) return std::move((*fields)[0].value);
    screen_.line(kRedo);
  }
}

std::pair<int, int> Dialogue::askTwoIntegers(std::string_view prompt, bool questionMark) {
  for (;;) {
    const auto fields = entryFields(askLine(prompt, questionMark));
    std::pair<int, int> values;
    if (fields && fields->size() == 2 && readInteger((*fields)[0], values.first) &&
        readInteger((*fields)[1], values.second)) {
      return values;
    }
    screen_.line(kRedo);
  }
}

void Dialogue::pause(int seconds) {
  beforeQuestion();
  console_.pause(seconds);
}

void Dialogue::endOpenLine() {
  if (screen_.column() != 1) screen_.endLine();
}

}  // namespace slab
