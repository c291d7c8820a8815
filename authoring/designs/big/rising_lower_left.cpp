// Rising from the lower left: big fish that climb in beyond the bottom-left corner at about 2.2 units per record.
#include <cstdint>
#include <span>
#include <vector>

#include "authoring/rows.hpp"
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

// An opening parallel to another member's: its first `records` records moved by (dx, dy) and facing a degree less,
// then `lead_on` more lead-in steps of (2, 1), a turn of `turn` over 40 records and a wander to `total` records.
struct Parallel {
  std::int32_t id, of, records, dx, dy, lead_on;
  double turn;
  std::int32_t total;
  std::uint32_t seed;
};

constexpr Parallel kParallels[] = {
    // Opens as 30012 moved by (17, -18); the lead-in runs on past 30012's.
    {.id = 30015, .of = 30012, .records = 95, .dx = 17, .dy = -18, .lead_on = 4, .turn = -6, .total = 900,
     .seed = 26},
    // Opens as 30019 moved by (-52, -11), with a longer lead-in of its own.
    {.id = 30055, .of = 30019, .records = 97, .dx = -52, .dy = -11, .lead_on = 12, .turn = -8, .total = 1050,
     .seed = 30},
};

Design lay_parallel(Design design, const Parallel& p) {
  const auto base = built_records(design, SizeClass::big, p.of);
  design.start_with(parallel(first(base, static_cast<std::size_t>(p.records)), p.dx, p.dy, -1))
      .lead_in(2, 1, p.lead_on)
      .speed(2.2)
      .half_steps_every(kHalfStepUnits)
      .turn_by(p.turn, 40)
      .fill(p.total, {.speed = 2.2, .seed = p.seed});
  return design;
}

REEF_TRACK_ROWS(big, kParallels, lay_parallel);

}  // namespace
}  // namespace reef::authoring
