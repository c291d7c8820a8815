// Slow crossings: big fish that open at 1 to 1.4 units per record and cross slowly on long courses.
#include <cstdint>
#include <functional>
#include <vector>

#include "authoring/designs/big/big_course.hpp"
#include "authoring/designs/big/member.hpp"
#include "authoring/registry.hpp"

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
  big_rows::lay_lead_in(design, m);
  const auto course = [&m](Design& d) {
    d.turn_by(m.turns[0].by, m.turns[0].records)
        .fill(m.total, {.speed = kSlow, .seed = m.seed, .lead_out_speed = kLeaveSpeed});
  };
  return slow_course(design, m.total, course).finish(finished());
}

// Every row of designs/big/slow_crossings.toml is laid out so.
const bool kRegistered = (register_designs_of_file(big_rows::kSlowFile, &big_rows::lay_out_row<&lay_out>), true);

}  // namespace
}  // namespace reef::authoring
