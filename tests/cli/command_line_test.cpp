#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

namespace slab::cli {
namespace {

constexpr std::array<Option, 5> kOptions{{
    {'o', "output", "FILE", "the report file"},
    {'q', "quiet", "", "no summary"},
    {'P', "printer", "", "to the printer"},
    {0, "moments", "", "the moments table"},
    {0, "no-moments", "", "no moments table"},
}};

ParsedCommandLine parse(std::vector<std::string> arguments) {
  return parseCommandLine(arguments, kOptions);
}

TEST(CommandLine, ShortAndLongFormsGiveTheSameOptions) {
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
    bool quiet;
  };
  const Case cases[] = {
      {{"in.dat", "-o", "r.rpt"}, "r.rpt", false},
      {{"-or.rpt", "in.dat"}, "r.rpt", false},
      {{"-qo", "r.rpt", "in.dat"}, "r.rpt", true},
      {{"-qor.rpt", "in.dat"}, "r.rpt", true},
      {{"--output=r.rpt", "in.dat", "--quiet"}, "r.rpt", true},
      {{"--output", "r.rpt", "in.dat"}, "r.rpt", false},
      {{"--out=r.rpt", "--qu", "in.dat"}, "r.rpt", true},  // unambiguous prefixes
      {{"-o", "-", "in.dat"}, "-", false},                 // "-" as a value
      {{"-o", "a", "-o", "r.rpt", "in.dat"}, "r.rpt", false},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine parsed = parse(c.arguments);
    ASSERT_EQ(parsed.operands, std::vector<std::string>{"in.dat"}) << c.arguments[0];
    EXPECT_EQ(parsed.last("output").value_or(""), c.output) << c.arguments[0];
    EXPECT_EQ(parsed.has("quiet"), c.quiet) << c.arguments[0];
  }
}

TEST(CommandLine, OperandsAfterDoubleDashAndTheLoneDash) {
  const ParsedCommandLine parsed = parse({"-q", "--", "-o", "-"});
  EXPECT_EQ(parsed.operands, (std::vector<std::string>{"-o", "-"}));
  EXPECT_TRUE(parsed.has("quiet"));
  EXPECT_FALSE(parsed.has("output"));
}

TEST(CommandLine, TheLastOfAPairWins) {
  EXPECT_EQ(parse({"--no-moments", "--moments"}).lastOf({"moments", "no-moments"}), "moments");
  EXPECT_EQ(parse({"--moments", "--no-moments"}).lastOf({"moments", "no-moments"}), "no-moments");
  EXPECT_EQ(parse({"x"}).lastOf({"moments", "no-moments"}), "");
}

TEST(CommandLine, MisuseIsAUsageErrorNamingTheOption) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--colour"}, "unknown option '--colour'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-qx"}, "unknown option '-x'"},
      {{"-o"}, "option '--output' needs a value (FILE)"},
      {{"--output"}, "option '--output' needs a value (FILE)"},
      {{"--quiet=yes"}, "option '--quiet' takes no value"},
  };
  for (const auto& [arguments, message] : cases) {
    try {
      parse(arguments);
      ADD_FAILURE() << arguments[0] << " was accepted";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

TEST(CommandLine, AnAmbiguousPrefixIsRefusedAndAnExactNameIsNot) {
  constexpr std::array<Option, 2> options{{{0, "plates", "", ""}, {0, "printer", "", ""}}};
  EXPECT_THROW(parseCommandLine({"--p"}, options), UsageError);
  EXPECT_TRUE(parseCommandLine({"--pl"}, options).has("plates"));
  // --moments is a prefix of nothing else, and exact names always win.
  EXPECT_TRUE(parse({"--moments"}).has("moments"));
}

TEST(CommandLine, HelpLinesAreAligned) {
  const std::string help = optionsHelp(kOptions);
  EXPECT_NE(help.find("  -o, --output FILE  the report file\n"), std::string::npos) << help;
  EXPECT_NE(help.find("  -q, --quiet        no summary\n"), std::string::npos) << help;
  EXPECT_NE(help.find("      --no-moments   no moments table\n"), std::string::npos) << help;
}

TEST(CommandLine, UsageErrorsGoToStandardErrorWithStatus64) {
  std::ostringstream err;
  EXPECT_EQ(reportUsageError(err, "slab", "unknown option '-x'"), 64);
  EXPECT_EQ(err.str(), "slab: unknown option '-x'\nTry 'slab --help' for more information.\n");
}

TEST(CommandLine, ColourFollowsTheModeAndNoColor) {
  EXPECT_EQ(parseColourMode("always"), ColourMode::kAlways);
  EXPECT_EQ(parseColourMode("never"), ColourMode::kNever);
  EXPECT_EQ(parseColourMode("auto"), ColourMode::kAuto);
  EXPECT_THROW(parseColourMode("sometimes"), UsageError);
  setenv("NO_COLOR", "1", 1);
  EXPECT_TRUE(colourWanted(ColourMode::kAlways, 1));
  EXPECT_FALSE(colourWanted(ColourMode::kAuto, 1));
  unsetenv("NO_COLOR");
  EXPECT_FALSE(colourWanted(ColourMode::kNever, 1));
}

}  // namespace
}  // namespace slab::cli
