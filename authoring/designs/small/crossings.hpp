// The open small crossings as a table: one row per track, read by its design and by its facts.
#pragma once

#include <cstdint>

#include "authoring/design.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring::crossings {

/// An opening taken from another crossing: its first `lead_steps` + 1 records under `t` and then `then`, or the
/// whole of it (`whole`) with the rotation of those records set to the row's own.
struct Image {
  std::int32_t of = 0;  // 0: no image, the row lays its own opening
  Transform t = Transform::shift(0, 0);
  Transform then = Transform::shift(0, 0);
  UpAs up = UpAs::deg360;
  bool whole = false;
};

/// A record whose position the text states.
struct Pin {
  std::int32_t record = 0, x = 0, y = 0;
};

/// One open crossing. Record 1 is (x, y) facing `rotation`, and the lead-in is `lead_steps` steps of (dx, dy) at
/// that rotation; the course then runs at `speed`, straight along the rotation for `straight` records, turns by
/// `turn` degrees over `turn_records`, goes on at `then_speed` where one is given, and wanders to `total` records
/// in all before it leaves. Where the lead-in's step is the rounded rotation itself (a level or upright lead-in)
/// the straight course repeats that step until its first half step, so `half_step_first` puts that half step on
/// the first course step: the lead-in a reader sees then ends where the design's does. A row with an image takes
/// its opening from the other track, and record 1 is pinned to the row's.
struct Crossing {
  std::int32_t id;
  std::int32_t x, y, rotation;
  std::int32_t dx, dy, lead_steps;
  std::int32_t about = 0;  // the stated length, "about N" records; 0 where only the series' range is stated
  Image image = {};
  double speed = 0.0;  // 0 with a whole image: no course of its own
  std::int32_t straight = 0;
  double turn = 0.0;
  std::int32_t turn_records = 0;
  double then_speed = 0.0;
  std::int32_t total = 0;
  bool half_step_first = false;
  bool avoid_up = false;  // the wander and the exit never face exactly up (only the listed tracks write 360)
  double end_beyond_min = 0.0, end_beyond_max = 0.0;  // 0: the fill's own
  bool half_steps_after_straight = false;  // the cadence starts where the straight part ends
  std::int32_t keep_rotations_through = 85;  // the rotations the opening fixes, left as laid
  Pin pin = {};
};

