#include "export/joint_rows.h"

#include <optional>

#include "export/json_writer.h"

namespace slab {

namespace {

class RowBuilder {
 public:
  explicit RowBuilder(std::string_view group = {}) : group_(group) {}

  RowBuilder& integer(std::string_view key, int value) {
    return add(key, RowCell::Kind::kNumber, std::to_string(value));
  }
  RowBuilder& number(std::string_view key, double value) {
    return add(key, RowCell::Kind::kNumber, shortestText(value));
  }
  RowBuilder& number(std::string_view key, float value) {
    return add(key, RowCell::Kind::kNumber, shortestText(value));
  }
  RowBuilder& optional(std::string_view key, const std::optional<double>& value) {
    if (!value) return add(key, RowCell::Kind::kNull, "");
    return number(key, *value);
  }
  RowBuilder& text(std::string_view key, std::string value) {
    return add(key, RowCell::Kind::kText, std::move(value));
  }
  RowBuilder& group(std::string_view name) {
    group_ = name;
    return *this;
  }
  JointRow take() { return std::move(row_); }

 private:
  RowBuilder& add(std::string_view key, RowCell::Kind kind, std::string text) {
    row_.push_back(RowCell{group_, key, kind, std::move(text)});
    return *this;
  }
  std::string_view group_;
  JointRow row_;
};

void place(RowBuilder& row, const SlabDescription& slab, int joint, int r, int c) {
  row.integer("joint", joint).integer("row", r).integer("column", c);
  row.number("x", slab.x(c)).number("y", slab.y(r));
}

}  // namespace

JointRow caseJointRow(const SlabDescription& slab, const JointResult& j) {
  RowBuilder row;
  place(row, slab, j.joint, j.row, j.column);
  row.number("thetaX", j.thetaX).number("thetaY", j.thetaY).number("deflZ", j.deflZ);
  row.number("MX", j.moments.mx).number("MY", j.moments.my).number("MXY", j.moments.mxy);
  row.number("smoothedMX", j.smoothed.mx)
      .number("smoothedMY", j.smoothed.my)
      .number("smoothedMXY", j.smoothed.mxy);
  row.optional("RMX", j.rmx).optional("RMY", j.rmy).optional("RZ", j.rz);
  row.number("bottomX", j.design.bottomX)
      .number("bottomY", j.design.bottomY)
      .number("topX", j.design.topX)
      .number("topY", j.design.topY);
  return row.take();
}

JointRow envelopeJointRow(const SlabDescription& slab, const Envelope& envelope,
                          const JointEnvelope& j) {
  const std::pair<std::string_view, const Governed*> extremes[] = {
      {"maxDeflZ", &j.maxDeflZ},     {"minDeflZ", &j.minDeflZ},     {"maxMX", &j.maxMX},
      {"minMX", &j.minMX},           {"maxMY", &j.maxMY},           {"minMY", &j.minMY},
      {"maxBottomX", &j.maxBottomX}, {"maxBottomY", &j.maxBottomY}, {"minTopX", &j.minTopX},
      {"minTopY", &j.minTopY},
  };
  RowBuilder row;
  place(row, slab, j.joint, j.row, j.column);
  for (const auto& [key, governed] : extremes) row.number(key, governed->value);
  row.group("governing");
  for (const auto& [key, governed] : extremes) row.text(key, envelope.nameOf(*governed));
  return row.take();
}

}  // namespace slab
