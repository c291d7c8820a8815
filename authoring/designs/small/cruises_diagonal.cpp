// Small cruises at speed 5 and 6 with long lead-ins: the diagonal four 10005, 10006, 10007 and 10012, images of
// one another from four sides, and 10002 and 10013.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

// ---- the diagonal four --------------------------------------------------------------------------------------

// Every member is laid out in 10005's frame and carried to its own side by a transform, so its opening is the
// image of 10005's record for record. Only the record where the turn towards level begins differs, and the
// course after the opening.
struct DiagonalCourse {
  std::int32_t turn_from;   // the first record whose rotation has left 136, in 10005's frame
  std::int32_t total;       // records in all
  double swing_deg;         // the course swings counter-clockwise by this much, then back, in 10005's frame
  std::uint32_t seed;       // of the wander before the exit
};

// In from beyond the left edge, 81 steps of (3, -4) facing 136 to (2, 159) on the edge; on along the rotation,
// not the step, so the path kinks by 7 degrees onto the line it faces. The first course step is a half step so
// that the lead-in holds exactly 81 steps. Then an eased turn towards level near the bottom, a swing up into
// the field and back, and a wander to the exit.
void diagonal_in_10005_frame(Design& d, const DiagonalCourse& c) {
  d.start(-241, 483, 136).lead_in(3, -4, 81).speed(5).half_steps_at({83}).straight(1).half_steps_every(85);
  if (c.turn_from > 84) d.straight(c.turn_from - 84);
  // 46 degrees, eased in so that the first records stay within a unit of the straight line.
  d.turn_by(-4, 6).turn_by(-36, 28).turn_by(-6, 8);
  d.straight(20);
  d.turn_by(-c.swing_deg, 40).straight(30).turn_by(c.swing_deg * 1.6, 60);
  d.fill(c.total, {.speed = 5, .seed = c.seed});
}

REEF_TRACK_DESIGN(small, 10005) {
  diagonal_in_10005_frame(design, {.turn_from = 91, .total = 390, .swing_deg = 22, .seed = 10005});
  design.pin(1, -241, 483, 136).pin(82, 2, 159, 136).pin_rotation(90, 136).pin_length(390);
  return design;
}

// From the right heading down-left: 10005 mirrored about x = 568 and moved by (3, 5).
REEF_TRACK_DESIGN(small, 10006) {
  diagonal_in_10005_frame(design, {.turn_from = 87, .total = 380, .swing_deg = 18, .seed = 10006});
  design.finish({.image = {Transform::mirror_x(568), Transform::shift(3, 5)}});
  design.pin(1, 1380, 488, 224).pin_rotation(86, 224).pin_length(380);
  return design;
}

// From the right heading up-left: 10005 turned half a turn about the centre and moved by (6, 0).
REEF_TRACK_DESIGN(small, 10007) {
  diagonal_in_10005_frame(design, {.turn_from = 86, .total = 390, .swing_deg = 26, .seed = 10007});
  design.finish({.image = {Transform::half_turn(568, 320), Transform::shift(6, 0)}});
  design.pin(1, 1383, 157, 316).pin_rotation(85, 316).pin_length(390);
  return design;
}

// From the left heading up-right: 10005 mirrored about y = 320 and moved by (-1, -1).
REEF_TRACK_DESIGN(small, 10012) {
  diagonal_in_10005_frame(design, {.turn_from = 90, .total = 410, .swing_deg = 20, .seed = 10012});
  design.finish({.image = {Transform::mirror_y(320), Transform::shift(-1, -1)}});
  design.pin(1, -242, 156, 44).pin_rotation(89, 44).pin_length(410);
  return design;
}

// ---- 10002 and 10013 ----------------------------------------------------------------------------------------

// Straight down at x = 2 to a few units inside the top edge, then a counter-clockwise bend away from the left
// edge from record 84 on, 10 degrees by record 102, and on across the field.
REEF_TRACK_DESIGN(small, 10002) {
  design.start(2, 1045, 180).lead_in(0, -5, 82).speed(5).half_steps_every(85);
  design.turn_by(-9.999, 19).turn_by(-25, 50).straight(40);
  design.fill(560, {.speed = 5, .seed = 10002});
  design.pin(83, 2, 635, 180).pin_rotation(84, 179).pin_rotation(102, 170).pin_length(560);
  return design;
}

// In from the left rising along 59, clockwise to level (88) by record 95, held level into the field.
REEF_TRACK_DESIGN(small, 10013) {
  design.start(-414, 120, 59).lead_in(5, 3, 67).speed(6).half_steps_every(85);
  design.turn_by(29, 27).straight(40);
  design.fill(390, {.speed = 6, .seed = 10013});
  design.pin(68, -79, 321, 59).pin_rotation(95, 88).pin_length(390);
  return design;
}

}  // namespace
}  // namespace reef::authoring
