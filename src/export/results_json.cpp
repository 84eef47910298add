#include "export/results_json.h"

#include <algorithm>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "export/joint_rows.h"
#include "export/json_writer.h"
#include "platform/processors.h"
#include "report/code_page_437.h"

namespace slab {

namespace {

// The unit of every quantity the document holds, under the key it has.
constexpr std::pair<std::string_view, std::string_view> kUnits[] = {
    {"verticalSpacing", "ft"},
    {"horizontalSpacing", "ft"},
    {"thickness", "in"},
    {"elasticModulus", "ksi"},
    {"x", "ft"},
    {"y", "ft"},
    {"appliedLoad", "kips"},
    {"sumOfReactions", "kips"},
    {"thetaX", "rad"},
    {"thetaY", "rad"},
    {"deflZ", "in"},
    {"MX", "ft-kips/ft"},
    {"MY", "ft-kips/ft"},
    {"MXY", "ft-kips/ft"},
    {"smoothedMX", "ft-kips/ft"},
    {"smoothedMY", "ft-kips/ft"},
    {"smoothedMXY", "ft-kips/ft"},
    {"RMX", "ft-kips"},
    {"RMY", "ft-kips"},
    {"RZ", "kips"},
    {"bottomX", "ft-kips/ft"},
    {"bottomY", "ft-kips/ft"},
    {"topX", "ft-kips/ft"},
    {"topY", "ft-kips/ft"},
    {"maxDeflZ", "in"},
    {"minDeflZ", "in"},
    {"maxMX", "ft-kips/ft"},
    {"minMX", "ft-kips/ft"},
    {"maxMY", "ft-kips/ft"},
    {"minMY", "ft-kips/ft"},
    {"maxBottomX", "ft-kips/ft"},
    {"maxBottomY", "ft-kips/ft"},
    {"minTopX", "ft-kips/ft"},
    {"minTopY", "ft-kips/ft"},
    {"uniformLoad", "ksf"},
    {"pointLoad", "kips"},
    {"lineLoad", "kips/ft"},
};

void writeRow(JsonWriter& json, const JointRow& row) {
  json.beginObject(true);
  std::string_view group;
  for (const RowCell& cell : row) {
    if (cell.group != group) {
      if (!group.empty()) json.endObject();
      group = cell.group;
      if (!group.empty()) json.key(group).beginObject(true);
    }
    switch (cell.kind) {
      case RowCell::Kind::kNumber:
        json.member(cell.key, cell.value());
        break;
      case RowCell::Kind::kNull:
        json.member(cell.key, "null");
        break;
      case RowCell::Kind::kText:
        json.key(cell.key).value(cell.text);
        break;
    }
  }
  if (!group.empty()) json.endObject();
  json.endObject();
}

// The unit of every key in the results' own system: the classic table above
// for US, its SI counterpart otherwise (deflections in mm, plate moments in
// kNm/m, reaction moments in kNm, forces in kN).
std::string_view unitOf(std::string_view key, const ResultUnits& units) {
  if (units.system == ResultSystem::kUS) {
    for (const auto& [k, unit] : kUnits) {
      if (k == key) return unit;
    }
  }
  if (key == "verticalSpacing" || key == "horizontalSpacing" || key == "x" || key == "y") {
    return units.length.label;
  }
  if (key == "thickness") return units.thickness.label;
  if (key == "uniformLoad") return units.force.label == "kN" ? "kN/m2" : "ksf";
  if (key == "pointLoad") return units.force.label;
  if (key == "lineLoad") return units.force.label == "kN" ? "kN/m" : "kips/ft";
  if (key == "elasticModulus") return units.modulus.label;
  if (key == "appliedLoad" || key == "sumOfReactions" || key == "RZ") return units.force.label;
  if (key == "thetaX" || key == "thetaY") return units.rotation.label;
  if (key == "RMX" || key == "RMY") return units.moment.label;
  if (key == "soilReaction") return units.force.label;
  if (key.ends_with("DeflZ") || key == "deflZ") return units.deflection.label;
  return units.momentPerLength.label;
}

void writeUnits(JsonWriter& json, const SlabDescription& slab, bool hasSupports,
                const DesignResults* design = nullptr) {
  const ResultUnits& units = resultUnits(slab.units);
  json.key("units").beginObject();
  json.key("system").value(units.name);
  for (const auto& [key, unit] : kUnits) json.key(key).value(unitOf(key, units));
  if (slab.model) {
    for (const std::string_view key : {"width", "length", "xLines", "yLines"}) {
      json.key(key).value(units.length.label);
    }
  }
  if (design) {
    for (const std::string_view key : {"AsBottomX", "AsBottomY", "AsTopX", "AsTopY"}) {
      json.key(key).value(design->areaUnit);
    }
    json.key("longTermDeflZ").value(units.deflection.label);
  }
  if (hasSupports) {
    json.key("largestPerLength")
        .value(std::string(units.force.label) + "/" + std::string(units.length.label));
  }
  if (slab.hasSoil) {
    json.key("soilPressure")
        .value(std::string(units.force.label) + "/" + std::string(units.length.label) + "^2");
    json.key("soilReaction").value(units.force.label);
  }
  json.endObject();
}

// What a model names besides its plates, each list only when it has items:
// openings, regions (thickness, modulus), foundations (the soil's modulus)
// as rectangles, and the supports with their condition and a column's size.
void writeModelGeometry(JsonWriter& json, const ModelDescription& model) {
  const auto corners = [&](const ModelDescription::Area& a) {
    json.key("from").beginArray(true).value(a.x1).value(a.y1).endArray();
    json.key("to").beginArray(true).value(a.x2).value(a.y2).endArray();
  };
  const auto areas = [&](const char* key, const std::vector<ModelDescription::Area>& list,
                         const char* thickness, const char* modulus) {
    if (list.empty()) return;
    json.key(key).beginArray();
    for (const ModelDescription::Area& a : list) {
      json.beginObject(true);
      corners(a);
      if (thickness != nullptr) json.key(thickness).value(a.thickness);
      if (modulus != nullptr) json.key(modulus).value(a.modulus);
      json.endObject();
    }
    json.endArray();
  };
  areas("openings", model.openings, nullptr, nullptr);
  areas("regions", model.regions, "thickness", "elasticModulus");
  areas("foundations", model.foundations, nullptr, "modulus");
  if (model.supports.empty()) return;
  json.key("supports").beginArray();
  for (const ModelDescription::Support& s : model.supports) {
    json.beginObject(true);
    json.key("kind").value(s.kind).key("name").value(s.name).key("condition").value(s.condition);
    if (s.kind == "wall" || s.kind == "edge") {
      json.key("from").beginArray(true).value(s.x1).value(s.y1).endArray();
      json.key("to").beginArray(true).value(s.x2).value(s.y2).endArray();
    } else {
      json.key("at").beginArray(true).value(s.x1).value(s.y1).endArray();
    }
    if (s.diameter > 0) json.key("diameter").value(s.diameter);
    if (s.sizeX > 0 || s.sizeY > 0) {
      json.key("size").beginArray(true).value(s.sizeX).value(s.sizeY).endArray();
    }
    json.endObject();
  }
  json.endArray();
}

// A model file's slab: its title and units, outline, section, edges and
// the grid lines of its mesh, in the model's units.
void writeModelInput(JsonWriter& json, const SlabDescription& slab) {
  const ModelDescription& model = *slab.model;
  json.key("input").beginObject();
  json.key("fileName").value(inputTextToUtf8(slab.inputFileName));
  if (!slab.inputSha256.empty()) json.key("sha256").value(slab.inputSha256);
  json.key("title").value(model.title);
  json.key("units").value(resultUnits(slab.units).name);
  json.key("width").value(model.width);
  json.key("length").value(model.length);
  json.key("thickness").value(model.thickness);
  json.key("elasticModulus").value(model.elasticModulus);
  json.key("poissonRatio").value(model.poissonRatio);
  json.key("loadCaseCount").value(slab.loadCaseCount);
  json.key("edges").beginObject(true);
  const char* const edges[] = {"bottom", "left", "top", "right"};
  for (std::size_t k = 0; k < 4; ++k) json.key(edges[k]).value(model.edges[k]);
  json.endObject();
  for (const auto& [key, lines] : {std::pair{"xLines", &model.xLines}, {"yLines", &model.yLines}}) {
    json.key(key).beginArray(true);
    for (const double line : *lines) json.value(line);
    json.endArray();
  }
  writeModelGeometry(json, model);
  json.endObject();
}

void writeInput(JsonWriter& json, const SlabDescription& slab) {
  if (slab.model) {
    writeModelInput(json, slab);
    return;
  }
  json.key("input").beginObject();
  json.key("fileName").value(inputTextToUtf8(slab.inputFileName));
  if (!slab.inputSha256.empty()) json.key("sha256").value(slab.inputSha256);
  json.key("title1").value(inputTextToUtf8(slab.title1));
  json.key("title2").value(inputTextToUtf8(slab.title2));
  json.key("horizontalLineCount").value(slab.horizontalLineCount);
  json.key("verticalSpacing").value(slab.verticalSpacing);
  json.key("verticalLineCount").value(slab.verticalLineCount);
  json.key("horizontalSpacing").value(slab.horizontalSpacing);
  json.key("thickness").value(slab.thickness);
  json.key("elasticModulus").value(slab.elasticModulus);
  json.key("poissonRatio").value(slab.poissonRatio);
  json.key("loadCaseCount").value(slab.loadCaseCount);
  json.key("edges").beginObject(true);
  const char* const edges[] = {"bottom", "left", "top", "right"};
  for (std::size_t k = 0; k < 4; ++k) {
    json.key(edges[k]);
    const int code = slab.edgeConditions[k];
    const std::string_view name = edgeConditionName(code);
    if (name.empty()) {
      json.value(code);
    } else {
      json.value(name);
    }
  }
  json.endObject();
  json.endObject();
}

template <typename Pass, typename Row>
void writeRows(JsonWriter& json, const Pass& pass, std::size_t count, const Row& row);

void writeJoints(JsonWriter& json, const SlabDescription& slab) {
  json.key("joints").beginArray();
  const auto columns = static_cast<std::size_t>(slab.verticalLineCount);
  const std::size_t joints = static_cast<std::size_t>(slab.horizontalLineCount) * columns;
  writeRows(
      json, [] {}, joints,
      [&](JsonWriter& into, std::size_t at) {
        const int r = static_cast<int>(at / columns) + 1;
        const int c = static_cast<int>(at % columns) + 1;
        into.beginObject(true);
        into.key("joint").value(static_cast<int>(at) + 1);
        into.key("row").value(r).key("column").value(c);
        if (slab.hasPositions()) {
          into.key("x").value(slab.xPositions[static_cast<std::size_t>(c - 1)]);
          into.key("y").value(slab.yPositions[static_cast<std::size_t>(r - 1)]);
        } else {
          into.key("x").value(slab.x(c)).key("y").value(slab.y(r));
        }
        if (at < slab.takesPart.size() && !slab.takesPart[at]) into.key("takesPart").boolean(false);
        into.endObject();
      });
  json.endArray();
}

// A load case's loads where they stand: the uniform load, each point load,
// each line load from its start to its end, each patch (a model file's), and
// the self weight per area of the slab's section when the case has one.
// The classic file's loads are single precision, and written as such.
void writeLoads(JsonWriter& json, const CaseLoads& loads, bool singlePrecision) {
  const auto load = [&](double value) -> JsonWriter& {
    return singlePrecision ? json.value(static_cast<float>(value)) : json.value(value);
  };
  json.key("loads").beginObject();
  json.key("uniform");
  load(loads.uniform);
  json.key("points").beginArray();
  for (const CaseLoads::Point& p : loads.points) {
    json.beginObject(true).key("x").value(p.x).key("y").value(p.y).key("load");
    load(p.load).endObject();
  }
  json.endArray();
  json.key("lines").beginArray();
  for (const CaseLoads::Line& l : loads.lines) {
    json.beginObject(true).key("x1").value(l.x1).key("y1").value(l.y1);
    json.key("x2").value(l.x2).key("y2").value(l.y2).key("load");
    load(l.load).endObject();
  }
  json.endArray();
  if (!loads.patches.empty()) {
    json.key("patches").beginArray();
    for (const CaseLoads::Patch& q : loads.patches) {
      json.beginObject(true).key("x1").value(q.x1).key("y1").value(q.y1);
      json.key("x2").value(q.x2).key("y2").value(q.y2).key("load");
      load(q.load).endObject();
    }
    json.endArray();
  }
  if (loads.selfWeight) {
    json.key("selfWeight");
    load(*loads.selfWeight);
  }
  json.endObject();
}

// Hands what is written so far to the sink once it is large enough.
// A point support's centre as "at", a line's ends as "from" and "to".
void writePosition(JsonWriter& json, const SupportResult& s) {
  if (s.along()) {
    json.key("from").beginArray(true).value(s.x1).value(s.y1).endArray();
    json.key("to").beginArray(true).value(s.x2).value(s.y2).endArray();
  } else {
    json.key("at").beginArray(true).value(s.x1).value(s.y1).endArray();
  }
}

void writeSupports(JsonWriter& json, const CaseResults& results) {
  if (results.soilReaction) json.key("soilReaction").value(*results.soilReaction);
  if (!results.foundations.empty()) {
    json.key("foundations").beginArray();
    for (const CaseResults::FoundationResult& f : results.foundations) {
      json.beginObject(true);
      json.key("from").beginArray(true).value(f.x1).value(f.y1).endArray();
      json.key("to").beginArray(true).value(f.x2).value(f.y2).endArray();
      json.key("RZ").value(f.rz);
      json.endObject();
    }
    json.endArray();
  }
  if (results.supports.empty()) return;
  json.key("supports").beginArray();
  for (const SupportResult& s : results.supports) {
    json.beginObject(true);
    json.key("kind").value(s.kind).key("name").value(s.name);
    writePosition(json, s);
    json.key("RZ").value(s.rz).key("RMX").value(s.rmx).key("RMY").value(s.rmy);
    if (s.along()) json.key("largestPerLength").value(s.largestPerLength());
    json.endObject();
  }
  json.endArray();
}

void writeSupportEnvelope(JsonWriter& json, const std::vector<SupportResult>& supports,
                          const Envelope& envelope) {
  if (supports.empty()) return;
  json.key("supportEnvelope").beginArray();
  for (std::size_t k = 0; k < envelope.supports.size() && k < supports.size(); ++k) {
    const SupportResult& s = supports[k];
    const SupportEnvelope& e = envelope.supports[k];
    std::vector<std::pair<std::string_view, const Governed*>> extremes = {
        {"maxRZ", &e.maxRZ},   {"minRZ", &e.minRZ},   {"maxRMX", &e.maxRMX},
        {"minRMX", &e.minRMX}, {"maxRMY", &e.maxRMY}, {"minRMY", &e.minRMY}};
    if (s.along()) extremes.emplace_back("largestPerLength", &e.largestPerLength);
    json.beginObject(true);
    json.key("kind").value(s.kind).key("name").value(s.name);
    writePosition(json, s);
    for (const auto& [key, g] : extremes) json.key(key).value(g->value);
    json.key("governing").beginObject(true);
    for (const auto& [key, g] : extremes) json.key(key).value(envelope.nameOf(*g));
    json.endObject();
    json.endObject();
  }
  json.endArray();
}

// What is written so far goes to the sink once it is large enough.
constexpr std::size_t kChunk = 1 << 16;

// Long lists of rows are formed on several threads, a block of rows each,
// and written in their order: the text is the same as one row after the
// other. Formatting the shortest digits of every number is most of the
// work of a large model's document (190 MB at 300 x 300 grid lines, 0.9 s
// on one thread); only the blocks of one round are held at a time.
constexpr std::size_t kParallelRows = 8192;
constexpr std::size_t kBlockRows = 2048;
constexpr int kMostRowThreads = 4;

// `row(json, k)` writes row k of `count` (or nothing, for a joint that
// takes no part); `pass()` after each row or block.
template <typename Pass, typename Row>
void writeRows(JsonWriter& json, const Pass& pass, std::size_t count, const Row& row) {
  const std::size_t threads =
      count < kParallelRows
          ? 1
          : static_cast<std::size_t>(std::clamp(usableProcessors(), 1, kMostRowThreads));
  if (threads == 1) {
    for (std::size_t k = 0; k < count; ++k) {
      row(json, k);
      pass();
    }
    return;
  }
  // The rows of one round are formed while those of the round before are
  // written out, so the writing waits for no formatting and the other way.
  std::vector<std::string> formed(threads), written(threads);
  std::vector<std::exception_ptr> failures(threads + 1);
  bool pending = false;
  for (std::size_t from = 0; from < count || pending; from += threads * kBlockRows) {
    // Each block's writer is made here, before any thread runs: the writing
    // below changes `json`.
    std::vector<JsonWriter> parts;
    for (std::size_t t = 0; t < threads && from < count; ++t) {
      formed[t].clear();
      parts.push_back(json.inside(formed[t]));
    }
    const auto form = [&](std::size_t t) {
      try {
        const std::size_t begin = std::min(count, from + t * kBlockRows);
        const std::size_t end = std::min(count, begin + kBlockRows);
        for (std::size_t k = begin; k < end; ++k) row(parts[t], k);
      } catch (...) {
        failures[t] = std::current_exception();
      }
    };
    std::vector<std::thread> workers;
    try {
      for (std::size_t t = 0; t < parts.size(); ++t) workers.emplace_back(form, t);
    } catch (...) {  // no thread to be had: the rest of the round here
      for (std::size_t t = workers.size(); t < parts.size(); ++t) form(t);
    }
    if (pending) {
      try {
        for (const std::string& text : written) {
          json.appendElements(text);
          pass();
        }
      } catch (...) {
        failures[threads] = std::current_exception();
      }
    }
    for (std::thread& worker : workers) worker.join();
    for (const std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
    pending = from < count;
    std::swap(formed, written);
  }
}

template <typename Pass>
void writeJointRows(JsonWriter& json, const Pass& pass, const SlabDescription& slab,
                    const CaseResults& results) {
  json.key("joints").beginArray();
  writeRows(json, pass, results.joints.size(), [&](JsonWriter& into, std::size_t k) {
    const JointResult& joint = results.joints[k];
    if (joint.takesPart) writeRow(into, caseJointRow(slab, joint));
  });
  json.endArray();
}

}  // namespace

std::string resultsJson(const RunResults& run) {
  StringSink sink;
  writeResultsJson(run, sink);
  return std::move(sink.text);
}

// A design to a code: the ULS and SLS envelopes with the bars and the
// long-term deflection per joint, then what the design used and found.
template <typename Pass>
void writeDesign(JsonWriter& json, const Pass& pass, const SlabDescription& slab,
                 const DesignResults& design) {
  json.key("envelopes").beginObject();
  json.key("ULS").beginArray();
  for (std::size_t k = 0; k < design.uls.joints.size(); ++k) {
    if (!design.uls.joints[k].takesPart) continue;
    writeRow(json, envelopeJointRow(slab, design.uls, design.uls.joints[k],
                                    ulsDesignCells(design.reinforcement[k])));
    pass();
  }
  json.endArray();
  json.key("SLS").beginArray();
  for (std::size_t k = 0; k < design.sls.joints.size(); ++k) {
    if (!design.sls.joints[k].takesPart) continue;
    writeRow(json,
             envelopeJointRow(slab, design.sls, design.sls.joints[k], slsDesignCells(design, k)));
    pass();
  }
  json.endArray();
  json.endObject();

  json.key("design").beginObject();
  json.key("code").value(design.code);
  json.key("areaUnit").value(design.areaUnit);
  json.key("parameters").beginArray();
  for (const auto& [name, value] : design.parameters) {
    json.beginObject(true).key("name").value(name).key("value").value(value).endObject();
  }
  json.endArray();
  json.key("notDesigned").beginArray(true);
  for (std::size_t k = 0; k < design.reinforcement.size(); ++k) {
    if (design.reinforcement[k].notDesigned) json.value(design.uls.joints[k].joint);
  }
  json.endArray();
  json.key("governing").beginArray();
  for (const GoverningReinforcement& g : design.governing) {
    json.beginObject(true).key("region").value(g.region);
    json.key("AsBottomX").value(g.bottomX).key("AsBottomY").value(g.bottomY);
    json.key("AsTopX").value(g.topX).key("AsTopY").value(g.topY);
    json.key("notDesignedJoints").value(g.notDesignedJoints).endObject();
  }
  json.endArray();
  if (!design.longTermMethod.empty()) {
    json.key("longTermMethod").value(design.longTermMethod);
    json.key("iterations").value(design.iterations);
  }
  json.key("punching").beginArray();
  for (const PunchingCheck& p : design.punching) {
    json.beginObject(true).key("name").value(p.name);
    json.key("at").beginArray(true).value(p.x).value(p.y).endArray();
    json.key("position").value(p.position);
    if (p.checked) {
      json.key("combination").value(p.combination).key("shear").value(p.shear);
      if (design.code == "EC2") {
        json.key("vEd").value(p.vEd).key("vRdc").value(p.vRdc).key("vRdmax").value(p.vRdMax);
        json.key("beta").value(p.beta);
      } else {
        json.key("vu").value(p.vu).key("phiVc").value(p.phiVc);
      }
      json.key("utilisation").value(p.utilisation).key("pass").boolean(p.pass);
      json.key("outcome").value(p.outcome);
      if (p.outcome == "needs shear reinforcement") {
        json.key("shearReinforcement").value(p.shearReinforcement);
      }
    }
    if (!p.note.empty()) json.key("note").value(p.note);
    json.endObject();
  }
  json.endArray();
  if (!design.stressUnit.empty()) json.key("stressUnit").value(design.stressUnit);
  json.key("deflectionChecks").beginArray();
  for (const DeflectionCheck& c : design.deflectionChecks) {
    // The limits keyed by their ratio: limit250 and limit500 for EC2,
    // limit240 and limit480 for ACI 318.
    const std::string general = std::to_string(c.generalRatio);
    const std::string strict = std::to_string(c.strictRatio);
    json.beginObject(true).key("panel").value(c.panel);
    json.key("x1").value(c.x1).key("x2").value(c.x2).key("y1").value(c.y1).key("y2").value(c.y2);
    json.key("span").value(c.span);
    json.key("longTermDeflZ").value(c.longTerm).key("at").value(c.joint);
    json.key("limit" + general).value(c.generalLimit).key("pass" + general).boolean(c.generalPass);
    json.key("limit" + strict).value(c.strictLimit).key("pass" + strict).boolean(c.strictPass);
    // ACI 318's immediate live-load rows, where the model has such loads.
    const auto liveRow = [&json](const char* key, const auto& live, int ratio, double limit,
                                 bool pass) {
      if (limit <= 0) return;
      const std::string span = std::to_string(ratio);
      json.key(key);
      if (live) {
        json.value(*live);
      } else {
        json.null();
      }
      json.key("limit" + span).value(limit).key("pass" + span).boolean(pass);
    };
    liveRow("liveDeflZ", c.floorLive, c.floorRatio, c.floorLimit, c.floorPass);
    liveRow("roofLiveDeflZ", c.roofLive, c.roofRatio, c.roofLimit, c.roofPass);
    json.endObject();
  }
  json.endArray();
  json.endObject();
}

void writeResultsJson(const RunResults& run, ByteSink& sink) {
  ResultsJsonStream stream(run.slab, sink, run.generator, run.project,
                           run.design ? &*run.design : nullptr);
  for (const CaseResults& c : run.cases) stream.addCase(c);
  stream.finish(run.combinations, run.combined, run.envelope);
}

ResultsJsonStream::ResultsJsonStream(SlabDescription slab, ByteSink& sink,
                                     const std::string& generator, const ProjectFields& project,
                                     const DesignResults* design)
    : slab_(std::move(slab)), sink_(sink), json_(out_), design_(design) {
  json_.beginObject();
  json_.key("format").value("slab-results");
  json_.key("version").value(1);
  if (!generator.empty()) json_.key("generator").value(generator);
  if (!project.empty()) {
    json_.key("project").beginObject();
    const std::pair<const char*, const std::string*> fields[] = {{"engineer", &project.engineer},
                                                                 {"checker", &project.checker},
                                                                 {"date", &project.date},
                                                                 {"revision", &project.revision}};
    for (const auto& [key, text] : fields) {
      if (!text->empty()) json_.key(key).value(inputTextToUtf8(*text));
    }
    json_.endObject();
  }

  // A model file names its supports (its edges at least); the classic
  // file has only the joint reactions.
  writeUnits(json_, slab_, slab_.model.has_value(), design_);

  writeInput(json_, slab_);
  writeJoints(json_, slab_);

  json_.key("cases").beginArray();
  pass();
}

void ResultsJsonStream::pass() {
  if (out_.size() < kChunk) return;
  sink_.write(out_);
  out_.clear();
}

void ResultsJsonStream::addCase(const CaseResults& c) {
  caseNames_.push_back(c.name);
  json_.beginObject();
  json_.key("number").value(c.number);
  json_.key("name").value(c.name);
  json_.key("title").value(inputTextToUtf8(c.title));
  json_.key("appliedLoad").value(c.appliedLoad);
  json_.key("sumOfReactions").value(c.sumOfReactions);
  // A classic file's loads are single precision; a model's are converted doubles.
  if (c.loads.known) writeLoads(json_, c.loads, slab_.units == ResultSystem::kUS && !slab_.model);
  writeSupports(json_, c);
  if (caseNames_.size() == 1) firstSupports_ = c.supports;
  writeJointRows(
      json_, [this] { pass(); }, slab_, c);
  json_.endObject();
}

void ResultsJsonStream::finish(const std::vector<Combination>& combinations,
                               const std::vector<CaseResults>& combined, const Envelope& envelope) {
  json_.endArray();

  json_.key("combinations").beginArray();
  for (std::size_t k = 0; k < combined.size(); ++k) {
    const Combination& combination = combinations[k];
    const CaseResults& c = combined[k];
    json_.beginObject();
    json_.key("name").value(combination.name);
    json_.key("expression").value(combination.expression);
    json_.key("factors").beginArray(true);
    for (const CombinationTerm& term : combination.terms) {
      json_.beginObject().key("case").value(term.loadCase);
      // A model file names its cases; the name stands beside the number.
      if (slab_.model && term.loadCase >= 1 &&
          term.loadCase <= static_cast<int>(caseNames_.size())) {
        json_.key("caseName").value(caseNames_[static_cast<std::size_t>(term.loadCase - 1)]);
      }
      json_.key("factor").value(term.factor);
      json_.endObject();
    }
    json_.endArray();
    if (!combination.kind.empty()) {
      json_.key("kind").value(combination.kind);
      json_.key("generated").boolean(combination.generated);
      if (!combination.equation.empty()) json_.key("equation").value(combination.equation);
    }
    json_.key("appliedLoad").value(c.appliedLoad);
    json_.key("sumOfReactions").value(c.sumOfReactions);
    writeSupports(json_, c);
    writeJointRows(
        json_, [this] { pass(); }, slab_, c);
    json_.endObject();
  }
  json_.endArray();

  json_.key("envelope").beginArray();
  writeRows(
      json_, [this] { pass(); }, envelope.joints.size(),
      [&](JsonWriter& into, std::size_t k) {
        const JointEnvelope& joint = envelope.joints[k];
        if (joint.takesPart) writeRow(into, envelopeJointRow(slab_, envelope, joint));
      });
  json_.endArray();
  writeSupportEnvelope(json_, firstSupports_, envelope);

  if (design_) {
    writeDesign(
        json_, [this] { pass(); }, slab_, *design_);
  }

  json_.endObject();
  json_.finish();
  sink_.write(out_);
  out_.clear();
}

}  // namespace slab
