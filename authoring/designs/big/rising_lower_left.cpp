// Rising from the lower left: big fish that climb in beyond the bottom-left corner at about 2.2 units per record.
#include <cstdint>
#include <span>
#include <vector>

#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

// A half step about every 22 records at the family's speed.
constexpr double kHalfStepUnits = 50.0;

// The records moved by (dx, dy) and turned by `turn_deg`: a parallel opening that faces a degree or so apart.
std::vector<TrackPoint> parallel(std::span<const TrackPoint> records, std::int32_t dx, std::int32_t dy,
                                 std::int32_t turn_deg) {
  std::vector<TrackPoint> out = transformed(records, Transform::shift(dx, dy));
  for (TrackPoint& p : out) p.rotation += turn_deg;
  return out;
}

// Opens as 30012 moved by (17, -18), facing a degree less; the lead-in runs on past 30012's.
REEF_TRACK_DESIGN(big, 30015) {
  const auto base = built_records(design, SizeClass::big, 30012);
  design.start_with(parallel(first(base, 95), 17, -18, -1))
      .lead_in(2, 1, 4)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(-6, 40)
      .fill(900, {.speed = 2.2, .seed = 26});
  return design;
}

// Opens as 30019 moved by (-52, -11), facing a degree less, with a longer lead-in of its own.
REEF_TRACK_DESIGN(big, 30055) {
  const auto base = built_records(design, SizeClass::big, 30019);
  design.start_with(parallel(first(base, 97), -52, -11, -1))
      .lead_in(2, 1, 12)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(-8, 40)
      .fill(1050, {.speed = 2.2, .seed = 30});
  return design;
}

}  // namespace
}  // namespace reef::authoring
