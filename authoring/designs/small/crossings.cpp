// Small crossings: a straight opening at one speed (1, 2, 3, 4 or 6), its lead-in lasting through the whole
// opening, then a course that crosses the field and, for the long ones, wanders in it before leaving.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "authoring/designs/small/crossings.hpp"
#include "authoring/rows.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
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
Design lay_out(Design d, const Crossing& c) {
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

REEF_TRACK_ROWS(small, crossings::kRows, lay_out);

}  // namespace
}  // namespace reef::authoring
