// Slow crossings: big fish that open at 1 to 1.4 units per record and cross slowly on long courses.
#include <cstdint>
#include <functional>
#include <vector>

#include "authoring/designs/big/big_course.hpp"
#include "authoring/designs/big/member.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

using big_course::finished;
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

Design lay_out(Design design, const big_rows::Member& m) {
  design.start(m.x, m.y, m.rotation).lead_in(m.dx, m.dy, m.lead_steps);
  const auto course = [&m](Design& d) {
    d.turn_by(m.turns[0].by, m.turns[0].records)
        .fill(m.total, {.speed = kSlow, .seed = m.seed, .lead_out_speed = kLeaveSpeed});
  };
  return slow_course(design, m.total, course).finish(finished());
}

// Every row of designs/big/slow_crossings.toml is laid out so.
const bool kRegistered = (register_designs_of_file(big_rows::kSlowFile, &big_rows::lay_out_row<&lay_out>), true);

// The near mirror of 40000 about the vertical centre line, moved by (-9, -5) and facing a degree more, over its
// lead-in; the course is its own.
REEF_TRACK_DESIGN(big, 51001) {
  const auto base = built_records(design, SizeClass::big, 40000);
  std::vector<TrackPoint> image =
      transformed(transformed(first(base, 136), Transform::mirror_x(568)), Transform::shift(-9, -5));
  for (TrackPoint& p : image) p.rotation += 1;
  design.start_with(image);
  return slow_course(design, 1400, [](Design& d) {
           d.turn_by(12, 60).fill(1400, {.speed = kSlow, .seed = 56, .lead_out_speed = kLeaveSpeed});
         }).finish(finished());
}

}  // namespace
}  // namespace reef::authoring
