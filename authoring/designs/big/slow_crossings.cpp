// Slow crossings: big fish that open at 1 to 1.4 units per record and cross slowly on long courses.
#include <cstdint>
#include <span>
#include <vector>

#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

// The family's course speed and a half step about every 30 records at it.
constexpr double kSlow = 1.4;
constexpr double kHalfStepUnits = 42.0;

REEF_TRACK_DESIGN(big, 30017) {
  design.start(-13, -149, 29)
      .lead_in(0, 1, 96)
      .speed(kSlow)
      .half_steps_every(kHalfStepUnits)
      .turn_by(20, 60)
      .fill(950, {.speed = kSlow, .seed = 51});
  return design;
}

REEF_TRACK_DESIGN(big, 30050) {
  design.start(-275, 173, 33)
      .lead_in(1, 1, 94)
      .speed(kSlow)
      .half_steps_every(kHalfStepUnits)
      .turn_by(30, 80)
      .fill(1300, {.speed = kSlow, .seed = 52});
  return design;
}

REEF_TRACK_DESIGN(big, 30051) {
  design.start(-282, 574, 90)
      .lead_in(1, 0, 94)
      .speed(kSlow)
      .half_steps_every(kHalfStepUnits)
      .turn_by(15, 60)
      .fill(1450, {.speed = kSlow, .seed = 53});
  return design;
}

REEF_TRACK_DESIGN(big, 30053) {
  design.start(184, -136, 47)
      .lead_in(1, 1, 96)
      .speed(kSlow)
      .half_steps_every(kHalfStepUnits)
      .turn_by(-15, 60)
      .fill(700, {.speed = kSlow, .seed = 54});
  return design;
}

REEF_TRACK_DESIGN(big, 40000) {
  design.start(-292, -88, 61)
      .lead_in(1, 0, 94)
      .speed(kSlow)
      .half_steps_every(kHalfStepUnits)
      .turn_by(-10, 60)
      .fill(1450, {.speed = kSlow, .seed = 55});
  return design;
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
      transformed(transformed(first(*base, 95), Transform::mirror_x(568)), Transform::shift(-9, -5));
  for (TrackPoint& p : image) p.rotation += 1;
  design.start_with(image)
      .speed(kSlow)
      .half_steps_every(kHalfStepUnits)
      .turn_by(12, 60)
      .fill(1400, {.speed = kSlow, .seed = 56});
  return design;
}

}  // namespace
}  // namespace reef::authoring
