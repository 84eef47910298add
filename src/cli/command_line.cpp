#include "cli/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace slab::cli {

namespace {

const Option* findShort(std::span<const Option> options, char name) {
  for (const Option& option : options) {
    if (option.shortName == name) return &option;
  }
  return nullptr;
}

// The option named exactly, or the only one the prefix starts.
const Option* findLong(std::span<const Option> options, std::string_view name) {
  const Option* found = nullptr;
  int matches = 0;
  for (const Option& option : options) {
    if (option.longName.empty()) continue;
    if (option.longName == name) return &option;
    if (option.longName.starts_with(name)) {
      found = &option;
      ++matches;
    }
  }
  if (matches > 1) throw UsageError("option '--" + std::string(name) + "' is ambiguous");
  return matches == 1 ? found : nullptr;
}

std::string shownName(const Option& option) {
  return option.longName.empty() ? std::string("-") + option.shortName
                                 : "--" + std::string(option.longName);
}

}  // namespace

bool ParsedCommandLine::has(std::string_view longName) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const Given& given) { return given.option->longName == longName; });
}

std::optional<std::string> ParsedCommandLine::last(std::string_view longName) const {
  std::optional<std::string> value;
  for (const Given& given : options) {
    if (given.option->longName == longName) value = given.value;
  }
  return value;
}

std::vector<std::string> ParsedCommandLine::all(std::string_view longName) const {
  std::vector<std::string> values;
  for (const Given& given : options) {
    if (given.option->longName == longName) values.push_back(given.value);
  }
  return values;
}

std::string_view ParsedCommandLine::lastOf(
    std::initializer_list<std::string_view> longNames) const {
  std::string_view found;
  for (const Given& given : options) {
    for (std::string_view name : longNames) {
      if (given.option->longName == name) found = name;
    }
  }
  return found;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments,
                                   std::span<const Option> options) {
  ParsedCommandLine parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      parsed.operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument.starts_with("--")) {
      const std::size_t equals = argument.find('=');
      const std::string name =
          argument.substr(2, equals == std::string::npos ? equals : equals - 2);
      const Option* option = findLong(options, name);
      if (option == nullptr) throw UsageError("unknown option '--" + name + "'");
      ParsedCommandLine::Given given{option, {}};
      if (option->valueName.empty()) {
        if (equals != std::string::npos) {
          throw UsageError("option '--" + std::string(option->longName) + "' takes no value");
        }
      } else if (equals != std::string::npos) {
        given.value = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        given.value = arguments[++i];
      } else {
        throw UsageError("option '--" + std::string(option->longName) + "' needs a value (" +
                         std::string(option->valueName) + ")");
      }
      parsed.options.push_back(std::move(given));
      continue;
    }
    // A group of short options; the first that takes a value takes the rest
    // of the group or, when nothing is left, the next argument.
    for (std::size_t k = 1; k < argument.size(); ++k) {
      const Option* option = findShort(options, argument[k]);
      if (option == nullptr) {
        throw UsageError("unknown option '-" + std::string(1, argument[k]) + "'");
      }
      ParsedCommandLine::Given given{option, {}};
      if (!option->valueName.empty()) {
        if (k + 1 < argument.size()) {
          given.value = argument.substr(k + 1);
        } else if (i + 1 < arguments.size()) {
          given.value = arguments[++i];
        } else {
          throw UsageError("option '" + shownName(*option) + "' needs a value (" +
                           std::string(option->valueName) + ")");
        }
        parsed.options.push_back(std::move(given));
        break;
      }
      parsed.options.push_back(std::move(given));
    }
  }
  return parsed;
}

std::string optionsHelp(std::span<const Option> options) {
  std::vector<std::string> left;
  std::size_t widest = 0;
  for (const Option& option : options) {
    std::string text(4, ' ');
    if (option.shortName != 0) {
      text[2] = '-';
      text[3] = option.shortName;
    }
    if (!option.longName.empty()) {
      text += option.shortName != 0 ? ", --" : "  --";
      text += option.longName;
    }
    if (!option.valueName.empty()) {
      text += ' ';
      text += option.valueName;
    }
    widest = std::max(widest, text.size());
    left.push_back(std::move(text));
  }
  std::string help;
  for (std::size_t k = 0; k < options.size(); ++k) {
    help += left[k] + std::string(widest - left[k].size() + 2, ' ');
    help += options[k].help;
    help += '\n';
  }
  return help;
}

int reportUsageError(std::ostream& err, std::string_view program, std::string_view message) {
  err << program << ": " << message << "\n"
      << "Try '" << program << " --help' for more information.\n";
  return kUsageStatus;
}

ColourMode parseColourMode(std::string_view word) {
  if (word == "auto" || word == "tty" || word == "if-tty") return ColourMode::kAuto;
  if (word == "always" || word == "yes" || word == "force") return ColourMode::kAlways;
  if (word == "never" || word == "no" || word == "none") return ColourMode::kNever;
  throw UsageError("invalid argument '" + std::string(word) +
                   "' for '--color' (valid: auto, always, never)");
}

bool colourWanted(ColourMode mode, int fd) {
  switch (mode) {
    case ColourMode::kAlways:
      return true;
    case ColourMode::kNever:
      return false;
    case ColourMode::kAuto:
      break;
  }
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') return false;
  return isatty(fd) == 1;
}

}  // namespace slab::cli
