// Brisk from the left: big fish that open at 3 to 4 units per record and cross at about 3.
#include "authoring/designs/big/member.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

#include <utility>

namespace reef::authoring {
namespace {

// A first half step ends the lead-in where the course would round to the lead-in's own step again and so run it
// on past its stated length.
constexpr double kAtOnce = 0.5;

// Level across the field at 3.1, the facing drifting between 90 and 91.
Design swing_level(Design design, const big_rows::Member& m) {
  big_rows::open(design, m).swing(0.9, 150, 150).fill(m.total, {.speed = m.speed, .seed = m.seed});
  return design;
}

REEF_TRACK_DESIGN(big, 10012) { return big_rows::lay_out_row<&swing_level>(std::move(design)); }

// Opens as 10012 moved by (11, 3) and leaves it after 65 steps, bending upward to 83.
REEF_TRACK_DESIGN(big, 10013) {
  const auto base = built_records(design, SizeClass::big, 10012);
  design.start_with(transformed(first(base, 66), Transform::shift(11, 3)))
      .speed(3.3)
      .half_steps_every(85, kAtOnce)
      .turn_to(83, 25)
      .face(83)
      .straight(120)
      .fill(550, {.speed = 3.3, .seed = 43});
  return design;
}

}  // namespace
}  // namespace reef::authoring
