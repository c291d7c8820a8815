// Level from the left: big fish that enter from the left at 2 units per record facing 90 and cross the field on a
// gently waving, mostly level course.
#include "authoring/designs/big/big_course.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

using big_course::finish;
using big_course::route;

// A half step about every 25 records at the family's speed of 2.
constexpr double kHalfStepUnits = 50.0;

REEF_TRACK_DESIGN(big, 10001) {
  design.start(-336, 47, 90).lead_in(2, 0, 100).speed(2).half_steps_every(kHalfStepUnits);
  route(design, 1000, {{180, 70}, {400, 230}, {620, 90}, {820, 40}, {1000, 200}}, {1300, 260}, 2);
  return finish(design, 0);
}

REEF_TRACK_DESIGN(big, 10002) {
  design.start(-303, 173, 90).lead_in(2, 0, 94).speed(2).half_steps_every(kHalfStepUnits);
  route(design, 850, {{200, 160}, {450, 260}, {700, 200}, {950, 130}}, {1300, 170}, 2);
  return finish(design, 0);
}

REEF_TRACK_DESIGN(big, 10003) {
  design.start(-318, 377, 90).lead_in(2, 0, 96).speed(2).half_steps_every(kHalfStepUnits);
  route(design, 950, {{180, 390}, {460, 320}, {760, 400}}, {1300, 360}, 2);
  return finish(design, 0);
}

REEF_TRACK_DESIGN(big, 20000) {
  design.start(-323, 302, 90).lead_in(2, 0, 95).speed(2).half_steps_every(kHalfStepUnits);
  route(design, 850, {{200, 280}, {450, 360}, {720, 290}, {960, 340}}, {1300, 300}, 2);
  return finish(design, 0);
}

REEF_TRACK_DESIGN(big, 30011) {
  design.start(-241, 599, 90).lead_in(2, 0, 97).speed(2).half_steps_every(kHalfStepUnits);
  route(design, 900, {{160, 560}, {380, 420}, {600, 560}, {840, 400}, {1000, 480}}, {1300, 430}, 2);
  return finish(design, 0);
}

REEF_TRACK_DESIGN(big, 30020) {
  design.start(-240, 287, 90).lead_in(2, 0, 96).speed(2).half_steps_every(kHalfStepUnits);
  route(design, 800, {{200, 310}, {480, 230}, {760, 300}, {980, 250}}, {1300, 260}, 2);
  return finish(design, 0);
}

// Opens as 30020 moved by (2, -7); the courses part after its 85 lead-in steps, 30056 going on level at 2.5.
REEF_TRACK_DESIGN(big, 30056) {
  const auto base = built_track(SizeClass::big, 30020);
  if (!base) {
    design.fail(base.error().message);
    return design;
  }
  // A speed a hair over 2.5 makes the first course step 3 units, so the lead-in ends after exactly 85 steps.
  design.start_with(transformed(first(*base, 86), Transform::shift(2, -7)))
      .face(90)
      .speed(2.52)
      .half_steps_every(63)
      .straight(260);
  route(design, 700, {{860, 300}, {1010, 360}}, {1300, 380}, 2.5);
  return finish(design, 85, {{87, 346}});
}

}  // namespace
}  // namespace reef::authoring
