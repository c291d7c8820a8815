#include "authoring/pieces.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/fitted_pieces.hpp"
#include "authoring/image_map.hpp"
#include "authoring/registry.hpp"
#include "authoring/rounding.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring::pieces {
namespace {

constexpr FieldSpec kStart[] = {field_x("x"), field_y("y"),
                                facing("rotation")};
constexpr FieldSpec kLeadIn[] = {step("dx"), step("dy"),
                                 whole("steps", 1, 10000, "steps")};
constexpr FieldSpec kSpeed[] = {number("to", 0.5, 13, "units per record"), flag("abrupt")};
constexpr FieldSpec kHalfSteps[] = {number("every", 1, 1000, "units"),
                                    optional(number("first", 0, 1000, "units"), 0)};
constexpr FieldSpec kHalfStepFirst[] = {number("speed", 0.5, 13, "units per record")};
constexpr FieldSpec kStraight[] = {whole("records", 1, 10000, "records")};
constexpr FieldSpec kBend[] = {number("by", -360, 360, "degrees"), whole("records", 1, 10000, "records")};
constexpr FieldSpec kFill[] = {track_length("total"), number("speed", 0.5, 13, "units per record"),
                               // left out: the seed and the greatest turn of Fill{}
                               optional(whole("seed", 1, 4294967295.0), 1),
                               optional(number("max_turn", 0.1, 30, "degrees per record"), 1.2)};
constexpr FieldSpec kPin[] = {whole("record", 1, 10000), field_x("x"),
                              field_y("y"), optional(facing("rotation"), -1)};
constexpr FieldSpec kFaces[] = {whole("record", 1, 10000), facing("rotation")};
constexpr FieldSpec kLineTo[] = {whole("record", 2, 10000), field_x("x"), field_y("y"), flag("keep_facing")};
constexpr FieldSpec kLineBy[] = {whole("record", 2, 10000), whole("dx", -2000, 2000, "units"),
                                 whole("dy", -2000, 2000, "units"), flag("keep_facing")};
constexpr FieldSpec kArcTo[] = {whole("record", 2, 10000), field_x("x"), field_y("y")};
constexpr std::string_view kExtras[] = {"repeat", "split"};
constexpr FieldSpec kLeadOut[] = {step("dx"), step("dy"), whole("steps", 1, 10000, "steps"),
                                  optional(word("extra", kExtras), 0),
                                  // left out: the last course record's
                                  optional(facing("rotation"), -1)};
constexpr FieldSpec kTurnTo[] = {number("heading", -360, 720, "degrees"), whole("records", 1, 10000, "records")};
constexpr FieldSpec kFace[] = {number("heading", -360, 720, "degrees")};
constexpr std::string_view kSizes[] = {"big", "small"};
constexpr FieldSpec kImage[] = {whole("of", 1, 999999999),
                                // left out: the track's own folder
                                optional(word("size", kSizes), -1),
                                whole("records", 1, 10000, "records"),
                                word("map", kImageMaps),
                                whole("a", -2000, 2000, "units"),
                                optional(whole("b", -2000, 2000, "units"), 0),
                                optional(whole("dx", -2000, 2000, "units"), 0),
                                optional(whole("dy", -2000, 2000, "units"), 0),
                                optional(whole("turn", -360, 360, "degrees"), 0),
                                // the move grows evenly by (dx, dy) from record `first` to record `last`
                                whole("drift.first", 1, 10000),
                                whole("drift.last", 2, 10000),
                                whole("drift.dx", -2000, 2000, "units"),
                                whole("drift.dy", -2000, 2000, "units"),
                                // records `first` (1) to `last` (the image's last) face `rotation`
                                optional(whole("facing.first", 1, 10000), 1),
                                optional(whole("facing.last", 1, 10000), 0),
                                facing("facing.rotation")};
constexpr FieldSpec kLength[] = {track_length("records")};
constexpr std::string_view kSenses[] = {"clockwise", "counter_clockwise"};
// A goal: on (x, y) at `record` facing `heading`, or facing (the point) `toward`, at `speed`.
constexpr FieldSpec kReach[] = {whole("record", 2, 10000),
                                field_x("x"),
                                field_y("y"),
                                optional(number("heading", -360, 720, "degrees"), -1000),
                                optional(point("toward", -2000, 3000, "units"), 0),
                                number("speed", 0.5, 13, "units per record"),
                                // left out: the way the reach turns
                                optional(word("next_turn", kSenses), -1)};
constexpr FieldSpec kCorner[] = {whole("record", 2, 10000),
                                 field_x("x"),
                                 field_y("y"),
                                 number("heading", -360, 720, "degrees"),
                                 number("speed", 0.5, 13, "units per record"),
                                 whole("turn_records", 1, 10000, "records"),
                                 optional(word("next_turn", kSenses), -1)};
constexpr FieldSpec kEaseOnto[] = {whole("record", 2, 10000),
                                   field_x("x"),
                                   field_y("y"),
                                   number("heading", -360, 720, "degrees"),
                                   number("speed", 0.5, 13, "units per record"),
                                   number("by", -360, 360, "degrees"),
                                   whole("turn_records", 2, 10000, "records"),
                                   whole("run", 1, 10000, "records")};
constexpr FieldSpec kLeanTo[] = {number("by", -360, 360, "degrees"), whole("records", 1, 10000, "records"),
                                 field_x("x"), field_y("y")};
constexpr FieldSpec kRoundTo[] = {point("centre", -2000, 3000, "units"),
                                  word("sense", kSenses),
                                  whole("record", 2, 10000),
                                  field_x("x"),
                                  field_y("y"),
                                  number("slowest", 0.01, 25, "degrees per record"),
                                  number("fastest", 0.01, 25, "degrees per record")};
constexpr FieldSpec kFacesRound[] = {whole("first", 1, 10000),
                                     whole("last", 1, 10000),
                                     point("centre", -2000, 3000, "units"),
                                     word("sense", kSenses),
                                     facing("from"),
                                     whole("turn", 0, 360, "degrees")};

enum Kind : std::size_t {
  start, image, lead_in, speed, half_steps, half_step_first, no_half_steps, straight, bend, turn_to, face, line_to,
  line_by, arc_to, reach, corner, ease_onto, lean_to, round_to, fill, lead_out, pin, faces, faces_round, length
};

// In the order of `Kind`.
constexpr PieceSpec kKinds[] = {
    {"start", kStart},          {"image", kImage},         {"lead_in", kLeadIn},
    {"speed", kSpeed},          {"half_steps", kHalfSteps}, {"half_step_first", kHalfStepFirst},
    {"no_half_steps", {}},      {"straight", kStraight},   {"bend", kBend},
    {"turn_to", kTurnTo},       {"face", kFace},           {"line_to", kLineTo},
    {"line_by", kLineBy},       {"arc_to", kArcTo},        {"reach", kReach},
    {"corner", kCorner},        {"ease_onto", kEaseOnto},  {"lean_to", kLeanTo},
    {"round_to", kRoundTo},     {"fill", kFill},           {"lead_out", kLeadOut},
    {"pin", kPin},              {"faces", kFaces},         {"faces_round", kFacesRound},
    {"length", kLength},
};

// Another track's first records under a map, moved (and the move drifting along them), facing as they do or as
// the piece says. Where the design already holds records, the image's own of those numbers are left out: it goes
// on with the other track from there.
void lay_image(Design& d, const DataValues& v) {
  const SizeClass size = v.whole("size") < 0 ? d.size() : v.whole("size") == 0 ? SizeClass::big : SizeClass::small;
  const auto base = built_records(d, size, v.whole("of"));
  if (d.failed()) return;
  std::vector<TrackPoint> records = transformed(first(base, static_cast<std::size_t>(v.whole("records"))), image_map(v));
  const auto laid = static_cast<std::size_t>(d.record_count());
  records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(std::min(laid, records.size())));
  const bool drifts = v.has("drift");
  const double first = v.number("drift.first"), last = v.number("drift.last");
  const bool faces = v.has("facing");
  const std::int32_t facing_last = v.whole("facing.last") == 0 ? std::numeric_limits<std::int32_t>::max() : v.whole("facing.last");
  for (std::size_t k = 0; k < records.size(); ++k) {
    TrackPoint& r = records[k];
    const auto record = static_cast<std::int32_t>(laid + k + 1);
    const double along = drifts ? std::clamp((record - first) / (last - first), 0.0, 1.0) : 0.0;
    r.x += static_cast<std::int32_t>(std::lround(v.whole("dx") + v.whole("drift.dx") * along));
    r.y += static_cast<std::int32_t>(std::lround(v.whole("dy") + v.whole("drift.dy") * along));
    // Facing a degree or so apart: a parallel opening.
    r.rotation += v.whole("turn");
    if (faces && record >= v.whole("facing.first") && record <= facing_last) r.rotation = v.whole("facing.rotation");
  }
  if (laid == 0) {
    d.start_with(records);
  } else {
    d.go_on_with(records);
  }
}

