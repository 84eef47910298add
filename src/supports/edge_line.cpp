// The edge listing of the echo, apart from the restraint generation so that
// the restraints can be formed without a report.
#include <array>
#include <string_view>

#include "supports/edge_restraints.h"

namespace slab {

void printEdgeLine(ReportWriter& report, int edge, int condition) {
  // 35 blanks, then the edge name padded to 8 characters.
  static constexpr std::array<std::string_view, 4> kNames{
      "                                   BOTTOM  ", "                                   LEFT    ",
      "                                   TOP     ", "                                   RIGHT   "};
  static constexpr std::array<std::string_view, 3> kWords{"free", "pinned", "fixed"};
  if (edge < 1 || edge > 4) return;
  report.text(kNames[static_cast<std::size_t>(edge - 1)]);
  if (condition >= kFree && condition <= kFixed) {
    report.text(kWords[static_cast<std::size_t>(condition)]);
  }
  report.endLine();
}

}  // namespace slab
