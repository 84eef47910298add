#include "cli/run_choices.h"

#include <gtest/gtest.h>

namespace slab::cli {
namespace {

RunChoices choicesOf(std::vector<std::string> arguments) {
  const SlabCommand command = parseSlabCommand(arguments);
  EXPECT_EQ(command.action, SlabCommand::Action::kRun);
  return command.choices;
}

TEST(RunChoices, DefaultsAreTheReportBesideTheUserWithEveryTableButThePlates) {
  const RunChoices choices = choicesOf({"examples/office-bay.dat"});
  EXPECT_EQ(choices.input, "examples/office-bay.dat");
  EXPECT_EQ(choices.output, "office-bay.rpt");
  EXPECT_FALSE(choices.printer);
  EXPECT_FALSE(choices.plateTable);
  EXPECT_EQ(choices.displacements, DisplacementChoice::kAll);
  EXPECT_TRUE(choices.moments);
  EXPECT_FALSE(choices.strict);
  EXPECT_FALSE(choices.quiet);
}

TEST(RunChoices, EachOptionSetsItsChoice) {
  RunChoices c = choicesOf({"--plates", "-q", "--strict", "in.dat", "--no-moments", "-oout.txt"});
  EXPECT_TRUE(c.plateTable);
  EXPECT_TRUE(c.quiet);
  EXPECT_TRUE(c.strict);
  EXPECT_FALSE(c.moments);
  EXPECT_EQ(c.output, "out.txt");

  c = choicesOf({"in.dat", "--no-moments", "--moments", "-P"});
  EXPECT_TRUE(c.moments);  // the last of the pair holds
  EXPECT_TRUE(c.printer);
  EXPECT_EQ(c.output, "");

  c = choicesOf({"in.dat", "--displacements", "NONE"});
  EXPECT_EQ(c.displacements, DisplacementChoice::kNone);
  c = choicesOf({"in.dat", "--displacements=none", "--displacements=All"});
  EXPECT_EQ(c.displacements, DisplacementChoice::kAll);
  c = choicesOf({"in.dat", "-o", "-"});
  EXPECT_EQ(c.output, "-");
  c = choicesOf({"--", "-odd.dat"});
  EXPECT_EQ(c.input, "-odd.dat");
  EXPECT_EQ(c.output, "-odd.rpt");

  EXPECT_EQ(parseSlabCommand({"in.dat", "--help"}).action, SlabCommand::Action::kHelp);
  EXPECT_EQ(parseSlabCommand({"-V"}).action, SlabCommand::Action::kVersion);
}

TEST(RunChoices, SectionsAreRowsAndColumnsPutInOrder) {
  const RunChoices c = choicesOf({"in.dat", "--displacements", "row:3:1-7,COLUMN:7:5-1,Row:2:4-4"});
  ASSERT_EQ(c.displacements, DisplacementChoice::kSections);
  ASSERT_EQ(c.sections.size(), 3u);
  const auto same = [](const SectionChoice& s, bool alongRow, int line, int start, int end) {
    return s.alongRow == alongRow && s.line == line && s.start == start && s.end == end;
  };
  EXPECT_TRUE(same(c.sections[0], true, 3, 1, 7));
  EXPECT_TRUE(same(c.sections[1], false, 7, 1, 5));
  EXPECT_TRUE(same(c.sections[2], true, 2, 4, 4));
  EXPECT_EQ(c.sections[1].text, "COLUMN:7:5-1");
  // Past any grid, and no overflow on the way.
  EXPECT_EQ(parseSections("row:1:1-123456789012345678901234567890")[0].end, 32768);
}

TEST(RunChoices, ReportNamesComeFromTheInputName) {
  const std::pair<const char*, const char*> cases[] = {
      {"slab.dat", "slab.rpt"},
      {"examples/office-bay.dat", "office-bay.rpt"},
      {"../a/my.slab.dat", "my.slab.rpt"},
      {"noextension", "noextension.rpt"},
      {"/data/.hidden", ".hidden.rpt"},
      {"..", "slab.rpt"},
  };
  for (const auto& [input, report] : cases) EXPECT_EQ(defaultReportName(input), report) << input;
}

}  // namespace
}  // namespace slab::cli