inline constexpr Crossing kRows[] = {
    // Speed 2: 101 to 114. 108, 113 run level below the field and then turn up into it.
    {.id = 101, .x = -300, .y = 330, .rotation = 69, .dx = 2, .dy = 1, .lead_steps = 145,
     .speed = 2, .straight = 40, .total = 1180},
    {.id = 102, .x = -330, .y = -120, .rotation = 74, .dx = 2, .dy = 1, .lead_steps = 158,
     .speed = 2, .straight = 40, .total = 1400},
    {.id = 104, .x = -270, .y = 546, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 130,
     .speed = 2, .straight = 60, .total = 1040, .half_step_first = true},
    {.id = 105, .x = -320, .y = 560, .rotation = 123, .dx = 2, .dy = -1, .lead_steps = 155,
     .speed = 2, .straight = 40, .total = 900},
    {.id = 106, .x = 998, .y = -300, .rotation = 360, .dx = 0, .dy = 2, .lead_steps = 145,
     .speed = 2, .straight = 40, .total = 1320, .half_step_first = true},
    {.id = 107, .x = 1300, .y = 990, .rotation = 216, .dx = -1, .dy = -2, .lead_steps = 168,
     .speed = 2, .straight = 40, .total = 1250},
    {.id = 108, .x = -264, .y = -51, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 142,
     .speed = 2, .turn = -50, .turn_records = 40, .total = 1500},
    {.id = 112, .x = -260, .y = 578, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 125,
     .speed = 2, .straight = 60, .total = 970, .half_step_first = true},
    {.id = 113, .x = -300, .y = -22, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 150,
     .speed = 2, .turn = -40, .turn_records = 40, .total = 830},
    {.id = 114, .x = -340, .y = 279, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 165,
     .speed = 2, .straight = 60, .total = 1110, .half_step_first = true},
    // Speed 2 from the upper left and from below.
    {.id = 1002, .x = -51, .y = 946, .rotation = 158, .dx = 1, .dy = -2, .lead_steps = 145, .about = 530,
     .speed = 2, .straight = 20, .total = 530},
    {.id = 1007, .x = -156, .y = 731, .rotation = 157, .dx = 1, .dy = -2, .lead_steps = 146, .about = 560,
     .speed = 2, .straight = 20, .total = 560},
    {.id = 1029, .x = 71, .y = -310, .rotation = 360, .dx = 0, .dy = 2, .lead_steps = 150, .about = 460,
     .speed = 2, .straight = 20, .total = 460, .half_step_first = true},
    // 3001 to 3010. After 68 steps of (3, 1) or (3, -1) 3001 and 3002 go on along the rotation itself, a kink of
    // 7 to 9 degrees, 3001 holding its rotation through record 95 before the first half step.
    {.id = 3001, .x = -320, .y = -140, .rotation = 63, .dx = 3, .dy = 1, .lead_steps = 68,
     .speed = 3, .straight = 27, .total = 870, .half_steps_after_straight = true, .keep_rotations_through = 95},
    {.id = 3002, .x = -300, .y = 820, .rotation = 115, .dx = 3, .dy = -1, .lead_steps = 68,
     .speed = 3, .straight = 27, .total = 840, .half_steps_after_straight = true},
    {.id = 3003, .x = -330, .y = 350, .rotation = 90, .dx = 3, .dy = 0, .lead_steps = 107,
     .speed = 3, .straight = 40, .total = 805, .half_step_first = true},
    {.id = 3004, .x = -300, .y = 500, .rotation = 109, .dx = 2, .dy = -1, .lead_steps = 145,
     .speed = 2, .straight = 40, .total = 770},
    {.id = 3005, .x = -290, .y = 760, .rotation = 128, .dx = 2, .dy = -1, .lead_steps = 140,
     .speed = 2, .straight = 40, .total = 740},
    {.id = 3006, .x = 1420, .y = 700, .rotation = 233, .dx = -2, .dy = -1, .lead_steps = 137,
     .speed = 2, .straight = 40, .total = 710, .avoid_up = true},
    {.id = 3007, .x = 945, .y = 950, .rotation = 237, .dx = -2, .dy = -1, .lead_steps = 140,
     .speed = 2, .turn = -45, .turn_records = 60, .total = 675, .avoid_up = true},
    {.id = 3008, .x = -310, .y = 720, .rotation = 119, .dx = 2, .dy = -1, .lead_steps = 150,
     .speed = 2, .straight = 40, .total = 640},
    {.id = 3009, .x = 199, .y = -300, .rotation = 29, .dx = 1, .dy = 2, .lead_steps = 145,
     .speed = 2, .straight = 40, .total = 610, .avoid_up = true},
    {.id = 3010, .x = 1126, .y = -290, .rotation = 327, .dx = -1, .dy = 2, .lead_steps = 140,
     .speed = 2, .straight = 40, .total = 580},
    // Speed 1: a half step at 1 or 1.5 would round to no move at all, so these courses go without. 4003 runs
    // level above the field and turns down into it; 4007 is 4004 turned half a turn about the centre and moved by
    // (11, -2), step for step over the whole track, its lead-in facing 55, 5 degrees off the image's 50.
    {.id = 4001, .x = -351, .y = 287, .rotation = 90, .dx = 1, .dy = 0, .lead_steps = 341,
     .speed = 1.5, .straight = 200, .total = 1800},
    {.id = 4002, .x = -267, .y = -183, .rotation = 57, .dx = 1, .dy = 1, .lead_steps = 255,
     .speed = 1.5, .straight = 100, .total = 1500},
    {.id = 4003, .x = -164, .y = 678, .rotation = 90, .dx = 1, .dy = 0, .lead_steps = 200,
     .speed = 1.5, .turn = 30, .turn_records = 60, .total = 1300},
    {.id = 4004, .x = 1305, .y = 874, .rotation = 230, .dx = -1, .dy = -1, .lead_steps = 225,
     .speed = 1.5, .straight = 100, .total = 1400, .avoid_up = true},
    {.id = 4005, .x = 1163, .y = -257, .rotation = 319, .dx = -1, .dy = 1, .lead_steps = 247,
     .speed = 1.5, .straight = 100, .total = 1650},
    {.id = 4006, .x = 724, .y = 898, .rotation = 180, .dx = 0, .dy = -1, .lead_steps = 248,
     .speed = 1.5, .straight = 150, .total = 1200},
    {.id = 4007, .x = -158, .y = -236, .rotation = 55, .dx = 1, .dy = 1, .lead_steps = 225,
     .image = {.of = 4004, .t = Transform::half_turn(568, 320), .then = Transform::shift(11, -2), .whole = true}},
    {.id = 30002, .x = -53, .y = 740, .rotation = 138, .dx = 1, .dy = -1, .lead_steps = 95,
     .speed = 1.5, .straight = 60, .total = 840},
    // On x = -44 just left of the field, down and (10001, 10000 mirrored about y = 321 over its lead-in, facing
    // up written as 0) up, then a turn into the field; and from above.
    {.id = 10000, .x = -44, .y = 722, .rotation = 180, .dx = 0, .dy = -3, .lead_steps = 92, .about = 900,
     .speed = 3, .turn = -70, .turn_records = 50, .total = 900},
    {.id = 10001, .x = -44, .y = -80, .rotation = 0, .dx = 0, .dy = 3, .lead_steps = 92, .about = 980,
     .image = {.of = 10000, .t = Transform::mirror_y(321), .up = UpAs::deg0},
     .speed = 3, .turn = 65, .turn_records = 50, .total = 980},
    {.id = 10003, .x = 137, .y = 1045, .rotation = 180, .dx = 0, .dy = -4, .lead_steps = 100, .about = 530,
     .speed = 4, .straight = 30, .total = 530, .half_step_first = true},
    {.id = 10004, .x = 284, .y = 1041, .rotation = 180, .dx = 0, .dy = -3, .lead_steps = 130, .about = 550,
     .speed = 3, .straight = 30, .total = 550, .half_step_first = true},
    // 10014 to 10016; 10016 is 10015 turned half a turn about (567, 322) over its whole lead-in.
    {.id = 10014, .x = -382, .y = 119, .rotation = 59, .dx = 3, .dy = 2, .lead_steps = 120, .about = 570,
     .speed = 3.6, .straight = 40, .total = 570},
    {.id = 10015, .x = 1255, .y = 777, .rotation = 249, .dx = -3, .dy = -1, .lead_steps = 120, .about = 560,
     .speed = 3, .straight = 40, .total = 560},
    {.id = 10016, .x = -121, .y = -133, .rotation = 69, .dx = 3, .dy = 1, .lead_steps = 120, .about = 580,
     .image = {.of = 10015, .t = Transform::half_turn(567, 322)}, .speed = 3, .straight = 40, .total = 580},
    // The far-out crossings. 10018 is 10017 mirrored about y = 320 and moved by (-16, 18), step for step over
    // the whole track, its lead-in facing 159, 5 degrees off the image's 164; 10022 is 10021 turned half a turn
    // about (566, 321) over its whole lead-in.
    {.id = 10017, .x = -295, .y = -233, .rotation = 16, .dx = 1, .dy = 2, .lead_steps = 275, .about = 1400,
     .speed = 2, .straight = 60, .total = 1400, .end_beyond_min = 215, .end_beyond_max = 390},
    {.id = 10018, .x = -311, .y = 891, .rotation = 159, .dx = 1, .dy = -2, .lead_steps = 275, .about = 1400,
     .image = {.of = 10017, .t = Transform::mirror_y(320), .then = Transform::shift(-16, 18), .whole = true}},
    {.id = 10019, .x = -504, .y = 402, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 247, .about = 1100,
     .speed = 2, .straight = 60, .total = 1100, .half_step_first = true},
    {.id = 10020, .x = 1588, .y = 218, .rotation = 270, .dx = -2, .dy = 0, .lead_steps = 221, .about = 1100,
     .speed = 2, .straight = 60, .total = 1100, .half_step_first = true},
    {.id = 10021, .x = 375, .y = -472, .rotation = 360, .dx = 0, .dy = 2, .lead_steps = 230, .about = 790,
     .speed = 2, .straight = 40, .total = 790, .half_step_first = true},
    {.id = 10022, .x = 757, .y = 1114, .rotation = 180, .dx = 0, .dy = -2, .lead_steps = 230, .about = 820,
     .image = {.of = 10021, .t = Transform::half_turn(566, 321)},
     .speed = 2, .straight = 40, .total = 820, .half_step_first = true},
    // 10025: straight in at 6, already inside the field after 91 records, and then a long stay in it.
    {.id = 10025, .x = 1229, .y = 839, .rotation = 244, .dx = -5, .dy = -3, .lead_steps = 90, .about = 4700,
     .speed = 6, .straight = 20, .then_speed = 4, .total = 4800, .pin = {91, 779, 569}},
    // 20001, 20002; 20002 is 20001 mirrored about y = 320 and moved by (-21, -14) over its lead-in.
    {.id = 20001, .x = 560, .y = 886, .rotation = 180, .dx = 0, .dy = -2, .lead_steps = 118, .about = 570,
     .speed = 2, .straight = 40, .total = 570, .half_step_first = true, .avoid_up = true},
    {.id = 20002, .x = 539, .y = -260, .rotation = 360, .dx = 0, .dy = 2, .lead_steps = 118, .about = 560,
     .image = {.of = 20001, .t = Transform::mirror_y(320), .then = Transform::shift(-21, -14)},
     .speed = 2, .straight = 40, .total = 560, .half_step_first = true},
    // 30056, 30060 to 30066. 30061 is 30060 moved 159 units down over its lead-in; 30062 and 30066 run level
    // below the field and on its bottom edge line, then turn up into it.
    {.id = 30056, .x = 1664, .y = 334, .rotation = 254, .dx = -2, .dy = -1, .lead_steps = 259,
     .speed = 2, .straight = 40, .total = 1100},
    {.id = 30060, .x = -365, .y = 150, .rotation = 54, .dx = 2, .dy = 1, .lead_steps = 175, .about = 970,
     .speed = 2, .straight = 40, .total = 970},
    {.id = 30061, .x = -365, .y = -9, .rotation = 54, .dx = 2, .dy = 1, .lead_steps = 175, .about = 1000,
     .image = {.of = 30060, .t = Transform::shift(0, -159)}, .speed = 2, .straight = 40, .total = 1000},
    {.id = 30062, .x = -200, .y = -56, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 110,
     .speed = 2, .turn = -50, .turn_records = 40, .total = 880},
    {.id = 30064, .x = -381, .y = 217, .rotation = 107, .dx = 2, .dy = -1, .lead_steps = 150,
     .speed = 2, .straight = 30, .turn = -40, .turn_records = 40, .total = 1050},
    {.id = 30065, .x = -336, .y = 298, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 163,
     .speed = 2, .straight = 60, .total = 920, .half_step_first = true},
    {.id = 30066, .x = -314, .y = 0, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 150,
     .speed = 2, .turn = -35, .turn_records = 40, .total = 1020},
};

}  // namespace reef::authoring::crossings
