// Brisk from the left: big fish that open at 3 to 4 units per record and cross at about 3. 10012 swings level across
// the field from its row's opening; 10013, which opens as 10012 moved, is a list of pieces (designs/big/pieces.toml).
#include "authoring/designs/big/member.hpp"
#include "authoring/registry.hpp"

#include <utility>

namespace reef::authoring {
namespace {

// Level across the field at 3.1, the facing drifting between 90 and 91.
Design swing_level(Design design, const big_rows::Member& m) {
  big_rows::open(design, m).swing(0.9, 150, 150).fill(m.total, {.speed = m.speed, .seed = m.seed});
  return design;
}

REEF_TRACK_DESIGN(big, 10012) { return big_rows::lay_out_row<&swing_level>(std::move(design)); }

}  // namespace
}  // namespace reef::authoring
