// Falling from the upper left: big fish that come down in beyond the top-left corner at about 2.2 units per record.
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

// A first half step ends the lead-in where the course would round to the lead-in's own step again and so run it
// on past its stated length.
constexpr double kAtOnce = 0.5;

// After a turn to a stated facing, `face` puts the path on it exactly: a hair short of it, the records that hold it
// would settle on the degree beside it.

// A half step about every 22 records at the family's speed.
constexpr double kHalfStepUnits = 50.0;

REEF_TRACK_DESIGN(big, 10004) {
  design.start(-243, 541, 113)
      .lead_in(2, -1, 86)
      .speed(2.3)
      .half_steps_every(58, kAtOnce)  // at 50 units the rounded line strays from 113 too often
      .straight(160)
      .fill(650, {.speed = 2.3, .seed = 31});
  return design;
}

REEF_TRACK_DESIGN(big, 10005) {
  design.start(-127, 761, 130)
      .lead_in(2, -1, 77)
      .speed(2.6)
      .half_steps_every(60)
      .straight(140)
      .fill(600, {.speed = 2.6, .seed = 32});
  return design;
}

// Out of a steep (+2, -2) lead-in at 4 units per record, the facing swings to 144 and back to 135.
REEF_TRACK_DESIGN(big, 10016) {
  design.start(-278, 688, 142)
      .lead_in(2, -2, 51)
      .speed(4)
      .half_steps_every(90)
      .turn_to(144, 12)
      .face(144)
      .straight(10)
      .turn_to(135, 30)
      .face(135)
      .straight(40)
      .fill(500, {.speed = 4, .seed = 33});
  return design;
}

REEF_TRACK_DESIGN(big, 30008) {
  design.start(-136, 767, 142)
      .lead_in(1, -2, 92)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(-20, 80)
      .fill(900, {.speed = 2.2, .seed = 34});
  return design;
}

REEF_TRACK_DESIGN(big, 30013) {
  design.start(-202, 753, 125)
      .lead_in(2, -1, 67)
      .speed(3)
      .half_steps_every(70)
      .straight(130)
      .fill(600, {.speed = 3, .seed = 35});
  return design;
}

// The near mirror of 30014 about the horizontal centre line, moved by (19, -7), over its 85 lead-in steps.
REEF_TRACK_DESIGN(big, 30016) {
  const auto base = built_track(SizeClass::big, 30014);
  if (!base) {
    design.fail(base.error().message);
    return design;
  }
  const auto image = transformed(transformed(first(*base, 86), Transform::mirror_y(320)), Transform::shift(19, -7));
  design.start_with(image)
      .speed(2.3)
      .half_steps_every(kHalfStepUnits, kAtOnce)
      .straight(150)
      .fill(800, {.speed = 2.3, .seed = 36});
  return design;
}

REEF_TRACK_DESIGN(big, 30022) {
  design.start(-167, 722, 119)
      .lead_in(2, -1, 88)
      .pin(89, 9, 634)
      .speed(2.3)
      .half_steps_every(kHalfStepUnits, kAtOnce)
      .straight(150)
      .fill(700, {.speed = 2.3, .seed = 37});
  return design;
}

REEF_TRACK_DESIGN(big, 30052) {
  design.start(-312, 660, 117)
      .lead_in(2, -1, 90)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(-12, 60)
      .fill(850, {.speed = 2.2, .seed = 38});
  return design;
}

}  // namespace
}  // namespace reef::authoring
