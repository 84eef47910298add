#include "plot/label_placement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "plot/drawing.h"

namespace slab {

double Box::overlapArea(const Box& o) const {
  const double across = std::min(right, o.right) - std::max(left, o.left);
  const double down = std::min(bottom, o.bottom) - std::max(top, o.top);
  return across > 0 && down > 0 ? across * down : 0;
}

namespace {

// Buckets of about two label heights square, over the map and as far round
// it as a label may stand; what lies further out falls in the outermost.
constexpr double kBucketSize = 24;
constexpr double kReach = 320;

}  // namespace

LabelPlacer::LabelPlacer(const MapFrame& frame, const MapSurround& surround)
    : frame_(frame), panel_(surround.panel), aside_(surround.aside) {
  originX_ = frame.left - kReach;
  originY_ = frame.top - kReach;
  const auto count = [](double length) {
    const double n = std::ceil((length + 2 * kReach) / kBucketSize);
    return n >= 1 && n <= 1024 ? static_cast<int>(n) : n > 1024 ? 1024 : 1;
  };
  columns_ = count(frame.width);
  rows_ = count(frame.height);
  buckets_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
  for (const Box& box : surround.furniture) keepClear(box, kOverText);
}

LabelPlacer::CellRange LabelPlacer::cellsOf(const Box& box) const {
  const auto cell = [](double at, double origin, int count) {
    const double k = std::floor((at - origin) / kBucketSize);
    if (!(k > 0)) return 0;  // also NaN
    return k < count - 1 ? static_cast<int>(k) : count - 1;
  };
  return {cell(box.left, originX_, columns_), cell(box.right, originX_, columns_),
          cell(box.top, originY_, rows_), cell(box.bottom, originY_, rows_)};
}

void LabelPlacer::keepClear(const Box& box, double weight) {
  const int index = static_cast<int>(taken_.size());
  taken_.push_back({box, weight});
  seen_.push_back(0);
  const CellRange cells = cellsOf(box);
  for (int row = cells.row0; row <= cells.row1; ++row) {
    for (int column = cells.column0; column <= cells.column1; ++column) {
      buckets_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column)]
          .push_back(index);
    }
  }
}

std::pair<double, double> LabelPlacer::cover(const Box& box) {
  ++query_;
  near_.clear();
  const CellRange cells = cellsOf(box);
  for (int row = cells.row0; row <= cells.row1; ++row) {
    for (int column = cells.column0; column <= cells.column1; ++column) {
      for (int index : buckets_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                                static_cast<std::size_t>(column)]) {
        unsigned& seen = seen_[static_cast<std::size_t>(index)];
        if (seen == query_) continue;
        seen = query_;
        if (taken_[static_cast<std::size_t>(index)].box.overlapArea(box) > 0) {
          near_.push_back(index);
        }
      }
    }
  }
  std::sort(near_.begin(), near_.end());
  std::pair<double, double> covered{0, 0};
  for (int index : near_) {
    const Taken& t = taken_[static_cast<std::size_t>(index)];
    covered.first += t.weight * t.box.overlapArea(box);
    covered.second = std::max(covered.second, t.weight);
  }
  return covered;
}

LabelPlace LabelPlacer::place(const Label& label) {
  const MapFrame& f = frame_;
  const double w = textWidth(label.text, kLabelSize);
  const double h = kLabelSize;
  const double g = label.gap;
  auto candidate = [&](double x, double y, const char* anchor) {
    const double left = anchor[0] == 's' ? x : anchor[0] == 'e' ? x - w : x - w / 2;
    return LabelPlace{x, y, anchor, {left - 1, y - h * 0.8 - 1, left + w + 1, y + h * 0.25 + 1}};
  };
  // Beside, above and below each point, then a line further out above and
  // below each point: close to what it names before far from it.
  std::vector<LabelPlace> candidates;
  const bool along = label.x2 != label.x || label.y2 != label.y;
  const std::vector<double> stations =
      along ? std::vector<double>{0.5, 0.375, 0.625, 0.25, 0.75, 0.125, 0.875}
            : std::vector<double>{0};
  const double further = h + 3;
  for (const bool far : {false, true}) {
    for (double t : stations) {
      const double x = label.x + (label.x2 - label.x) * t;
      const double y = label.y + (label.y2 - label.y) * t;
      if (far) {
        candidates.push_back(candidate(x + g, y + g + h * 0.8 + further, "start"));
        candidates.push_back(candidate(x - g, y + g + h * 0.8 + further, "end"));
        candidates.push_back(candidate(x + g, y - g - further, "start"));
        candidates.push_back(candidate(x - g, y - g - further, "end"));
        continue;
      }
      candidates.push_back(candidate(x + g, y - g, "start"));
      candidates.push_back(candidate(x - g, y - g, "end"));
      candidates.push_back(candidate(x + g, y + g + h * 0.8, "start"));
      candidates.push_back(candidate(x - g, y + g + h * 0.8, "end"));
      candidates.push_back(candidate(x, y - g - 4, "middle"));
      candidates.push_back(candidate(x, y + g + 4 + h * 0.8, "middle"));
      candidates.push_back(candidate(x + g + 6, y + h * 0.35, "start"));
      candidates.push_back(candidate(x - g - 6, y + h * 0.35, "end"));
    }
  }
  // A map narrower than the label (a strip seen end on) has room for it
  // only past the colour bar, level with what it names.
  if (w > f.width) {
    const double y = (label.y + label.y2) / 2;
    candidates.push_back(candidate(aside_, y + h * 0.35, "start"));
    candidates.push_back(candidate(aside_, y - g, "start"));
    candidates.push_back(candidate(aside_, y + g + h * 0.8, "start"));
  }
  // What each place covers: the summed areas, weighted, and the worst kind.
  std::vector<std::pair<double, double>> costs;
  costs.reserve(candidates.size());
  for (const LabelPlace& c : candidates) costs.push_back(cover(c.box));
  // Inside the slab and clear of the rest; else just outside it (above no
  // higher than the edge symbols, so never over the panel's heading) and
  // clear; else across no more than line loads, inside and then outside;
  // else where it covers the least, inside the slab on a tie; else (a slab
  // too small for it) the least covering place in the panel; else of all.
  const Box inside{f.left + 1, f.top + 1, f.right() - 1, f.bottom() - 1};
  const Box near{f.left - 12, f.top - kSymbolReach - 2, f.right() + kBarGap - 4, f.bottom() + 4};
  struct Tier {
    std::vector<const Box*> bounds;  // within any of these; none: anywhere
    double worst;                    // the heaviest kind it may cover
  };
  const Tier tiers[] = {{{&inside}, 0},
                        {{&near}, 0},
                        {{&inside}, kOverLine},
                        {{&near}, kOverLine},
                        {{&inside, &near}, kOverText},
                        {{&panel_}, kOverText},
                        {{}, kOverText}};
  const LabelPlace* chosen = nullptr;
  for (const Tier& tier : tiers) {
    double least = 0;
    for (const Box* bounds : tier.bounds.empty() ? std::vector<const Box*>{nullptr} : tier.bounds) {
      for (std::size_t k = 0; k < candidates.size(); ++k) {
        const LabelPlace& c = candidates[k];
        if (bounds && !c.box.within(*bounds)) continue;
        const auto [area, worst] = costs[k];
        if (worst > tier.worst) continue;
        if (!chosen || area < least) {
          chosen = &c;
          least = area;
        }
      }
    }
    if (chosen) break;
  }
  const LabelPlace place = *chosen;
  keepClear(place.box, kOverText);
  return place;
}

}  // namespace slab
