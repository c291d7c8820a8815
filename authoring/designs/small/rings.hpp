// The rings as a table: one row per track, its circle, start, sense and rate as stated, read by its design and by
// its facts.
#pragma once

#include <cstdint>

#include "authoring/design.hpp"

namespace reef::authoring::rings {

/// The pair member a ring is the image of: the other ring mirrored about x = `axis` over its first `records`
/// records, exactly, or to within a unit (`near`).
struct Mirror {
  std::int32_t of = 0;  // 0: no image
  std::int32_t axis = 0;
  std::int32_t records = 0;
  bool near = false;
};

/// One ring track: record 1 is (x, y) facing `rotation` on the circle of `radius` about (cx, cy); the fish runs
/// round it in `sense` at `rate` degrees per record on average over records 1 to `stated`, goes on round as long
/// as its length asks, then leaves along the tangent into a lead-out at `lead_out_speed`, `about` records in all.
struct Ring {
  std::int32_t id;
  double cx, cy, radius;
  std::int32_t x, y, rotation;
  Sense sense;
  double rate;
  std::int32_t stated;
  std::int32_t about;  // the stated length, laid exactly
  Mirror mirror = {};
  double half_every = 85.0;  // units of travel between half steps
  double lead_out_speed = 2.0;
  double keep_within = 2.0;   // units off the circle over the stated records
  double revolution = 900.0;  // records a revolution takes, about; 0: at the stated rate
};

inline constexpr Ring kRings[] = {
    // The three slow circles about the centre, radii 280, 220 and 165, and 10105.
    {.id = 10023, .cx = 568, .cy = 320, .radius = 280, .x = 568, .y = 40, .rotation = 270,
     .sense = Sense::clockwise, .rate = 0.405, .stated = 97, .about = 2700},
    {.id = 10027, .cx = 568, .cy = 320, .radius = 280, .x = 568, .y = 40, .rotation = 90,
     .sense = Sense::counter_clockwise, .rate = 0.405, .stated = 102, .about = 2900,
     .mirror = {.of = 10023, .axis = 568, .records = 97}},
    {.id = 10024, .cx = 568, .cy = 320, .radius = 220, .x = 568, .y = 100, .rotation = 90,
     .sense = Sense::counter_clockwise, .rate = 0.398, .stated = 97, .about = 2800},
    {.id = 10028, .cx = 570, .cy = 320, .radius = 220, .x = 570, .y = 100, .rotation = 270,
     .sense = Sense::clockwise, .rate = 0.398, .stated = 93, .about = 2600,
     .mirror = {.of = 10024, .axis = 569, .records = 93}},
    {.id = 10026, .cx = 569, .cy = 320, .radius = 165, .x = 569, .y = 155, .rotation = 270,
     .sense = Sense::clockwise, .rate = 0.417, .stated = 93, .about = 2600},
    {.id = 10029, .cx = 569, .cy = 320, .radius = 165, .x = 569, .y = 155, .rotation = 90,
     .sense = Sense::counter_clockwise, .rate = 0.417, .stated = 97, .about = 2700,
     .mirror = {.of = 10026, .axis = 569, .records = 93}},
    {.id = 10105, .cx = 568, .cy = 320, .radius = 264, .x = 541, .y = 57, .rotation = 94,
     .sense = Sense::counter_clockwise, .rate = 0.426, .stated = 102, .about = 4500, .revolution = 0},
    // The fast ring about the centre, about 300 records a revolution, its half steps every 40 to 50 units.
    {.id = 40001, .cx = 568, .cy = 320, .radius = 280, .x = 568, .y = 600, .rotation = 270,
     .sense = Sense::counter_clockwise, .rate = 1.197, .stated = 93, .about = 1000,
     .half_every = 45, .lead_out_speed = 6, .keep_within = 3, .revolution = 300},
    {.id = 40002, .cx = 570, .cy = 320, .radius = 280, .x = 570, .y = 600, .rotation = 90,
     .sense = Sense::clockwise, .rate = 1.197, .stated = 93, .about = 1100,
     .mirror = {.of = 40001, .axis = 569, .records = 93},
     .half_every = 45, .lead_out_speed = 6, .keep_within = 3, .revolution = 300},
    {.id = 40003, .cx = 568, .cy = 320, .radius = 280, .x = 568, .y = 40, .rotation = 90,
     .sense = Sense::counter_clockwise, .rate = 1.186, .stated = 98, .about = 790,
     .half_every = 45, .lead_out_speed = 6, .revolution = 300},
    {.id = 40004, .cx = 568, .cy = 320, .radius = 280, .x = 568, .y = 40, .rotation = 270,
     .sense = Sense::clockwise, .rate = 1.185, .stated = 95, .about = 770,
     .mirror = {.of = 40003, .axis = 568, .records = 95},
     .half_every = 45, .lead_out_speed = 6, .revolution = 300},
    // The side rings, whose circles touch at (568, 480), 160 units above the centre; they leave before a
    // revolution, which at their rate takes about 500 records.
    {.id = 40100, .cx = 728, .cy = 480, .radius = 160, .x = 728, .y = 320, .rotation = 90,
     .sense = Sense::counter_clockwise, .rate = 0.716, .stated = 97, .about = 530, .revolution = 500},
    {.id = 40101, .cx = 408, .cy = 480, .radius = 160, .x = 408, .y = 320, .rotation = 270,
     .sense = Sense::clockwise, .rate = 0.712, .stated = 93, .about = 500,
     .mirror = {.of = 40100, .axis = 568, .records = 93, .near = true}, .revolution = 500},
};

}  // namespace reef::authoring::rings
