// The three whole small crossings, straight on one line from start to end: 30003, 30004 and 30054.
#include <cstdint>
#include <vector>

#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

// Down-right from above the top centre at about 6; records 150 and 151 stand still on the line.
REEF_TRACK_DESIGN(small, 30004) {
  design.start(554, 782, 135)
      .lead_in(4, -4, 35)
      .pin(36, 694, 642)
      .half_steps_every(85)
      .line_to(37, 699, 637)  // the lead-in ends with its 35th step: the course opens with (5, -5)
      .line_to(150, 1178, 158)
      .lead_out(4, -4, 34, Extra::repeat())
      .pin(185, 1314, 22, 135)
      .pin_length(185);
  return design;
}

// The other arm of the V: 30004 mirrored about x = 568 and moved by (-12, -7) up to its standing record, then on
// along the same line to a split step and the lead-out.
REEF_TRACK_DESIGN(small, 30003) {
  const auto base = built_records(design, SizeClass::small, 30004);
  const auto image = transformed(transformed(first(base, 150), Transform::mirror_x(568)), Transform::shift(-12, -7));
  design.start_with(image)
      .pin(150, -54, 151)
      .half_steps_every(85, 60)
      .face(225)
      .line_to(168, -131, 73, /*keep_facing=*/true)
      .lead_out(-4, -4, 32, Extra::split())
      .pin(202, -263, -59, 225)
      .pin_length(202);
  return design;
}

// Starts on the positions of the big 30054 for 37 records, facing 50 where the big one faces 51, then runs a
// little more steeply to (1291, 588), which stands twice, and leaves as the big one does.
REEF_TRACK_DESIGN(small, 30054) {
  const auto big = built_records(design, SizeClass::big, 30054);
  if (design.failed()) return design;
  std::vector<TrackPoint> opening = first(big, 37);
  for (TrackPoint& p : opening) p.rotation = 50;
  const TrackPoint& last = opening.back();
  // The course's first step is (4, 4), so that the lead-in step does not run on past record 37.
  design.start_with(opening)
      .face(50)
      .line_to(38, last.x + 4, last.y + 4, /*keep_facing=*/true)
      .half_steps_every(85, 70)
      .line_to(196, 1291, 588, true)
      .lead_out(5, 4, 34, Extra::repeat())
      .pin(196, 1291, 588, 50)
      .pin(231, 1461, 724, 50)
      .pin_length(231);
  return design;
}

}  // namespace
}  // namespace reef::authoring
