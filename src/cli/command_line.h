// GNU-style command lines for every program of the suite. Short options
// (-q, grouped as -qP, with a value as -oFILE or -o FILE), long options
// (--quiet, with a value as --output=FILE or --output FILE, any unambiguous
// prefix of the name), "--" ends the options, and "-" alone is an operand
// (standard input or output). A misused command line throws UsageError; the
// programs report it on standard error with exit status 64, as sysexits.h
// has EX_USAGE.
#pragma once

#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace slab::cli {

inline constexpr int kUsageStatus = 64;

struct Option {
  char shortName = 0;          // 0: long form only
  std::string_view longName;   // without the leading "--"
  std::string_view valueName;  // empty: a flag; otherwise the value's name in the help ("FILE")
  std::string_view help;       // the option's line in --help
};

class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

struct ParsedCommandLine {
  struct Given {
    const Option* option = nullptr;
    std::string value;  // empty for a flag
  };
  std::vector<Given> options;  // in command-line order
  std::vector<std::string> operands;

  bool has(std::string_view longName) const;
  // The value given last for the option, if any.
  std::optional<std::string> last(std::string_view longName) const;
  // Every value given for a repeatable option, in order.
  std::vector<std::string> all(std::string_view longName) const;
  // Which of several options came last (for pairs like --moments/--no-moments);
  // empty when none of them was given.
  std::string_view lastOf(std::initializer_list<std::string_view> longNames) const;
};

// `arguments` without the program name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments,
                                   std::span<const Option> options);

// The option lines of --help, aligned: "  -o, --output FILE   the report file".
std::string optionsHelp(std::span<const Option> options);

// "PROGRAM: MESSAGE" and "Try 'PROGRAM --help' for more information." on
// `err`; returns kUsageStatus.
int reportUsageError(std::ostream& err, std::string_view program, std::string_view message);

// --color=auto|always|never, as grep and ls have it. Auto: colour only when
// the output is a terminal and NO_COLOR is unset or empty; an explicit
// always or never overrides NO_COLOR.
enum class ColourMode { kAuto, kAlways, kNever };
// Throws UsageError for any other word.
ColourMode parseColourMode(std::string_view word);
bool colourWanted(ColourMode mode, int fd);

}  // namespace slab::cli
