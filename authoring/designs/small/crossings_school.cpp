// The school: fourteen crossings that come down from above the top centre in step, by (0, -2) at rotation 180
// over their first 93 records, and part once they are in the field.
#include <cstdint>

#include "authoring/designs/small/crossings_school.hpp"
#include "authoring/rows.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

// The common opening, the lead's own or its image at the member's start; then on down at 2 into the field and a
// quicker course of the member's own.
Design lay_out_member(Design d, const school::Member& m) {
  if (m.id == school::kLead.id) {
    d.start(m.x, m.y, 180).lead_in(0, -2, school::kInStep - 1);
  } else {
    const auto lead = built_records(d, SizeClass::small, school::kLead.id);
    d.start_with(transformed(first(lead, school::kInStep), Transform::shift(m.x - school::kLead.x, m.y - school::kLead.y)));
  }
  d.speed(2).half_steps_every(85).straight(m.straight).speed(3);
  d.fill(m.total, {.speed = 3, .seed = static_cast<std::uint32_t>(m.id), .avoid_up = m.avoid_up});
  return d;
}

REEF_TRACK_ROWS(small, school::kMembers, lay_out_member);

}  // namespace
}  // namespace reef::authoring
