// The U-turns: in from a side edge, a half circle back towards it, out again. 10008 is laid out piece by piece;
// 10010 is its mirror about y = 320 from record 104 on, and 10009 and 10011 are images of 10010.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Bearing of (x, y) seen from (cx, cy), clockwise from up.
double bearing(double cx, double cy, double x, double y) { return std::atan2(x - cx, y - cy) * kRadToDeg; }

// Lead-in from beyond the left edge to x = 2 at record 102 and (9, 324) at record 104; records 104 to 270 on the
// circle about (144, 161) through that point, clockwise, with a half step about every 42 units; records 270 and
// 271 equal at (286, 4), which lies on the same circle; lead-out (-3, -3) facing 223 to (-20, -302).
REEF_TRACK_DESIGN(small, 10008) {
  constexpr double kCx = 144, kCy = 161;
  design.start(-200, 117, 54).lead_in(2, 2, 101).half_steps_every(42.0).line_to(104, 9, 324);
  // The circle's rate is solved so that record 270 lands on (286, 4).
  const double target = bearing(kCx, kCy, 286, 4);
  const auto rate = solve(0.95, 1.2, [&](double r) {
    Design trial = design;
    trial.arc(kCx, kCy, Sense::clockwise, r, 166);
    return bearing(kCx, kCy, trial.exact_x(), trial.exact_y()) - target;
  });
  if (!rate) {
    design.fail("no rate of the circle reaches (286, 4) on record 270");
    return design;
  }
  // From record 104, facing 54, the fish turns clockwise 169 degrees to 223 by record 268, which it holds.
  design.arc(kCx, kCy, Sense::clockwise, *rate, 166)
      .lead_out(-3, -3, 102, Extra::repeat(), 223)
      .finish({.round = Finish::Round{{104, 271}, kCx, kCy, Sense::clockwise, 54, 169}})
      .pin(102, 2, 319)
      .pin(104, 9, 324)
      .pin(270, 286, 4, 223)
      .pin(373, -20, -302, 223)
      .pin_length(373);
  return design;
}

// 10008 mirrored about y = 320 from record 103 on, moved by (0, 1) at record 104 and, drifting a unit at a time
// along the circle, by (-2, -1) from record 271 on; the lead-out faces 315 (the image would face 317).
REEF_TRACK_DESIGN(small, 10010) {
  const auto base = built_records(design, SizeClass::small, 10008);
  if (design.failed()) return design;
  Design lead = design;
  lead.start(-301, 524, 125).lead_in(3, -2, 101);
  std::vector<TrackPoint> records = lead.records();
  const std::vector<TrackPoint> image = transformed(base, Transform::mirror_y(320));
  for (std::size_t k = records.size(); k < image.size(); ++k) {
    const double along = std::clamp((static_cast<double>(k + 1) - 104.0) / (271.0 - 104.0), 0.0, 1.0);
    TrackPoint p = image[k];
    p.x += static_cast<std::int32_t>(std::lround(-2.0 * along));
    p.y += static_cast<std::int32_t>(std::lround(1.0 - 2.0 * along));
    if (k + 1 >= 270) p.rotation = 315;
    records.push_back(p);
  }
  // From record 103 on, facing its lead-in's 125 at 104, the fish turns counter-clockwise 170 degrees to 315 by
  // record 268.
  design.start_with(records)
      .finish({.round = Finish::Round{{103, 270}, 143, 479, Sense::counter_clockwise, 125, 170}})
      .pin(102, 2, 322)
      .pin(104, 9, 317)
      .pin(270, 284, 635, 315)
      .pin(271, 284, 635, 315)
      .pin(373, -22, 941, 315)
      .pin_length(373);
  return design;
}

// The image of 10010's first `count` records under `t`, facing `lead_in_rotation` over 10010's lead-in.
std::vector<TrackPoint> image_of_10010(Design& design, const std::vector<Transform>& ts, std::size_t count,
                                       std::int32_t lead_in_rotation) {
  const auto base = built_records(design, SizeClass::small, 10010);
  std::vector<TrackPoint> records = first(base, count);
  for (const Transform& t : ts) records = transformed(records, t);
  for (std::size_t k = 0; k < 102 && k < records.size(); ++k) records[k].rotation = lead_in_rotation;
  return records;
}

// 10010 mirrored about x = 568 and moved by (4, -3), all through, facing 234 on the lead-in; its lead-out is one
// step shorter, so the track ends 295 units above the field.
REEF_TRACK_DESIGN(small, 10009) {
  const auto records = image_of_10010(design, {Transform::mirror_x(568), Transform::shift(4, -3)}, 372, 234);
  if (design.failed()) return design;
  design.start_with(records).pin(1, 1441, 521, 234).pin_length(372);
  return design;
}

// 10010 turned half a turn about the centre and moved by (5, 2), all through, facing 308 on the lead-in; its
// lead-out is three steps shorter, so the track ends 290 units below the field.
REEF_TRACK_DESIGN(small, 10011) {
  const auto records = image_of_10010(design, {Transform::half_turn(568, 320), Transform::shift(5, 2)}, 370, 308);
  if (design.failed()) return design;
  design.start_with(records).pin(1, 1442, 118, 308).pin_length(370);
  return design;
}

}  // namespace
}  // namespace reef::authoring
