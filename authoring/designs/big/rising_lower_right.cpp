// Rising from the lower right: big fish that climb in beyond the bottom-right corner at 2.24 units per record.
#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

// A half step about every 22 records at the family's speed.
constexpr double kHalfStepUnits = 50.0;

REEF_TRACK_DESIGN(big, 50003) {
  design.start(1505, -94, 291)
      .lead_in(-2, 1, 92)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(12, 60)
      .fill(950, {.speed = 2.2, .seed = 71});
  return design;
}

REEF_TRACK_DESIGN(big, 50004) {
  design.start(1264, -122, 296)
      .lead_in(-2, 1, 88)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(10, 50)
      .fill(745, {.speed = 2.2, .seed = 72});
  return design;
}

REEF_TRACK_DESIGN(big, 50005) {
  design.start(1094, -144, 311)
      .lead_in(-2, 1, 84)
      .speed(2.3)
      .half_steps_every(kHalfStepUnits)
      .straight(150)
      .fill(650, {.speed = 2.3, .seed = 73});
  return design;
}

}  // namespace
}  // namespace reef::authoring
