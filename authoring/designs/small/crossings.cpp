// Small crossings: a straight opening at one speed (1, 2, 3, 4 or 6), its lead-in lasting through the whole
// opening, then a course that crosses the field and, for the long ones, wanders in it before leaving.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "authoring/designs/small/crossings_common.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {
namespace {

using crossing_design::settled;

// Where a crossing starts and its lead-in: `steps` steps of (dx, dy) at the start rotation.
struct Opening {
  std::int32_t x, y, rotation, dx, dy, steps;
};

// How the course goes on after the lead-in: at `speed`, straight along the rotation for `straight_records`, then
// wandering to `total` records in all. Where the lead-in's step is the rounded rotation itself (a level or
// upright lead-in), the straight course repeats that step until its first half step, so `half_step_first`
// puts that half step on the first course step: the lead-in a reader sees then ends where the design's does.
struct Course {
  double speed;
  std::int32_t straight_records;
  std::int32_t total;
  std::uint32_t seed;
  bool half_step_first = false;
  bool avoid_up = false;  // the wander and the exit never face exactly up (only the listed tracks write 360)
};

Design& open(Design& d, const Opening& o) { return d.start(o.x, o.y, o.rotation).lead_in(o.dx, o.dy, o.steps); }

// A half step at speed 1 or 1.5 would round to no move at all, so slow courses go without.
void cross(Design& d, const Course& c) {
  d.speed(c.speed);
  // A first mark under half a step puts the half step on the very next step.
  if (c.speed >= 2.0) d.half_steps_every(85, c.half_step_first ? 0.25 : 0.0);
  if (c.straight_records > 0) d.straight(c.straight_records);
  d.fill(c.total, {.speed = c.speed, .seed = c.seed, .avoid_up = c.avoid_up});
}

// The first `records` records of another small track under the transforms, applied in order; nothing (and the
// design failed) when that track does not build.
std::optional<std::vector<TrackPoint>> image(Design& d, std::int32_t id, std::size_t records,
                                             std::initializer_list<Transform> ts, UpAs up = UpAs::deg360) {
  const auto base = built_track(SizeClass::small, id);
  if (!base) {
    d.fail(base.error().message);
    return std::nullopt;
  }
  std::vector<TrackPoint> out = first(*base, records);
  for (const Transform& t : ts) out = transformed(out, t, up);
  return out;
}

// ---- speed 2, 101 to 114 --------------------------------------------------------------------------------------

REEF_TRACK_DESIGN(small, 101) {
  open(design, {-300, 330, 69, 2, 1, 145});
  cross(design, {2, 40, 1180, 101});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 102) {
  open(design, {-330, -120, 74, 2, 1, 158});
  cross(design, {2, 40, 1400, 102});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 104) {
  open(design, {-270, 546, 90, 2, 0, 130});
  cross(design, {2, 60, 1040, 104, true});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 105) {
  open(design, {-320, 560, 123, 2, -1, 155});
  cross(design, {2, 40, 900, 105});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 106) {
  open(design, {998, -300, 360, 0, 2, 145});
  cross(design, {2, 40, 1320, 106, true});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 107) {
  open(design, {1300, 990, 216, -1, -2, 168});
  cross(design, {2, 40, 1250, 107});
  return settled(design);
}

// Level along y = -51 below the field, then up into it.
REEF_TRACK_DESIGN(small, 108) {
  open(design, {-264, -51, 90, 2, 0, 142});
  design.speed(2).half_steps_every(85).turn_by(-50, 40);
  design.fill(1500, {.speed = 2, .seed = 108});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 112) {
  open(design, {-260, 578, 90, 2, 0, 125});
  cross(design, {2, 60, 970, 112, true});
  return settled(design);
}

// Level along y = -22 below the field, then up into it.
REEF_TRACK_DESIGN(small, 113) {
  open(design, {-300, -22, 90, 2, 0, 150});
  design.speed(2).half_steps_every(85).turn_by(-40, 40);
  design.fill(830, {.speed = 2, .seed = 113});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 114) {
  open(design, {-340, 279, 90, 2, 0, 165});
  cross(design, {2, 60, 1110, 114, true});
  return settled(design);
}

// ---- speed 2 from the upper left and from below: 1002, 1007, 1029 ------------------------------------------------

REEF_TRACK_DESIGN(small, 1002) {
  open(design, {-51, 946, 158, 1, -2, 145});
  cross(design, {2, 20, 530, 1002});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 1007) {
  open(design, {-156, 731, 157, 1, -2, 146});
  cross(design, {2, 20, 560, 1007});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 1029) {
  open(design, {71, -310, 360, 0, 2, 150});
  cross(design, {2, 20, 460, 1029, true});
  return settled(design);
}

// ---- 3001 to 3010 ------------------------------------------------------------------------------------------------

// After 68 steps of (3, 1) the path goes on along the rotation 63 itself: a kink of 8.6 degrees, the rotation
// held through record 95 before the first half step.
REEF_TRACK_DESIGN(small, 3001) {
  open(design, {-320, -140, 63, 3, 1, 68});
  design.speed(3).straight(27).half_steps_every(85);
  design.fill(870, {.speed = 3, .seed = 3001});
  return settled(design, 95);
}

// The same kink from (3, -1) to the rotation 115.
REEF_TRACK_DESIGN(small, 3002) {
  open(design, {-300, 820, 115, 3, -1, 68});
  design.speed(3).straight(27).half_steps_every(85);
  design.fill(840, {.speed = 3, .seed = 3002});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 3003) {
  open(design, {-330, 350, 90, 3, 0, 107});
  cross(design, {3, 40, 805, 3003, true});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 3004) {
  open(design, {-300, 500, 109, 2, -1, 145});
  cross(design, {2, 40, 770, 3004});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 3005) {
  open(design, {-290, 760, 128, 2, -1, 140});
  cross(design, {2, 40, 740, 3005});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 3006) {
  open(design, {1420, 700, 233, -2, -1, 137});
  cross(design, {.speed = 2, .straight_records = 40, .total = 710, .seed = 3006, .avoid_up = true});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 3007) {
  open(design, {945, 950, 237, -2, -1, 140});
  design.speed(2).half_steps_every(85).turn_by(-45, 60);
  design.fill(675, {.speed = 2, .seed = 3007, .avoid_up = true});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 3008) {
  open(design, {-310, 720, 119, 2, -1, 150});
  cross(design, {2, 40, 640, 3008});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 3009) {
  open(design, {199, -300, 29, 1, 2, 145});
  cross(design, {.speed = 2, .straight_records = 40, .total = 610, .seed = 3009, .avoid_up = true});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 3010) {
  open(design, {1126, -290, 327, -1, 2, 140});
  cross(design, {2, 40, 580, 3010});
  return settled(design);
}

// ---- speed 1: 4001 to 4007, 30002 --------------------------------------------------------------------------------

REEF_TRACK_DESIGN(small, 4001) {
  open(design, {-351, 287, 90, 1, 0, 341});
  cross(design, {1.5, 200, 1800, 4001});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 4002) {
  open(design, {-267, -183, 57, 1, 1, 255});
  cross(design, {1.5, 100, 1500, 4002});
  return settled(design);
}

// Level along y = 678 above the field, then down into it.
REEF_TRACK_DESIGN(small, 4003) {
  open(design, {-164, 678, 90, 1, 0, 200});
  design.speed(1.5).turn_by(30, 60);
  design.fill(1300, {.speed = 1.5, .seed = 4003});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 4004) {
  open(design, {1305, 874, 230, -1, -1, 225});
  cross(design, {.speed = 1.5, .straight_records = 100, .total = 1400, .seed = 4004, .avoid_up = true});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 4005) {
  open(design, {1163, -257, 319, -1, 1, 247});
  cross(design, {1.5, 100, 1650, 4005});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 4006) {
  open(design, {724, 898, 180, 0, -1, 248});
  cross(design, {1.5, 150, 1200, 4006});
  return settled(design);
}

// 4004 turned half a turn about the centre and moved by (11, -2), step for step over the whole track; its lead-in
// faces 55, 5 degrees off the image's 50.
REEF_TRACK_DESIGN(small, 4007) {
  auto records = image(design, 4004, 100000, {Transform::half_turn(568, 320), Transform::shift(11, -2)});
  if (!records) return design;
  for (std::size_t i = 0; i <= 225 && i < records->size(); ++i) (*records)[i].rotation = 55;
  design.start_with(*records);
  return design;
}

REEF_TRACK_DESIGN(small, 30002) {
  open(design, {-53, 740, 138, 1, -1, 95});
  cross(design, {1.5, 60, 840, 30002});
  return settled(design);
}

// ---- 10000 to 10004 on x = -44 and from above ---------------------------------------------------------------------

// Down along x = -44 just left of the field, then a turn into it.
REEF_TRACK_DESIGN(small, 10000) {
  open(design, {-44, 722, 180, 0, -3, 92});
  design.speed(3).half_steps_every(85).turn_by(-70, 50);
  design.fill(900, {.speed = 3, .seed = 10000});
  return settled(design);
}

// 10000 mirrored about y = 321 over its lead-in, facing up written as 0; then a turn into the field of its own.
REEF_TRACK_DESIGN(small, 10001) {
  const auto records = image(design, 10000, 93, {Transform::mirror_y(321)}, UpAs::deg0);
  if (!records) return design;
  design.start_with(*records).up_as(UpAs::deg0);
  design.speed(3).half_steps_every(85).turn_by(65, 50);
  design.fill(980, {.speed = 3, .seed = 10001});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 10003) {
  open(design, {137, 1045, 180, 0, -4, 100});
  cross(design, {4, 30, 530, 10003, true});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 10004) {
  open(design, {284, 1041, 180, 0, -3, 130});
  cross(design, {3, 30, 550, 10004, true});
  return settled(design);
}

// ---- 10014 to 10016 ----------------------------------------------------------------------------------------------

REEF_TRACK_DESIGN(small, 10014) {
  open(design, {-382, 119, 59, 3, 2, 120});
  cross(design, {3.6, 40, 570, 10014});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 10015) {
  open(design, {1255, 777, 249, -3, -1, 120});
  cross(design, {3, 40, 560, 10015});
  return settled(design);
}

// 10015 turned half a turn about (567, 322) over its whole lead-in, then a course of its own.
REEF_TRACK_DESIGN(small, 10016) {
  const auto records = image(design, 10015, 121, {Transform::half_turn(567, 322)});
  if (!records) return design;
  design.start_with(*records);
  cross(design, {3, 40, 580, 10016});
  return settled(design);
}

// ---- the far-out crossings 10017 to 10022 -------------------------------------------------------------------------

REEF_TRACK_DESIGN(small, 10017) {
  open(design, {-295, -233, 16, 1, 2, 275});
  design.speed(2).half_steps_every(85).straight(60);
  design.fill(1400, {.speed = 2, .seed = 10017, .end_beyond_min = 215.0, .end_beyond_max = 390.0});
  return settled(design);
}

// 10017 mirrored about y = 320 and moved by (-16, 18), step for step over the whole track; its lead-in faces
// 159, 5 degrees off the image's 164.
REEF_TRACK_DESIGN(small, 10018) {
  auto records = image(design, 10017, 100000, {Transform::mirror_y(320), Transform::shift(-16, 18)});
  if (!records) return design;
  for (std::size_t i = 0; i <= 275 && i < records->size(); ++i) (*records)[i].rotation = 159;
  design.start_with(*records);
  return design;
}

REEF_TRACK_DESIGN(small, 10019) {
  open(design, {-504, 402, 90, 2, 0, 247});
  cross(design, {2, 60, 1100, 10019, true});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 10020) {
  open(design, {1588, 218, 270, -2, 0, 221});
  cross(design, {2, 60, 1100, 10020, true});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 10021) {
  open(design, {375, -472, 360, 0, 2, 230});
  cross(design, {2, 40, 790, 10021, true});
  return settled(design);
}

// 10021 turned half a turn about (566, 321) over its whole lead-in, then a course of its own.
REEF_TRACK_DESIGN(small, 10022) {
  const auto records = image(design, 10021, 231, {Transform::half_turn(566, 321)});
  if (!records) return design;
  design.start_with(*records);
  cross(design, {2, 40, 820, 10022, true});
  return settled(design);
}

// ---- 10025: straight in at 6 and then a long stay in the field ----------------------------------------------------

REEF_TRACK_DESIGN(small, 10025) {
  open(design, {1229, 839, 244, -5, -3, 90});
  design.pin(91, 779, 569);
  design.speed(6).half_steps_every(85).straight(20).speed(4);
  design.fill(4800, {.speed = 4, .seed = 10025});
  return settled(design);
}

// ---- 20001, 20002 ------------------------------------------------------------------------------------------------

REEF_TRACK_DESIGN(small, 20001) {
  open(design, {560, 886, 180, 0, -2, 118});
  cross(design,
        {.speed = 2, .straight_records = 40, .total = 570, .seed = 20001, .half_step_first = true, .avoid_up = true});
  return settled(design);
}

// 20001 mirrored about y = 320 and moved by (-21, -14) over its lead-in; then a course of its own.
REEF_TRACK_DESIGN(small, 20002) {
  const auto records = image(design, 20001, 119, {Transform::mirror_y(320), Transform::shift(-21, -14)});
  if (!records) return design;
  design.start_with(*records);
  cross(design, {2, 40, 560, 20002, true});
  return settled(design);
}

// ---- 30056, 30060 to 30066 ---------------------------------------------------------------------------------------

REEF_TRACK_DESIGN(small, 30056) {
  open(design, {1664, 334, 254, -2, -1, 259});
  cross(design, {2, 40, 1100, 30056});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 30060) {
  open(design, {-365, 150, 54, 2, 1, 175});
  cross(design, {2, 40, 970, 30060});
  return settled(design);
}

// 30060 moved 159 units down over its lead-in; then a course of its own.
REEF_TRACK_DESIGN(small, 30061) {
  const auto records = image(design, 30060, 176, {Transform::shift(0, -159)});
  if (!records) return design;
  design.start_with(*records);
  cross(design, {2, 40, 1000, 30061});
  return settled(design);
}

// Level along y = -56 below the field, then up into it.
REEF_TRACK_DESIGN(small, 30062) {
  open(design, {-200, -56, 90, 2, 0, 110});
  design.speed(2).half_steps_every(85).turn_by(-50, 40);
  design.fill(880, {.speed = 2, .seed = 30062});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 30064) {
  open(design, {-381, 217, 107, 2, -1, 150});
  design.speed(2).half_steps_every(85).straight(30).turn_by(-40, 40);
  design.fill(1050, {.speed = 2, .seed = 30064});
  return settled(design);
}

REEF_TRACK_DESIGN(small, 30065) {
  open(design, {-336, 298, 90, 2, 0, 163});
  cross(design, {2, 60, 920, 30065, true});
  return settled(design);
}

// Level along the bottom edge line y = 0, then up into the field.
REEF_TRACK_DESIGN(small, 30066) {
  open(design, {-314, 0, 90, 2, 0, 150});
  design.speed(2).half_steps_every(85).turn_by(-35, 40);
  design.fill(1020, {.speed = 2, .seed = 30066});
  return settled(design);
}

}  // namespace
}  // namespace reef::authoring
