// Rising from the lower right: big fish that climb in beyond the bottom-right corner at 2.24 units per record.
#include "authoring/designs/big/big_course.hpp"
#include "authoring/designs/big/member.hpp"
#include "authoring/registry.hpp"

#include <utility>

namespace reef::authoring {
namespace {

// Along 311 a half step of 1.15 units can round to no move at all: the row's cadence of 52 units puts none where
// it would, over the 150 course records that hold 311, and the steered route after them picks a speed at which
// none does.
Design straight_then_route(Design design, const big_rows::Member& m) {
  big_rows::open(design, m).straight(150);
  big_course::route(design, m.total, {{420, 430}, {220, 520}}, {-170, 560}, m.speed);
  return design.finish(big_course::finished(84, {{86, 235}}));
}

REEF_TRACK_DESIGN(big, 50005) { return big_rows::lay_out_row<&straight_then_route>(std::move(design)); }

}  // namespace
}  // namespace reef::authoring
