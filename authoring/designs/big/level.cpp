// Level from the left and from the right: big fish that enter from a side at 2 units per record facing across and
// cross the field on a gently waving, mostly level course steered through the waypoints of their rows
// (designs/big/level.toml); and 30056, laid out by hand.
#include "authoring/designs/big/big_course.hpp"
#include "authoring/designs/big/member.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

using big_course::finished;
using big_course::route;

const bool kRegistered =
    (register_designs_of_file(big_rows::kLevelFile, &big_rows::lay_out_row<&big_course::lay_route>), true);

// Opens as 30020 moved by (2, -7); the courses part after its 85 lead-in steps, 30056 going on level at 2.5.
REEF_TRACK_DESIGN(big, 30056) {
  const auto base = built_records(design, SizeClass::big, 30020);
  // A speed a hair over 2.5 makes the first course step 3 units, so the lead-in ends after exactly 85 steps.
  design.start_with(transformed(first(base, 86), Transform::shift(2, -7)))
      .face(90)
      .speed(2.52)
      .half_steps_every(63)
      .straight(260);
  route(design, 700, {{860, 300}, {1010, 360}}, {1300, 380}, 2.5);
  return design.finish(finished(85, {{87, 346}}));
}

}  // namespace
}  // namespace reef::authoring
