// Level from the right: big fish that enter from the right at 2 units per record facing 270 and wander across.
#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

// A half step about every 25 records at the family's speed of 2.
constexpr double kHalfStepUnits = 50.0;

REEF_TRACK_DESIGN(big, 50001) {
  design.start(1519, 354, 270)
      .lead_in(-2, 0, 100)
      .speed(2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(12, 60)
      .fill(1100, {.speed = 2, .seed = 61});
  return design;
}

REEF_TRACK_DESIGN(big, 50002) {
  design.start(1467, 175, 270)
      .lead_in(-2, 0, 92)
      .speed(2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(9, 50)
      .fill(950, {.speed = 2, .seed = 62});
  return design;
}

REEF_TRACK_DESIGN(big, 50027) {
  design.start(1475, 329, 270)
      .lead_in(-2, 0, 94)
      .speed(2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(-10, 50)
      .fill(800, {.speed = 2, .seed = 63});
  return design;
}

}  // namespace
}  // namespace reef::authoring
