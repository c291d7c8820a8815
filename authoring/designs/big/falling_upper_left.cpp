// Falling from the upper left: big fish that come down in beyond the top-left corner at about 2.2 units per record.
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

// A first half step ends the lead-in where the course would round to the lead-in's own step again and so run it
// on past its stated length.
constexpr double kAtOnce = 0.5;

// A half step about every 22 records at the family's speed.
constexpr double kHalfStepUnits = 50.0;

// The near mirror of 30014 about the horizontal centre line, moved by (19, -7), over its 85 lead-in steps.
REEF_TRACK_DESIGN(big, 30016) {
  const auto base = built_records(design, SizeClass::big, 30014);
  const auto image = transformed(transformed(first(base, 86), Transform::mirror_y(320)), Transform::shift(19, -7));
  design.start_with(image)
      .speed(2.3)
      .half_steps_every(kHalfStepUnits, kAtOnce)
      .straight(150)
      .fill(800, {.speed = 2.3, .seed = 36});
  return design;
}

}  // namespace
}  // namespace reef::authoring
