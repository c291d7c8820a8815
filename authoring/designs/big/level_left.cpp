// Level from the left: big fish that enter from the left at 2 units per record facing 90 and cross the field on a
// gently waving, mostly level course.
#include "authoring/designs/big/big_course.hpp"
#include "authoring/designs/big/families.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

using big_course::finished;
using big_course::route;
using big_rows::open;

REEF_TRACK_DESIGN(big, 10001) {
  constexpr const big_rows::Member& m = big_rows::row(10001);
  route(open(design, m), m.total, {{180, 70}, {400, 230}, {620, 90}, {820, 40}, {1000, 200}}, {1300, 260}, m.speed);
  return design.finish(finished());
}

REEF_TRACK_DESIGN(big, 10002) {
  constexpr const big_rows::Member& m = big_rows::row(10002);
  route(open(design, m), m.total, {{200, 160}, {450, 260}, {700, 200}, {950, 130}}, {1300, 170}, m.speed);
  return design.finish(finished());
}

REEF_TRACK_DESIGN(big, 10003) {
  constexpr const big_rows::Member& m = big_rows::row(10003);
  route(open(design, m), m.total, {{180, 390}, {460, 320}, {760, 400}}, {1300, 360}, m.speed);
  return design.finish(finished());
}

REEF_TRACK_DESIGN(big, 20000) {
  constexpr const big_rows::Member& m = big_rows::row(20000);
  route(open(design, m), m.total, {{200, 280}, {450, 360}, {720, 290}, {960, 340}}, {1300, 300}, m.speed);
  return design.finish(finished());
}

REEF_TRACK_DESIGN(big, 30011) {
  constexpr const big_rows::Member& m = big_rows::row(30011);
  route(open(design, m), m.total, {{160, 560}, {380, 420}, {600, 560}, {840, 400}, {1000, 480}}, {1300, 430}, m.speed);
  return design.finish(finished());
}

REEF_TRACK_DESIGN(big, 30020) {
  constexpr const big_rows::Member& m = big_rows::row(30020);
  route(open(design, m), m.total, {{200, 310}, {480, 230}, {760, 300}, {980, 250}}, {1300, 260}, m.speed);
  return design.finish(finished());
}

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
