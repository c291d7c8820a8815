// Level from the right: big fish that enter from the right at 2 units per record facing 270 and cross the field on
// a gently waving, mostly level course.
#include "authoring/designs/big/big_course.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

using big_course::finish;
using big_course::route;

// A half step about every 25 records at the family's speed of 2.
constexpr double kHalfStepUnits = 50.0;

// The course is steered through waypoints rather than filled: a free wander at 2 units per record lets whole-unit
// positions stray from the rotation, and its half steps can leave the fish where it stands.
REEF_TRACK_DESIGN(big, 50001) {
  design.start(1519, 354, 270).lead_in(-2, 0, 100).speed(2).half_steps_every(kHalfStepUnits);
  route(design, 1100, {{960, 330}, {740, 450}, {520, 300}, {300, 420}, {170, 320}, {230, 150}}, {420, -170}, 2);
  return finish(design, 0);
}

REEF_TRACK_DESIGN(big, 50002) {
  design.start(1467, 175, 270).lead_in(-2, 0, 92).speed(2).half_steps_every(kHalfStepUnits);
  route(design, 950, {{940, 190}, {690, 270}, {440, 180}, {220, 250}, {160, 400}}, {240, 820}, 2);
  return finish(design, 0);
}

REEF_TRACK_DESIGN(big, 50027) {
  design.start(1475, 329, 270).lead_in(-2, 0, 94).speed(2).half_steps_every(kHalfStepUnits);
  route(design, 800, {{930, 300}, {680, 380}, {420, 300}, {180, 350}}, {-170, 330}, 2);
  return finish(design, 0);
}

}  // namespace
}  // namespace reef::authoring
