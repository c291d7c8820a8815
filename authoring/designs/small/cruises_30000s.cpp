// Small cruises of the 30000 series: 30001, 30005, 30006, 30007, 30017, 30023 and 30057. Each opens as the
// family table has it and then wanders at its course speed to the exit.
#include <cstdint>

#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

// Where a course goes on along the lead-in's own line, its first step is a half step: otherwise the first
// rounded step would repeat the lead-in step and the lead-in would run one step longer than it does.
Design& half_step_first(Design& d, double course_speed) {
  const std::int32_t first = d.record_count() + 1;
  return d.speed(course_speed).half_steps_at({first}).straight(1).half_steps_every(85);
}

// From beyond the bottom-right corner up-left along 315, 38 steps of (-4, 4) to just beyond the right edge; a
// clockwise bend of 6 degrees in the opening.
REEF_TRACK_DESIGN(small, 30001) {
  design.start(1299, -37, 315).lead_in(-4, 4, 38);
  half_step_first(design, 6).straight(6).turn_by(6, 40);
  design.fill(470, {.speed = 6, .seed = 30001});
  design.pin(39, 1147, 115, 315).pin_length(470);
  return design;
}

// In over the bottom-left corner along 76, then counter-clockwise 72 degrees to head up (4) by record 101.
REEF_TRACK_DESIGN(small, 30005) {
  design.start(-202, -3, 76).lead_in(6, 1, 35).speed(6).half_steps_every(85);
  design.turn_by(-72.001, 65);
  design.fill(520, {.speed = 6, .seed = 30005});
  design.pin(36, 8, 32, 76).pin_rotation(101, 4).pin_length(520);
  return design;
}

// A short lead-in at 3 below the bottom-left corner, on at 3, then up to 4 while turning clockwise 10 degrees
// to 82 by record 101.
REEF_TRACK_DESIGN(small, 30006) {
  design.start(-147, -60, 72).lead_in(3, 1, 50);
  half_step_first(design, 3).straight(20);
  design.speed(4).turn_by(9.999, 29);
  design.fill(560, {.speed = 4, .seed = 30006});
  design.pin(51, 3, -10, 72).pin_rotation(101, 82).pin_length(560);
  return design;
}

// Down from above the top-left at 4, a clockwise bend of 6 degrees in the opening.
REEF_TRACK_DESIGN(small, 30007) {
  design.start(39, 875, 170).lead_in(1, -4, 52);
  half_step_first(design, 4).turn_by(6, 30);
  design.fill(440, {.speed = 4, .seed = 30007});
  design.pin(53, 91, 667, 170).pin_length(440);
  return design;
}

// Up-right from beyond the bottom-left corner: 68 steps of (1, 3) facing 30, then along the rotation itself
// (a kink of 12 degrees) at the lead-in's speed, a clockwise bend of 5 degrees, and 4 after the opening.
REEF_TRACK_DESIGN(small, 30017) {
  design.start(-76, -212, 30).lead_in(1, 3, 68);
  half_step_first(design, 3).turn_by(5, 16);
  design.speed(4);
  design.fill(600, {.speed = 4, .seed = 30017});
  design.pin(69, -8, -8, 30).pin_length(600);
  return design;
}

// 63 steps of (2, -1) facing 131 from beyond the left edge, then on along 131 itself at 2 and up to 3.
REEF_TRACK_DESIGN(small, 30023) {
  design.start(-144, 633, 131).lead_in(2, -1, 63);
  half_step_first(design, 2).straight(10);
  design.speed(3).straight(20);
  design.fill(640, {.speed = 3, .seed = 30023});
  design.pin(64, -18, 570, 131).pin_rotation(95, 131).pin_length(640);
  return design;
}

// Level in from beyond the right edge, 70 steps of (-6, 0), then a clockwise turn up into the field.
REEF_TRACK_DESIGN(small, 30057) {
  design.start(1594, 67, 270).lead_in(-6, 0, 70).speed(6).half_steps_every(85);
  design.turn_by(40, 50);
  design.fill(420, {.speed = 6, .seed = 2});
  design.pin(71, 1174, 67, 270).pin_rotation(72, 271).pin_length(420);
  return design;
}

}  // namespace
}  // namespace reef::authoring
