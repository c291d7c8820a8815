// Rising from the lower right: big fish that climb in beyond the bottom-right corner at 2.24 units per record.
#include "authoring/designs/big/big_course.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

// Along 311 a half step of 1.15 units can round to no move at all: this cadence puts none where it would, over
// the 150 course records that hold 311, and the steered route after them picks a speed at which none does.
constexpr double kHalfStepUnits50005 = 52.0;

REEF_TRACK_DESIGN(big, 50005) {
  design.start(1094, -144, 311).lead_in(-2, 1, 84).speed(2.3).half_steps_every(kHalfStepUnits50005).straight(150);
  big_course::route(design, 650, {{420, 430}, {220, 520}}, {-170, 560}, 2.3);
  return big_course::finish(design, 84, {{86, 235}});
}

}  // namespace
}  // namespace reef::authoring