Sense sense_of(const DataValues& v) { return v.whole("sense") == 0 ? Sense::clockwise : Sense::counter_clockwise; }

// The goal of a reach, a corner or an ease: the side the next piece turns to, from `next_turn` (-1: left out).
fitted::Aim aim_of(const DataValues& v, double heading) {
  const std::int32_t next = v.whole("next_turn");
  return {.record = v.whole("record"),
          .x = v.whole("x"),
          .y = v.whole("y"),
          .heading_deg = heading,
          .speed = v.number("speed"),
          .side = next < 0 ? 0 : next == 0 ? 1 : -1};
}

// A reach faces a heading, or the point it heads for next.
std::optional<double> reach_heading(const DataValues& v) {
  const auto toward = v.points.find("toward");
  const bool has_heading = v.where.count("heading") > 0, has_toward = toward != v.points.end();
  if (has_heading == has_toward) return std::nullopt;
  if (has_heading) return v.number("heading");
  return heading_of(toward->second[0].x - v.whole("x"), toward->second[0].y - v.whole("y"));
}

// Lays one piece; a fitted piece that misses its goal gives the field it misses at.
fitted::Fitted lay(Design& d, const DataPiece& p) {
  const DataValues& v = p.values;
  switch (static_cast<Kind>(p.kind)) {
    case start: d.start(v.whole("x"), v.whole("y"), v.whole("rotation")); break;
    case image: lay_image(d, v); break;
    case lead_in: d.lead_in(v.whole("dx"), v.whole("dy"), v.whole("steps")); break;
    case speed: d.speed(v.number("to"), v.flag("abrupt") ? Change::abrupt : Change::half_step); break;
    case half_steps: d.half_steps_every(v.number("every"), v.number("first")); break;
    case half_step_first: {
      // Where a course goes on along the lead-in's own line, its first step is a half step: otherwise the first
      // rounded step would repeat the lead-in step and the lead-in would run one step longer than it does.
      const std::int32_t first = d.record_count() + 1;
      d.speed(v.number("speed")).half_steps_at({first}).straight(1).half_steps_every(85);
      break;
    }
    case no_half_steps: d.no_half_steps(); break;
    case straight: d.straight(v.whole("records")); break;
    case bend: d.turn_by(v.number("by"), v.whole("records")); break;
    case turn_to: d.turn_to(v.number("heading"), v.whole("records")); break;
    case face: d.face(v.number("heading")); break;
    case line_to: d.line_to(v.whole("record"), v.whole("x"), v.whole("y"), v.flag("keep_facing")); break;
    case line_by:
      if (d.failed()) break;
      if (d.record_count() == 0) return fitted::Miss{"record", "expected a record to go on from, saw none"};
      d.line_to(v.whole("record"), d.records().back().x + v.whole("dx"), d.records().back().y + v.whole("dy"),
                v.flag("keep_facing"));
      break;
    case arc_to: d.arc_to(v.whole("record"), v.whole("x"), v.whole("y")); break;
    case reach: {
      const std::optional<double> heading = reach_heading(v);
      if (!heading) return fitted::Miss{"heading", "expected a heading or a point toward, one of them"};
      return fitted::reach(d, aim_of(v, *heading));
    }
    case corner: return fitted::corner(d, aim_of(v, v.number("heading")), v.whole("turn_records"));
    case ease_onto:
      return fitted::ease_onto(d, aim_of(v, v.number("heading")), v.number("by"), v.whole("turn_records"),
                               v.whole("run"));
    case lean_to: return fitted::lean_to(d, v.number("by"), v.whole("records"), v.whole("x"), v.whole("y"));
    case round_to: {
      const DataPoint c = v.points.at("centre").front();
      return fitted::round_to(d, c.x, c.y, sense_of(v), v.whole("record"), v.whole("x"), v.whole("y"),
                              v.number("slowest"), v.number("fastest"));
    }
    case lead_out: {
      const Extra extra = v.whole("extra") == 0 ? Extra::repeat() : Extra::split();
      if (v.whole("rotation") < 0) {
        d.lead_out(v.whole("dx"), v.whole("dy"), v.whole("steps"), extra);
      } else {
        d.lead_out(v.whole("dx"), v.whole("dy"), v.whole("steps"), extra, v.whole("rotation"));
      }
      break;
    }
    case fill:
      d.fill(v.whole("total"), {.speed = v.number("speed"),
                                .max_turn_deg = v.number("max_turn"),
                                .seed = static_cast<std::uint32_t>(v.number("seed"))});
      break;
    case pin:
      if (v.whole("rotation") < 0) {
        d.pin(v.whole("record"), v.whole("x"), v.whole("y"));
      } else {
        d.pin(v.whole("record"), v.whole("x"), v.whole("y"), v.whole("rotation"));
      }
      break;
    case faces: d.pin_rotation(v.whole("record"), v.whole("rotation")); break;
    case faces_round: {
      // A U-turn's facing, held to the circle's tangent when the track is finished.
      const DataPoint c = v.points.at("centre").front();
      d.finish({.round = Finish::Round{{v.whole("first"), v.whole("last")}, c.x, c.y, sense_of(v), v.whole("from"),
                                       v.whole("turn")}});
      break;
    }
    case length: d.pin_length(v.whole("records")); break;
  }
  return std::nullopt;
}

}  // namespace

