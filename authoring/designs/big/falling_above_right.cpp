// Falling from above the right half: big fish that drop in over the top edge at 2 to 4 units per record.
#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

// A first half step ends the lead-in where the course would round to the lead-in's own step again and so run it
// on past its stated length.
constexpr double kAtOnce = 0.5;

// After a turn to a stated facing, `face` puts the path on it exactly: a hair short of it, the records that hold it
// would settle on the degree beside it.

REEF_TRACK_DESIGN(big, 50012) {
  design.start(1117, 894, 198)
      .lead_in(-1, -3, 61)
      .speed(3.4)
      .half_steps_every(85, kAtOnce)
      .turn_to(208, 25)
      .face(208)
      .straight(60)
      .fill(450, {.speed = 3.4, .seed = 91});
  return design;
}

// Holds 237 to 238: the path drifts by under a degree, so both values are written.
REEF_TRACK_DESIGN(big, 50013) {
  design.start(1487, 760, 238)
      .lead_in(-3, -2, 64)
      .speed(3.2)
      .half_steps_every(80, kAtOnce)
      .turn_by(-0.8, 120)
      .fill(600, {.speed = 3.2, .seed = 92});
  return design;
}

REEF_TRACK_DESIGN(big, 50016) {
  design.start(1395, 714, 217)
      .lead_in(-1, -2, 77)
      .speed(2.7)
      .half_steps_every(65)
      .turn_by(0.8, 140)
      .fill(745, {.speed = 2.7, .seed = 93});
  return design;
}

REEF_TRACK_DESIGN(big, 50110) {
  design.start(1230, 811, 255)
      .lead_in(-4, -1, 53)
      .speed(4)
      .half_steps_every(100, kAtOnce)
      .turn_to(248, 25)
      .face(248)
      .straight(50)
      .fill(450, {.speed = 4, .seed = 94});
  return design;
}

}  // namespace
}  // namespace reef::authoring
