// Small cruises whose opening alone is fixed: a lead-in at 3 to 6, a turn that is done by a given record (or, in
// 2001 to 2011, a gentle bend of a few degrees), then a wandering course at the cruise's speed that leaves the
// field.
#include <cstdint>

#include "authoring/registry.hpp"

namespace reef::authoring {
namespace {

// Where a cruise starts and its lead-in: `steps` steps of (dx, dy) at the start rotation.
struct Opening {
  std::int32_t x, y, rotation, dx, dy, steps;
};

Design& open(Design& d, const Opening& o) { return d.start(o.x, o.y, o.rotation).lead_in(o.dx, o.dy, o.steps); }

// Turns by `deg` (positive clockwise) over the records up to `by`, so that record `by` faces the start rotation
// plus `deg`. The path leaves the lead-in's facing at once by a fraction of a degree: the first course record then
// faces another whole degree, so the lead-in holds exactly its stated steps even where the course's first step
// rounds to the lead-in's. The turn ends a hair past the stated value: the course runs straight on from there,
// and of the two whole degrees around the heading the one the path around record `by` agrees with is the
// stated one.
Design& turn_until(Design& d, double deg, std::int32_t by) {
  const double sign = deg < 0 ? -1.0 : 1.0;
  const double lead = 0.6 * sign;
  return d.face(d.heading() + lead).turn_by(deg - lead + 1e-6 * sign, by - d.record_count());
}

// The rest of the track at the cruise's speed: a gentle wander, an exit and a lead-out, `total` records in all.
Design& cruise_on(Design& d, double speed, std::int32_t total, std::uint32_t seed) {
  return d.fill(total, {.speed = speed, .max_turn_deg = 1.0, .seed = seed});
}

// ---- 110, 111, 115: from the left, from above, from the lower left ---------------------------------------------

REEF_TRACK_DESIGN(small, 110) {
  open(design, {-259, 660, 90, 6, 0, 36}).speed(6).half_steps_every(85);
  turn_until(design, 94, 95).pin_rotation(95, 184);
  return cruise_on(design, 6, 400, 110);
}

REEF_TRACK_DESIGN(small, 111) {
  open(design, {487, 833, 229, -5, -4, 36}).speed(6).half_steps_every(85);
  turn_until(design, -29, 93).pin_rotation(93, 200);
  return cruise_on(design, 6, 380, 111);
}

// 51 steps of (2, 2) leave the fish 96 units left of the field on record 52; at 4 it takes the 13 degrees early,
// onto the steeper 52, so that it is in the field before the opening ends. The turn stops short of 52 and the run
// after it holds 52 exactly, so that no record of the run settles on 53.
REEF_TRACK_DESIGN(small, 115) {
  open(design, {-198, 10, 39, 2, 2, 51}).speed(4).half_steps_every(85);
  turn_until(design, 12.9, 64).face(52.0).straight(98 - 64).pin_rotation(98, 52);
  return cruise_on(design, 4, 480, 115);
}

// ---- 1008, 1011, 1021: from below and from beyond the bottom-left corner -----------------------------------------

REEF_TRACK_DESIGN(small, 1008) {
  open(design, {933, -239, 339, -2, 6, 35}).speed(6).half_steps_every(85);
  turn_until(design, -48, 93).pin_rotation(93, 291);
  return cruise_on(design, 6, 530, 1008);
}

REEF_TRACK_DESIGN(small, 1011) {
  open(design, {708, -182, 52, 5, 4, 36}).speed(6).half_steps_every(85);
  turn_until(design, -73, 98).pin_rotation(98, 339);
  return cruise_on(design, 6, 410, 1011);
}

REEF_TRACK_DESIGN(small, 1021) {
  open(design, {-115, -158, 17, 2, 6, 35}).speed(6).half_steps_every(85);
  turn_until(design, 56, 99).pin_rotation(99, 73);
  return cruise_on(design, 6, 520, 1021);
}

// ---- 1025: down from above --------------------------------------------------------------------------------------

// Record 53 is still 116 units above the field: the turn starts gently and takes most of its 39 degrees after the
// fish has come down into the field.
REEF_TRACK_DESIGN(small, 1025) {
  open(design, {95, 964, 180, 0, -4, 52}).speed(4).half_steps_every(85);
  turn_until(design, -6, 83);
  design.turn_by(-33, 96 - 83).pin_rotation(96, 141);
  return cruise_on(design, 4, 510, 1025);
}

// ---- 2001 to 2011 -----------------------------------------------------------------------------------------------

// After the lead-in a bend of `bend` degrees over the rest of the opening and a little beyond, then, for a fish
// still outside the field, a turn of `into_field` degrees over 40 records that brings it in, then the wander.
Design& bend_and_cruise(Design& d, double speed, double bend, std::int32_t total, std::uint32_t seed,
                        double into_field = 0.0) {
  d.speed(speed).half_steps_every(85);
  turn_until(d, bend, 90);
  if (into_field != 0.0) d.turn_by(into_field, 40);
  return cruise_on(d, speed, total, seed);
}

REEF_TRACK_DESIGN(small, 2001) {
  open(design, {1250, -190, 321, -3, 3, 52});
  return bend_and_cruise(design, 4, -12, 440, 2001);
}

// The step (1, 3) at 29 is the rounded facing at 3 only, and 2002 keeps its lead-in's speed through the opening.
// Its 51 steps are the shortest lead-in of the series; those at 4 take 52 or 53.
REEF_TRACK_DESIGN(small, 2002) {
  open(design, {-60, -230, 29, 1, 3, 51});
  return bend_and_cruise(design, 3, 14, 470, 2002);
}

REEF_TRACK_DESIGN(small, 2004) {
  open(design, {843, -260, 349, -1, 4, 52});
  return bend_and_cruise(design, 4, -14, 420, 2004);
}

// Level below the field through the opening, rising only a little, then up into it.
REEF_TRACK_DESIGN(small, 2005) {
  open(design, {-260, -70, 90, 4, 0, 52});
  return bend_and_cruise(design, 4, -8, 490, 2005, -40);
}

REEF_TRACK_DESIGN(small, 2006) {
  open(design, {-270, 200, 70, 4, 1, 52});
  return bend_and_cruise(design, 4, 12, 450, 2006);
}

REEF_TRACK_DESIGN(small, 2007) {
  open(design, {-150, 800, 136, 3, -4, 34});
  return bend_and_cruise(design, 6, -15, 400, 2007);
}

REEF_TRACK_DESIGN(small, 2008) {
  open(design, {-70, 870, 162, 1, -4, 52});
  return bend_and_cruise(design, 4, -16, 460, 2008);
}

// Along above the top-right corner through the opening, bending a little towards level, then down into the
// field.
REEF_TRACK_DESIGN(small, 2009) {
  open(design, {1480, 760, 249, -4, -1, 52});
  return bend_and_cruise(design, 4, 8, 480, 2009, -45);
}

REEF_TRACK_DESIGN(small, 2011) {
  open(design, {52, 830, 149, 2, -3, 53});
  return bend_and_cruise(design, 4, -12, 430, 2011);
}

}  // namespace
}  // namespace reef::authoring
