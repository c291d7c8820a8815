// Level from the right: big fish that enter from the right at 2 units per record facing 270 and cross the field on
// a gently waving, mostly level course.
#include "authoring/designs/big/big_course.hpp"
#include "authoring/designs/big/families.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

using big_course::finished;
using big_course::route;
using big_rows::open;

// The course is steered through waypoints rather than filled: a free wander at 2 units per record lets whole-unit
// positions stray from the rotation, and its half steps can leave the fish where it stands.
REEF_TRACK_DESIGN(big, 50001) {
  constexpr const big_rows::Member& m = big_rows::row(50001);
  route(open(design, m), m.total, {{960, 330}, {740, 450}, {520, 300}, {300, 420}, {170, 320}, {230, 150}},
        {420, -170}, m.speed);
  return design.finish(finished());
}

REEF_TRACK_DESIGN(big, 50002) {
  constexpr const big_rows::Member& m = big_rows::row(50002);
  route(open(design, m), m.total, {{940, 190}, {690, 270}, {440, 180}, {220, 250}, {160, 400}}, {240, 820}, m.speed);
  return design.finish(finished());
}

REEF_TRACK_DESIGN(big, 50027) {
  constexpr const big_rows::Member& m = big_rows::row(50027);
  route(open(design, m), m.total, {{930, 300}, {680, 380}, {420, 300}, {180, 350}}, {-170, 330}, m.speed);
  return design.finish(finished());
}

}  // namespace
}  // namespace reef::authoring
