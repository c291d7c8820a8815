// The three short big-fish crossings, given record by record in the descriptions: 10014, 30018 and 30054.
#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

// Straight up-right on one line facing 51; the course holds about 6 units per record.
REEF_TRACK_DESIGN(big, 30054) {
  design.start(380, -168, 51)
      .lead_in(5, 4, 35)
      .pin(36, 555, -28)
      .line_to(44, 592, 1, /*keep_facing=*/true)
      .line_to(161, 1136, 447, true)
      .line_to(165, 1155, 462, true)
      .lead_out(5, 4, 34, Extra::repeat())
      .pin(200, 1325, 598, 51)
      .pin_length(200);
  return design;
}

}  // namespace
}  // namespace reef::authoring
