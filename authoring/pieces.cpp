#include "authoring/pieces.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/image_map.hpp"

namespace reef::authoring::pieces {
namespace {

constexpr FieldSpec kStart[] = {field_x("x"), field_y("y"),
                                facing("rotation")};
constexpr FieldSpec kLeadIn[] = {step("dx"), step("dy"),
                                 whole("steps", 1, 10000, "steps")};
constexpr FieldSpec kSpeed[] = {number("to", 0.5, 13, "units per record")};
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
constexpr std::string_view kExtras[] = {"repeat", "split"};
constexpr FieldSpec kLeadOut[] = {step("dx"), step("dy"), whole("steps", 1, 10000, "steps"),
                                  optional(word("extra", kExtras), 0)};
constexpr FieldSpec kTurnTo[] = {number("heading", -360, 720, "degrees"), whole("records", 1, 10000, "records")};
constexpr FieldSpec kFace[] = {number("heading", -360, 720, "degrees")};
constexpr FieldSpec kImage[] = {whole("of", 1, 999999999),
                                whole("records", 1, 10000, "records"),
                                word("map", kImageMaps),
                                whole("a", -2000, 2000, "units"),
                                optional(whole("b", -2000, 2000, "units"), 0),
                                optional(whole("dx", -2000, 2000, "units"), 0),
                                optional(whole("dy", -2000, 2000, "units"), 0),
                                optional(whole("turn", -360, 360, "degrees"), 0)};
constexpr FieldSpec kLength[] = {track_length("records")};

enum Kind : std::size_t {
  start, image, lead_in, speed, half_steps, half_step_first, straight, bend, turn_to, face, line_to, fill, lead_out,
  pin, faces, length
};

// In the order of `Kind`.
constexpr PieceSpec kKinds[] = {
    {"start", kStart},       {"image", kImage},   {"lead_in", kLeadIn},   {"speed", kSpeed},
    {"half_steps", kHalfSteps}, {"half_step_first", kHalfStepFirst}, {"straight", kStraight},
    {"bend", kBend},         {"turn_to", kTurnTo}, {"face", kFace},     {"line_to", kLineTo},   {"fill", kFill},
    {"lead_out", kLeadOut},  {"pin", kPin},       {"faces", kFaces},      {"length", kLength},
};

void lay(Design& d, const DataPiece& p) {
  const DataValues& v = p.values;
  switch (static_cast<Kind>(p.kind)) {
    case start: d.start(v.whole("x"), v.whole("y"), v.whole("rotation")); break;
    case image:
      d.start_with(image_records(d, v.whole("of"), static_cast<std::size_t>(v.whole("records")), image_map(v),
                                 v.whole("dx"), v.whole("dy"), v.whole("turn")));
      break;
    case lead_in: d.lead_in(v.whole("dx"), v.whole("dy"), v.whole("steps")); break;
    case speed: d.speed(v.number("to")); break;
    case half_steps: d.half_steps_every(v.number("every"), v.number("first")); break;
    case half_step_first: {
      // Where a course goes on along the lead-in's own line, its first step is a half step: otherwise the first
      // rounded step would repeat the lead-in step and the lead-in would run one step longer than it does.
      const std::int32_t first = d.record_count() + 1;
      d.speed(v.number("speed")).half_steps_at({first}).straight(1).half_steps_every(85);
      break;
    }
    case straight: d.straight(v.whole("records")); break;
    case bend: d.turn_by(v.number("by"), v.whole("records")); break;
    case turn_to: d.turn_to(v.number("heading"), v.whole("records")); break;
    case face: d.face(v.number("heading")); break;
    case line_to: d.line_to(v.whole("record"), v.whole("x"), v.whole("y"), v.flag("keep_facing")); break;
    case lead_out:
      d.lead_out(v.whole("dx"), v.whole("dy"), v.whole("steps"), v.whole("extra") == 0 ? Extra::repeat() : Extra::split());
      break;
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
    case length: d.pin_length(v.whole("records")); break;
  }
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
  lay_pieces(design, r->pieces("pieces"));
  return design;
}

void lay_pieces(Design& design, std::span<const DataPiece> list) {
  for (const DataPiece& p : list) lay(design, p);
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
