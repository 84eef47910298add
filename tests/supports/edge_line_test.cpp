#include <gtest/gtest.h>

#include <string>

#include "report/byte_sink.h"
#include "report/report_writer.h"
#include "supports/edge_restraints.h"

namespace slab {
namespace {

TEST(EdgeLine, NamePaddedAfterThirtyFiveBlanksThenTheCondition) {
  const std::string indent(35, ' ');
  struct Case {
    int edge, condition;
    std::string line;
  };
  const Case cases[] = {
      {1, 2, indent + "BOTTOM  fixed\r\n"}, {2, 1, indent + "LEFT    pinned\r\n"},
      {3, 0, indent + "TOP     free\r\n"},  {4, 1, indent + "RIGHT   pinned\r\n"},
      {1, 3, indent + "BOTTOM  \r\n"},      {4, -1, indent + "RIGHT   \r\n"},
  };
  for (const Case& c : cases) {
    StringSink sink;
    ReportWriter report(sink);
    printEdgeLine(report, c.edge, c.condition);
    EXPECT_EQ(sink.text, c.line) << "edge " << c.edge << " condition " << c.condition;
    EXPECT_EQ(report.column(), 1);
  }
}

}  // namespace
}  // namespace slab
