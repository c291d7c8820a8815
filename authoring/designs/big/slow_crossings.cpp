// Slow crossings: big fish that open at 1 to 1.4 units per record and cross slowly on long courses.
#include <cstdint>
#include <functional>
#include <vector>

#include "authoring/designs/big/big_course.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

using big_course::finish;
using big_course::moving_half_steps;
using big_course::varied_cadence;

// A hair over the square root of 2: on the wander's 45-degree runs each step is exactly one unit along each axis,
// and every full step moves the fish at least a unit along its main axis, so only a half step can fall short.
constexpr double kSlow = 1.4143;
// The lead-out steps (2, 2) on a diagonal, so that the fish is soon gone once off the field.
constexpr double kLeaveSpeed = 2.83;
// A half step about every 30 records.
constexpr std::int32_t kHalfStepRecords = 30;

// The course that `course` lays out after an opening of `opening` records, with half steps about every 30 records
// from the first course record to the end, each moved on where it would leave the fish where it stands.
Design slow_course(const Design& opened, std::int32_t total, const std::function<void(Design&)>& course) {
  const auto make = [&](const std::vector<std::int32_t>& half_steps) {
    Design d = opened;
    d.speed(kSlow);
    d.half_steps_at(half_steps);
    course(d);
    return d;
  };
  return moving_half_steps(make, varied_cadence(opened.record_count(), total, kHalfStepRecords));
}

REEF_TRACK_DESIGN(big, 30017) {
  design.start(-13, -149, 29).lead_in(0, 1, 96);
  return finish(slow_course(design, 950, [](Design& d) { d.turn_by(20, 60).fill(950, {.speed = kSlow, .seed = 51, .lead_out_speed = kLeaveSpeed}); }),
                0);
}

REEF_TRACK_DESIGN(big, 30050) {
  design.start(-275, 173, 33).lead_in(1, 1, 94);
  return finish(
      slow_course(design, 1300, [](Design& d) { d.turn_by(30, 80).fill(1300, {.speed = kSlow, .seed = 52, .lead_out_speed = kLeaveSpeed}); }), 0);
}

REEF_TRACK_DESIGN(big, 30051) {
  design.start(-282, 574, 90).lead_in(1, 0, 94);
  return finish(
      slow_course(design, 1450, [](Design& d) { d.turn_by(15, 60).fill(1450, {.speed = kSlow, .seed = 53, .lead_out_speed = kLeaveSpeed}); }), 0);
}

REEF_TRACK_DESIGN(big, 30053) {
  design.start(184, -136, 47).lead_in(1, 1, 96);
  return finish(
      slow_course(design, 700, [](Design& d) { d.turn_by(-15, 60).fill(700, {.speed = kSlow, .seed = 54, .lead_out_speed = kLeaveSpeed}); }), 0);
}

REEF_TRACK_DESIGN(big, 40000) {
  // 135 steps: the lead-in ends 180 units from the field's corner, as near as lead-ins come from outside.
  design.start(-292, -88, 61).lead_in(1, 0, 135);
  return finish(
      slow_course(design, 1450, [](Design& d) { d.turn_by(-10, 60).fill(1450, {.speed = kSlow, .seed = 55, .lead_out_speed = kLeaveSpeed}); }), 0);
}

// The near mirror of 40000 about the vertical centre line, moved by (-9, -5) and facing a degree more, over its
// lead-in; the course is its own.
REEF_TRACK_DESIGN(big, 51001) {
  const auto base = built_track(SizeClass::big, 40000);
  if (!base) {
    design.fail(base.error().message);
    return design;
  }
  std::vector<TrackPoint> image =
      transformed(transformed(first(*base, 136), Transform::mirror_x(568)), Transform::shift(-9, -5));
  for (TrackPoint& p : image) p.rotation += 1;
  design.start_with(image);
  return finish(
      slow_course(design, 1400, [](Design& d) { d.turn_by(12, 60).fill(1400, {.speed = kSlow, .seed = 56, .lead_out_speed = kLeaveSpeed}); }), 0);
}

}  // namespace
}  // namespace reef::authoring
