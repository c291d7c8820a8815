// The spins: a fish that holds the centre of the field and turns in place one degree every second record, then,
// facing the way it will leave, swims straight out across the nearest edge at 2 units per record.
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

constexpr std::int32_t kLeadOutSteps = 100;  // 200 units of lead-out at speed 2
constexpr double kExitSpeed = 2.0;

// Leaves the centre along the facing the spin has reached: one half step from standing, straight on with a half
// step every 85 units, the repeated record, and a lead-out of (facing at speed 2) to exactly `total` records.
void swim_out(Design& design, std::int32_t total) {
  const std::int32_t course = total - design.record_count() - 1 - kLeadOutSteps;
  if (course < 2) {
    design.fail("swim_out: expected room for a course, saw " + std::to_string(course) + " records");
    return;
  }
  design.face(design.records().back().rotation)
      .half_steps_at({design.record_count() + 1})
      .speed(kExitSpeed)
      .straight(1)
      .half_steps_every(85.0)
      .straight(course - 1)
      .lead_out_speed(kExitSpeed, kLeadOutSteps, Extra::repeat());
}

// Counter-clockwise: record k faces 360 - floor(k / 2), 314 at record 93. It faces left (270) at records 3060 and
// 3061 and leaves to the left from there.
REEF_TRACK_DESIGN(small, 10101) {
  design.start(568, 320, 360).spin(Sense::counter_clockwise, 3060, 0.5, 0.5).pin(93, 568, 320, 314);
  swim_out(design, 3500);
  design.pin_length(3500);
  return design;
}

// Clockwise: record k faces floor((k - 1) / 2), so record k + 1 faces 360 minus 10101's record k for as long as
// 10101 spins. It faces left at records 3421 and 3422 and leaves to the left, later and so longer than 10101.
REEF_TRACK_DESIGN(small, 10102) {
  design.start(568, 320, 0).spin(Sense::clockwise, 3421).pin(98, 568, 320, 48);
  swim_out(design, 3850);
  design.pin_length(3850);
  return design;
}

// 10101's opening of 93 records, the same spin on; facing down at record 1081, it leaves downward.
REEF_TRACK_DESIGN(small, 10104) {
  const auto base = built_records(design, SizeClass::small, 10101);
  design.start_with(first(base, 93)).spin(Sense::counter_clockwise, 1081 - 93, 0.5, 0.5);
  swim_out(design, 1400);
  design.pin_length(1400);
  return design;
}

}  // namespace
}  // namespace reef::authoring
