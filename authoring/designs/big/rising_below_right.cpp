// Rising from below the right half: big fish that come straight up at 3 to 4 units per record and lean over.
#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

// After a turn to a stated facing, `face` puts the path on it exactly: a hair short of it, the records that hold it
// would settle on the degree beside it.

REEF_TRACK_DESIGN(big, 50011) {
  design.start(1276, -222, 353)
      .lead_in(0, 4, 53)
      .speed(3.8)
      .half_steps_every(95)
      .turn_to(326, 50)
      .face(326)
      .straight(60)
      .fill(550, {.speed = 3.8, .seed = 81});
  return design;
}

REEF_TRACK_DESIGN(big, 50014) {
  design.start(1237, -211, 360)
      .lead_in(0, 3, 70)
      .speed(3)
      .half_steps_every(75)
      .turn_to(354, 25)
      .face(354)
      .straight(80)
      .fill(650, {.speed = 3, .seed = 82});
  return design;
}

REEF_TRACK_DESIGN(big, 50015) {
  design.start(974, -296, 360)
      .lead_in(0, 3, 74)
      .speed(2.8)
      .half_steps_every(70)
      .turn_to(2, 20)
      .face(2)
      .straight(80)
      .fill(550, {.speed = 2.8, .seed = 83});
  return design;
}

}  // namespace
}  // namespace reef::authoring
