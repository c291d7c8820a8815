// Small crossings: a straight opening at one speed (1, 2, 3, 4 or 6), its lead-in lasting through the whole
// opening, then a course that crosses the field and, for the long ones, wanders in it before leaving.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/designs/small/crossings.hpp"
#include "authoring/design_data.hpp"
#include "authoring/image_map.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {

namespace crossings {
namespace {


// Beside the opening's fields.
constexpr FieldSpec kAbout[] = {optional(track_length("about"), 0)};
constexpr FieldSpec kOwnFields[] = {
    flag("image.up_as_zero"),
    flag("image.whole"),
    optional(number("speed", 0.5, 13, "units per record"), 0),
    optional(whole("straight", 0, 10000, "records"), 0),
    optional(number("turn", -360, 360, "degrees"), 0),
    optional(whole("turn_records", 1, 10000, "records"), 0),
    optional(number("then_speed", 0.5, 13, "units per record"), 0),
    optional(track_length("total"), 0),
    flag("half_step_first"),
    flag("avoid_up"),
    optional(number("end_beyond_min", 0, 1000, "units"), 0),
    optional(number("end_beyond_max", 0, 1000, "units"), 0),
    flag("half_steps_after_straight"),
    optional(whole("keep_rotations_through", 1, 10000, "records"), Crossing{}.keep_rotations_through),
    whole("pin.record", 1, 10000),
    field_x("pin.x"),
    field_y("pin.y"),
};
constexpr auto kFields = joined(kOpeningFields, kAbout, kImageFields, kOwnFields);

const DataRows& rows() { return read_rows(kFile, SizeClass::small, {}, "crossings", kFields); }

Crossing crossing_of(const DataRow& r) {
  Crossing c{opening_of(r)};
  c.id = r.id;
  c.about = r.whole("about");
  c.image = {.of = r.whole("image.of"),
             .t = image_map(r.values, "image."),
             .then = Transform::shift(r.whole("image.dx"), r.whole("image.dy")),
             .up = r.flag("image.up_as_zero") ? UpAs::deg0 : UpAs::deg360,
             .whole = r.flag("image.whole")};
  c.speed = r.number("speed");
  c.straight = r.whole("straight");
  c.turn = r.number("turn");
  c.turn_records = r.whole("turn_records");
  c.then_speed = r.number("then_speed");
  c.total = r.whole("total");
  c.half_step_first = r.flag("half_step_first");
  c.avoid_up = r.flag("avoid_up");
  c.end_beyond_min = r.number("end_beyond_min");
  c.end_beyond_max = r.number("end_beyond_max");
  c.half_steps_after_straight = r.flag("half_steps_after_straight");
  c.keep_rotations_through = r.whole("keep_rotations_through");
  c.pin = {.record = r.whole("pin.record"), .x = r.whole("pin.x"), .y = r.whole("pin.y")};
  return c;
}

}  // namespace

Result<Crossing> crossing(std::int32_t id) {
  Result<DataRow> r = rows().row(id);
  if (!r) return r.error();
  const Crossing c = crossing_of(*r);
  // A row lays a course of its own, or is all another crossing's.
  if (!c.image.whole && (c.speed <= 0.0 || c.total <= 0)) {
    return rows().fault(*r, SizeClass::small, std::string(c.speed <= 0.0 ? "speed" : "total") +
                                                  ": missing (a row without a course has image.whole = true)");
  }
  return c;
}

}  // namespace crossings

namespace {

using crossings::Crossing;

// The opening: the row's own lead-in, or the image of another crossing's.
bool open(Design& d, const Crossing& c) {
  if (c.image.of == 0) {
    d.start(c.x, c.y, c.rotation).lead_in(c.dx, c.dy, c.lead_steps);
    return true;
  }
  const auto base = built_records(d, SizeClass::small, c.image.of);
  if (d.failed()) return false;
  const Transform& then = c.image.then;
  const bool moved = then.kind != Transform::Kind::shift || then.a != 0 || then.b != 0;
  std::vector<TrackPoint> records = first(base, c.image.whole ? base.size() : std::size_t(c.lead_steps) + 1);
  records = transformed(records, c.image.t, c.image.up);
  if (moved) records = transformed(records, then, c.image.up);
  if (c.image.whole) {
    for (std::size_t i = 0; i <= std::size_t(c.lead_steps) && i < records.size(); ++i) records[i].rotation = c.rotation;
  }
  d.start_with(records).pin(1, c.x, c.y, c.rotation);
  if (c.image.up == UpAs::deg0) d.up_as(UpAs::deg0);
  return true;
}

// The course after the lead-in: straight, a turn, then a wander to the row's total. A half step at speed 1 or 1.5
// would round to no move at all, so slow courses go without.
Design lay_out_row(Design d, const Crossing& c) {
  if (!open(d, c) || c.image.whole) return d;
  d.speed(c.speed);
  const bool half_steps = c.speed >= 2.0;
  // A first mark under half a step puts the half step on the very next step.
  if (half_steps && !c.half_steps_after_straight) d.half_steps_every(85, c.half_step_first ? 0.25 : 0.0);
  if (c.straight > 0) d.straight(c.straight);
  if (half_steps && c.half_steps_after_straight) d.half_steps_every(85);
  if (c.turn_records > 0) d.turn_by(c.turn, c.turn_records);
  if (c.then_speed > 0.0) d.speed(c.then_speed);
  if (c.pin.record > 0) d.pin(c.pin.record, c.pin.x, c.pin.y);
  Fill fill{.speed = c.then_speed > 0.0 ? c.then_speed : c.speed, .seed = static_cast<std::uint32_t>(c.id), .avoid_up = c.avoid_up};
  if (c.end_beyond_max > 0.0) {
    fill.end_beyond_min = c.end_beyond_min;
    fill.end_beyond_max = c.end_beyond_max;
  }
  d.fill(c.total, fill);
  // Rounded positions wander about the exact path by up to half a unit, which at 1 or 2 units per record may round
  // a short step to no move at all and turn the direction seen over eight records several degrees off the exact
  // heading: a standing record takes the middle of its neighbours, and a rotation that parts from that direction
  // by more than 2 degrees takes it, but where the opening fixes the rotations.
  const Finish::Agree agree{.window_on_course = false, .short_by_deg = 0, .kept = {{1, c.keep_rotations_through}}};
  return d.finish({.standing = Finish::Standing::mended, .agree = agree});
}

// The crossing of the design's track, laid out from its row; a row that cannot be read fails with the place of its
// fault.
Design lay_out(Design d) {
  const Result<Crossing> c = crossings::crossing(d.id());
  if (!c) {
    d.fail(c.error());
    return d;
  }
  return lay_out_row(std::move(d), *c);
}

// Every track the manifest files under the crossings' file is laid out so.
const bool kRegistered = (register_designs_of_file(crossings::kFile, &lay_out), true);

}  // namespace
}  // namespace reef::authoring
