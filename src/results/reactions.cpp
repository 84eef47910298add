#include "results/reactions.h"

#include <array>

#include "stiffness/element_stiffness.h"

namespace slab {

void accumulateReactions(SlabModel& model) {
  // The global stiffness is factored by now, so the joint forces K U are
  // formed again plate by plate from the element stiffness. At a restrained
  // equation the reaction vector already holds the negated load that stood
  // there, so the sum left is the support reaction.
  const ElementStiffness s = formElementStiffness(model);
  const double factor = computeRigidityFactor(model);
  OneBased<double> u(12);
  OneBased<double> f(12);
  for (int plate = 1; plate <= model.plateCount; ++plate) {
    const std::array<int, 12> e = elementEquations(model, plate);
    for (int m = 1; m <= 12; ++m) {
      u(m) = model.displacementVector(e[static_cast<std::size_t>(m - 1)]);
    }
    for (int i = 1; i <= 12; ++i) {
      double sum = 0;
      for (int j = 1; j <= 12; ++j) {
        sum = sum + (s(i, j) * u(j)) * factor;
      }
      f(i) = sum;
    }
    for (int m = 1; m <= 12; ++m) {
      const int equation = e[static_cast<std::size_t>(m - 1)];
      model.reactionVector(equation) = f(m) + model.reactionVector(equation);
    }
  }
}

bool hasReactionRow(const SlabModel& model, int joint) {
  return model.restraintTable(joint, 1) != 0 || model.restraintTable(joint, 2) != 0 ||
         model.restraintTable(joint, 3) != 0;
}

double sumOfVerticalReactions(const SlabModel& model) {
  double sum = 0;
  for (int joint = 1; joint <= model.jointCount; ++joint) {
    if (hasReactionRow(model, joint)) sum = model.reactionVector(3 * joint) + sum;
  }
  return sum;
}

double printReactions(ReportWriter& report, const SlabModel& model) {
  static const UsingImage jointImage("                      ###");
  static const UsingImage valueImage("  #####.##");
  static const UsingImage sumImage("                   SUM OF VERTICAL REACTIONS = #####.## KIPS");

  report.line();
  report.line("                          REACTIONS(JOINT,RMX,RMY,RZ)");
  report.line();

  double sum = 0;
  for (int joint = 1; joint <= model.jointCount; ++joint) {
    if (!hasReactionRow(model, joint)) continue;
    // Moments from kip-inches to foot-kips; the vertical force in kips.
    const double rmx = model.reactionVector(3 * joint - 2) / 12;
    const double rmy = model.reactionVector(3 * joint - 1) / 12;
    const double rz = model.reactionVector(3 * joint);
    report.image(jointImage, {joint});
    report.image(valueImage, {rmx, rmy, rz});
    report.endLine();
    sum = rz + sum;
  }

  report.line("                                                -------");
  report.image(sumImage, {sum});
  report.endLine();
  report.line();
  return sum;
}

}  // namespace slab
