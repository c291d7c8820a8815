// The school: fourteen crossings that come down from above the top centre in step, by (0, -2) at rotation 180
// over their first 93 records, and part once they are in the field.
#include <cstdint>
#include <vector>

#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

// 11101 leads; every other member is its opening moved to the member's start.
constexpr std::int32_t kLeadX = 585;
constexpr std::int32_t kLeadY = 926;
constexpr std::int32_t kOpening = 93;

// After the common opening: on down at 2 into the field, then a quicker course of the member's own, each member
// a length of its own. Members that would leave straight up leave facing just off it (`avoid_up`).
void part(Design& d, std::int32_t straight_records, std::int32_t total, std::uint32_t seed, bool avoid_up = false) {
  d.speed(2).half_steps_every(85).straight(straight_records).speed(3);
  d.fill(total, {.speed = 3, .seed = seed, .avoid_up = avoid_up});
}

void member(Design& d, std::int32_t x, std::int32_t y, std::int32_t straight_records, std::int32_t total,
            bool avoid_up = false) {
  const auto lead = built_track(SizeClass::small, 11101);
  if (!lead) {
    d.fail(lead.error().message);
    return;
  }
  d.start_with(transformed(first(*lead, kOpening), Transform::shift(x - kLeadX, y - kLeadY)));
  part(d, straight_records, total, static_cast<std::uint32_t>(d.id()), avoid_up);
}

REEF_TRACK_DESIGN(small, 11101) {
  design.start(kLeadX, kLeadY, 180).lead_in(0, -2, kOpening - 1);
  part(design, 60, 450, 11101);
  return design;
}

REEF_TRACK_DESIGN(small, 11102) {
  member(design, 597, 923, 55, 410, true);
  return design;
}

REEF_TRACK_DESIGN(small, 11103) {
  member(design, 602, 943, 65, 440, true);
  return design;
}

REEF_TRACK_DESIGN(small, 11104) {
  member(design, 601, 939, 60, 460);
  return design;
}

REEF_TRACK_DESIGN(small, 11105) {
  member(design, 599, 935, 60, 456);
  return design;
}

REEF_TRACK_DESIGN(small, 11106) {
  member(design, 588, 936, 62, 470);
  return design;
}

REEF_TRACK_DESIGN(small, 11108) {
  member(design, 596, 925, 56, 406, true);
  return design;
}

REEF_TRACK_DESIGN(small, 11109) {
  member(design, 590, 917, 52, 414, true);
  return design;
}

REEF_TRACK_DESIGN(small, 11110) {
  member(design, 599, 924, 58, 446);
  return design;
}

REEF_TRACK_DESIGN(small, 11111) {
  member(design, 597, 922, 56, 474);
  return design;
}

REEF_TRACK_DESIGN(small, 11112) {
  member(design, 609, 939, 64, 490);
  return design;
}

REEF_TRACK_DESIGN(small, 11113) {
  member(design, 616, 931, 60, 436, true);
  return design;
}

REEF_TRACK_DESIGN(small, 11114) {
  member(design, 601, 937, 62, 444, true);
  return design;
}

REEF_TRACK_DESIGN(small, 11115) {
  member(design, 599, 940, 64, 466);
  return design;
}

}  // namespace
}  // namespace reef::authoring
