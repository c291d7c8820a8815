// Rising from the lower left: big fish that climb in beyond the bottom-left corner at about 2.2 units per record.
#include <cstdint>
#include <span>
#include <vector>

#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

// A first half step ends the lead-in where the course would round to the lead-in's own step again and so run it
// on past its stated length.
constexpr double kAtOnce = 0.5;

// A half step about every 22 records at the family's speed.
constexpr double kHalfStepUnits = 50.0;

// The records moved by (dx, dy) and turned by `turn_deg`: a parallel opening that faces a degree or so apart.
std::vector<TrackPoint> parallel(std::span<const TrackPoint> records, std::int32_t dx, std::int32_t dy,
                                 std::int32_t turn_deg) {
  std::vector<TrackPoint> out = transformed(records, Transform::shift(dx, dy));
  for (TrackPoint& p : out) p.rotation += turn_deg;
  return out;
}

REEF_TRACK_DESIGN(big, 10110) {
  design.start(164, -146, 55)
      .lead_in(2, 1, 77)
      .speed(2.7)
      .half_steps_every(60)
      .straight(150)
      .fill(550, {.speed = 2.7, .seed = 21});
  return design;
}

REEF_TRACK_DESIGN(big, 30009) {
  design.start(-221, -63, 61)
      .lead_in(2, 1, 98)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(12, 60)
      .fill(950, {.speed = 2.2, .seed = 22});
  return design;
}

REEF_TRACK_DESIGN(big, 30010) {
  design.start(-226, 188, 32)
      .lead_in(1, 2, 85)
      .speed(2.4)
      .half_steps_every(55, kAtOnce)
      .straight(90)
      .turn_by(55, 80)
      .fill(800, {.speed = 2.4, .seed = 23});
  return design;
}

REEF_TRACK_DESIGN(big, 30012) {
  design.start(-303, -66, 55)
      .lead_in(2, 1, 100)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(15, 70)
      .fill(950, {.speed = 2.2, .seed = 24});
  return design;
}

REEF_TRACK_DESIGN(big, 30014) {
  design.start(-262, -130, 58)
      .lead_in(2, 1, 93)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(-10, 50)
      .fill(850, {.speed = 2.2, .seed = 325});
  return design;
}

// Opens as 30012 moved by (17, -18), facing a degree less; the lead-in runs on past 30012's.
REEF_TRACK_DESIGN(big, 30015) {
  const auto base = built_track(SizeClass::big, 30012);
  if (!base) {
    design.fail(base.error().message);
    return design;
  }
  design.start_with(parallel(first(*base, 95), 17, -18, -1))
      .lead_in(2, 1, 4)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(-6, 40)
      .fill(900, {.speed = 2.2, .seed = 26});
  return design;
}

REEF_TRACK_DESIGN(big, 30019) {
  design.start(-326, -14, 69)
      .lead_in(2, 1, 98)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(8, 40)
      .fill(950, {.speed = 2.2, .seed = 27});
  return design;
}

REEF_TRACK_DESIGN(big, 30021) {
  design.start(-135, -65, 61)
      .lead_in(2, 1, 68)
      .pin(69, 1, 3)
      .speed(3)
      .half_steps_every(75)
      .straight(110)
      .fill(600, {.speed = 3, .seed = 28});
  return design;
}

REEF_TRACK_DESIGN(big, 30023) {
  design.start(-285, -47, 69)
      .lead_in(2, 1, 86)
      .speed(2.5)
      .half_steps_every(60, kAtOnce)
      .straight(120)
      .fill(745, {.speed = 2.5, .seed = 29});
  return design;
}

// Opens as 30019 moved by (-52, -11), facing a degree less, with a longer lead-in of its own.
REEF_TRACK_DESIGN(big, 30055) {
  const auto base = built_track(SizeClass::big, 30019);
  if (!base) {
    design.fail(base.error().message);
    return design;
  }
  design.start_with(parallel(first(*base, 97), -52, -11, -1))
      .lead_in(2, 1, 12)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(-8, 40)
      .fill(1050, {.speed = 2.2, .seed = 30});
  return design;
}

}  // namespace
}  // namespace reef::authoring