std::span<const PieceSpec> kinds() { return kKinds; }

FieldSpec field() { return piece_list("pieces", kKinds); }

Result<DataRow> row_of(std::string_view file, std::string_view rows_key, SizeClass size, std::int32_t id) {
  static const FieldSpec fields[] = {field()};
  return read_rows(file, size, {}, rows_key, fields).row(id);
}

Design lay_row(Design design, std::string_view file, std::string_view rows_key) {
  const Result<DataRow> r = row_of(file, rows_key, design.size(), design.id());
  if (!r) {
    design.fail(r.error());
    return design;
  }
  lay_pieces(design, r->pieces("pieces"), file);
  return design;
}

void lay_pieces(Design& design, std::span<const DataPiece> list, std::string_view file) {
  for (const DataPiece& p : list) {
    if (const fitted::Fitted miss = lay(design, p)) {
      design.fail(Error{ErrorKind::invalid_value, "", p.values.at(miss->field, p.at),
                        design.name() + ": " + std::string(p.name) + "." + std::string(miss->field) + ": " + miss->what,
                        std::string(file)});
      return;
    }
  }
}

const DataPiece* first_of(std::span<const DataPiece> list, std::string_view name) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const DataPiece& p) { return p.name == name; });
  return it == list.end() ? nullptr : &*it;
}

Result<Opening> opening_of(const DataRow& row, std::string_view file, SizeClass size) {
  const std::span<const DataPiece> list = row.pieces("pieces");
  const DataPiece* start = first_of(list, "start");
  const DataPiece* lead_in = first_of(list, "lead_in");
  if (!start || !lead_in) {
    return Error{ErrorKind::invalid_value, "", row.at, track_name(size, row.id) + ": pieces: expected a start and a lead_in",
                 std::string(file)};
  }
  const DataValues& s = start->values;
  const DataValues& l = lead_in->values;
  Opening o{s.whole("x"), s.whole("y"), s.whole("rotation"), l.whole("dx"), l.whole("dy"), l.whole("steps"), {}};
  for (const DataPiece& p : list) {
    if (p.name == "faces") o.faces.emplace_back(p.values.whole("record"), p.values.whole("rotation"));
    if (p.name == "length") o.length = p.values.whole("records");
  }
  return o;
}

}  // namespace reef::authoring::pieces
