// A console for tests, behaving like the real one with a file of answers on
// standard input: readLine() hands out the next answer line and, as the
// program does for redirected input, ends the screen line itself ("\n" is
// recorded); readKey() skips empty lines and returns the first byte of the
// next one, without echo; pause() consumes one line (or nothing at the end of
// input), without echo.
//
// `screen` holds every byte written, in order. Clearing the screen and placing
// the cursor write nothing on a redirected console; here they leave the
// markers "<CLS>" and "<AT row,column>" in `screen` unless `showMarkers` is
// false (then `screen` compares byte for byte with a recorded console text).
// `beforeRead`, when set, runs at the start of every read (line, key, pause),
// so a test can check what had been flushed by the time the program waited.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console.h"

namespace slab::testing {

class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(std::vector<std::string> answers, bool showMarkers = true)
      : answers_(std::move(answers)), showMarkers_(showMarkers) {}

  void write(std::string_view text) override { screen.append(text); }
  void flush() override { ++flushes; }
  void clearScreen() override {
    if (showMarkers_) screen += "<CLS>";
  }
  void placeCursor(int row, int column) override {
    if (showMarkers_) screen += "<AT " + std::to_string(row) + "," + std::to_string(column) + ">";
  }

  std::optional<std::string> readLine() override {
    if (beforeRead) beforeRead();
    if (next_ >= answers_.size()) return std::nullopt;
    screen += '\n';
    return answers_[next_++];
  }

  std::optional<char> readKey() override {
    if (beforeRead) beforeRead();
    while (next_ < answers_.size() && answers_[next_].empty()) ++next_;
    if (next_ >= answers_.size()) return std::nullopt;
    return answers_[next_++][0];
  }

  void pause(int seconds) override {
    if (beforeRead) beforeRead();
    pauses.push_back(seconds);
    if (next_ < answers_.size()) ++next_;
  }

  // Answer lines not yet consumed.
  std::size_t remaining() const { return answers_.size() - next_; }

  std::string screen;
  int flushes = 0;
  std::vector<int> pauses;  // the seconds of every pause, in order
  std::function<void()> beforeRead;

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
  bool showMarkers_;
};

}  // namespace slab::testing
