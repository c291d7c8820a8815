// The big families that open with a lead-in and a stated course and then fill to their length, as tables: one row
// per track, read by its design and by its facts. Members laid out by hand (images of another member, a swing, a
// steered route) stand in their family's design file.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "authoring/designs/big/member.hpp"
#include "authoring/rows.hpp"

namespace reef::authoring::big_rows {

/// Rising from the lower left, at about 2.2 units per record; 30010 climbs steeply from left of the field.
inline constexpr Member kRisingLowerLeft[] = {
    {.id = 10110, .x = 164, .y = -146, .rotation = 55, .dx = 2, .dy = 1, .lead_steps = 77, .about = 550,
     .speed = 2.7, .half_every = 60, .straight = 150, .total = 550, .seed = 21},
    {.id = 30009, .x = -221, .y = -63, .rotation = 61, .dx = 2, .dy = 1, .lead_steps = 98, .at_least = 96,
     .about = 950, .speed = 2.2, .turns = {{.by = 12, .records = 60}}, .total = 950, .seed = 22},
    {.id = 30010, .x = -226, .y = 188, .rotation = 32, .dx = 1, .dy = 2, .lead_steps = 85, .about = 800,
     .speed = 2.4, .half_every = 55, .half_first = 0.5, .straight = 90, .turns = {{.by = 55, .records = 80}},
     .total = 800, .seed = 23},
    {.id = 30012, .x = -303, .y = -66, .rotation = 55, .dx = 2, .dy = 1, .lead_steps = 100, .at_least = 94,
     .about = 950, .speed = 2.2, .turns = {{.by = 15, .records = 70}}, .total = 950, .seed = 24},
    {.id = 30014, .x = -262, .y = -130, .rotation = 58, .dx = 2, .dy = 1, .lead_steps = 93, .at_least = 91,
     .about = 850, .speed = 2.2, .turns = {{.by = -10, .records = 50}}, .total = 850, .seed = 325},
    {.id = 30019, .x = -326, .y = -14, .rotation = 69, .dx = 2, .dy = 1, .lead_steps = 98, .at_least = 96,
     .about = 950, .speed = 2.2, .turns = {{.by = 8, .records = 40}}, .total = 950, .seed = 27},
    {.id = 30021, .x = -135, .y = -65, .rotation = 61, .dx = 2, .dy = 1, .lead_steps = 68, .about = 600,
     .pin = {69, 1, 3}, .speed = 3, .half_every = 75, .straight = 110, .total = 600, .seed = 28},
    {.id = 30023, .x = -285, .y = -47, .rotation = 69, .dx = 2, .dy = 1, .lead_steps = 86, .about = 750,
     .speed = 2.5, .half_every = 60, .half_first = 0.5, .straight = 120, .total = 745, .seed = 29},
};

/// Falling from the upper left, at about 2.2 units per record; 10016 out of a steep (+2, -2) lead-in at 4, its
/// facing swinging to 144 and back to 135. At 50 units the rounded line of 10004 strays from 113 too often.
inline constexpr Member kFallingUpperLeft[] = {
    {.id = 10004, .x = -243, .y = 541, .rotation = 113, .dx = 2, .dy = -1, .lead_steps = 86, .about = 650,
     .speed = 2.3, .half_every = 58, .half_first = 0.5, .straight = 160, .total = 650, .seed = 31},
    {.id = 10005, .x = -127, .y = 761, .rotation = 130, .dx = 2, .dy = -1, .lead_steps = 77, .about = 600,
     .speed = 2.6, .half_every = 60, .straight = 140, .total = 600, .seed = 32},
    {.id = 10016, .x = -278, .y = 688, .rotation = 142, .dx = 2, .dy = -2, .lead_steps = 51, .about = 500,
     .speed = 4, .half_every = 90,
     .turns = {{.to = 144, .records = 12, .straight = 10}, {.to = 135, .records = 30, .straight = 40}}, .total = 500,
     .seed = 33},
    {.id = 30008, .x = -136, .y = 767, .rotation = 142, .dx = 1, .dy = -2, .lead_steps = 92, .at_least = 90,
     .about = 900, .speed = 2.2, .turns = {{.by = -20, .records = 80}}, .total = 900, .seed = 34},
    {.id = 30013, .x = -202, .y = 753, .rotation = 125, .dx = 2, .dy = -1, .lead_steps = 67, .about = 600,
     .speed = 3, .half_every = 70, .straight = 130, .total = 600, .seed = 35},
    {.id = 30022, .x = -167, .y = 722, .rotation = 119, .dx = 2, .dy = -1, .lead_steps = 88, .about = 700,
     .pin = {89, 9, 634}, .speed = 2.3, .half_first = 0.5, .straight = 150, .total = 700, .seed = 37},
    {.id = 30052, .x = -312, .y = 660, .rotation = 117, .dx = 2, .dy = -1, .lead_steps = 90, .at_least = 88,
     .about = 850, .speed = 2.2, .turns = {{.by = -12, .records = 60}}, .total = 850, .seed = 38},
};

/// Brisk from the left, opening at 3 to 4 units per record.
inline constexpr Member kBriskLeft[] = {
    {.id = 10011, .x = -165, .y = -133, .rotation = 75, .dx = 3, .dy = 1, .lead_steps = 73, .about = 650,
     .speed = 2.8, .half_every = 70, .half_first = 0.5, .turns = {{.to = 73, .records = 15, .straight = 100}},
     .total = 650, .seed = 41},
    {.id = 10015, .x = -177, .y = 735, .rotation = 90, .dx = 4, .dy = 0, .lead_steps = 56, .about = 400,
     .speed = 3.8, .half_every = 95, .turns = {{.to = 109, .records = 35, .straight = 60}}, .total = 400,
     .seed = 44},
};

/// Rising from the lower right, at 2.24 units per record.
inline constexpr Member kRisingLowerRight[] = {
    {.id = 50003, .x = 1505, .y = -94, .rotation = 291, .dx = -2, .dy = 1, .lead_steps = 92, .at_least = 88,
     .about = 950, .speed = 2.2, .turns = {{.by = 12, .records = 60}}, .total = 950, .seed = 71},
    {.id = 50004, .x = 1264, .y = -122, .rotation = 296, .dx = -2, .dy = 1, .lead_steps = 88, .at_least = 87,
     .about = 750, .speed = 2.2, .turns = {{.by = 10, .records = 50}}, .total = 745, .seed = 72},
};

/// Rising from below the right half: straight up at 3 to 4 units per record, then leaning over.
inline constexpr Member kRisingBelowRight[] = {
    {.id = 50011, .x = 1276, .y = -222, .rotation = 353, .dx = 0, .dy = 4, .lead_steps = 53, .about = 550,
     .speed = 3.8, .half_every = 95, .turns = {{.to = 326, .records = 50, .straight = 60}}, .total = 550,
     .seed = 81},
    {.id = 50014, .x = 1237, .y = -211, .rotation = 360, .dx = 0, .dy = 3, .lead_steps = 70, .about = 650,
     .speed = 3, .half_every = 75, .turns = {{.to = 354, .records = 25, .straight = 80}}, .total = 650,
     .seed = 82},
    {.id = 50015, .x = 974, .y = -296, .rotation = 360, .dx = 0, .dy = 3, .lead_steps = 74, .about = 550,
     .speed = 2.8, .half_every = 70, .turns = {{.to = 2, .records = 20, .straight = 80}}, .total = 550,
     .seed = 83},
};

/// Falling from above the right half, over the top edge at 2 to 4 units per record. 50013 holds 237 to 238 and
/// 50016 217 to 218: their paths drift by under a degree, so both values are written.
inline constexpr Member kFallingAboveRight[] = {
    {.id = 50012, .x = 1117, .y = 894, .rotation = 198, .dx = -1, .dy = -3, .lead_steps = 61, .about = 450,
     .speed = 3.4, .half_every = 85, .half_first = 0.5, .turns = {{.to = 208, .records = 25, .straight = 60}},
     .total = 450, .seed = 91},
    {.id = 50013, .x = 1487, .y = 760, .rotation = 238, .dx = -3, .dy = -2, .lead_steps = 64, .about = 600,
     .speed = 3.2, .half_every = 80, .half_first = 0.5, .turns = {{.by = -0.8, .records = 120}}, .total = 600,
     .seed = 92},
    {.id = 50016, .x = 1395, .y = 714, .rotation = 217, .dx = -1, .dy = -2, .lead_steps = 77, .about = 750,
     .speed = 2.7, .half_every = 65, .turns = {{.by = 0.8, .records = 140}}, .total = 745, .seed = 93},
    {.id = 50110, .x = 1230, .y = 811, .rotation = 255, .dx = -4, .dy = -1, .lead_steps = 53, .about = 450,
     .speed = 4, .half_every = 100, .half_first = 0.5, .turns = {{.to = 248, .records = 25, .straight = 50}},
     .total = 450, .seed = 94},
};

/// Slow crossings, opening at 1 to 1.4 units per record on long courses. 40000's 135 steps end its lead-in 180
/// units from the field's corner, as near as lead-ins come from outside. Laid out by their own function (a slow
/// course whose half steps move on where they would leave the fish standing), only the opening, the turn, the
/// total and the seed of these rows are read.
inline constexpr Member kSlowCrossings[] = {
    {.id = 30017, .x = -13, .y = -149, .rotation = 29, .dx = 0, .dy = 1, .lead_steps = 96, .at_least = 94,
     .about = 950, .turns = {{.by = 20, .records = 60}}, .total = 950, .seed = 51},
    {.id = 30050, .x = -275, .y = 173, .rotation = 33, .dx = 1, .dy = 1, .lead_steps = 94, .at_least = 92,
     .about = 1300, .turns = {{.by = 30, .records = 80}}, .total = 1300, .seed = 52},
    {.id = 30051, .x = -282, .y = 574, .rotation = 90, .dx = 1, .dy = 0, .lead_steps = 94, .at_least = 92,
     .about = 1450, .turns = {{.by = 15, .records = 60}}, .total = 1450, .seed = 53},
    {.id = 30053, .x = 184, .y = -136, .rotation = 47, .dx = 1, .dy = 1, .lead_steps = 96, .at_least = 94,
     .about = 700, .turns = {{.by = -15, .records = 60}}, .total = 700, .seed = 54},
    {.id = 40000, .x = -292, .y = -88, .rotation = 61, .dx = 1, .dy = 0, .lead_steps = 135, .at_least = 92,
     .about = 1450, .turns = {{.by = -10, .records = 60}}, .total = 1450, .seed = 55},
};

/// Level from the left and from the right at 2 units per record, a half step about every 25 records, their courses
/// steered through waypoints: a free wander at 2 units per record lets whole-unit positions stray from the rotation,
/// and its half steps can leave the fish where it stands.
inline constexpr Member kLevelLeft[] = {
    {.id = 10001, .x = -336, .y = 47, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 100, .at_least = 96,
     .about = 1000, .speed = 2, .total = 1000,
     .route = {.through = {{180, 70}, {400, 230}, {620, 90}, {820, 40}, {1000, 200}}, .exit = {1300, 260}}},
    {.id = 10002, .x = -303, .y = 173, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 94, .at_least = 92,
     .about = 850, .speed = 2, .total = 850,
     .route = {.through = {{200, 160}, {450, 260}, {700, 200}, {950, 130}}, .exit = {1300, 170}}},
    {.id = 10003, .x = -318, .y = 377, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 96, .at_least = 92,
     .about = 950, .speed = 2, .total = 950,
     .route = {.through = {{180, 390}, {460, 320}, {760, 400}}, .exit = {1300, 360}}},
    {.id = 20000, .x = -323, .y = 302, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 95, .at_least = 92,
     .about = 850, .speed = 2, .total = 850,
     .route = {.through = {{200, 280}, {450, 360}, {720, 290}, {960, 340}}, .exit = {1300, 300}}},
    {.id = 30011, .x = -241, .y = 599, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 97, .at_least = 93,
     .about = 900, .speed = 2, .total = 900,
     .route = {.through = {{160, 560}, {380, 420}, {600, 560}, {840, 400}, {1000, 480}}, .exit = {1300, 430}}},
    {.id = 30020, .x = -240, .y = 287, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 96, .at_least = 93,
     .about = 800, .speed = 2, .total = 800,
     .route = {.through = {{200, 310}, {480, 230}, {760, 300}, {980, 250}}, .exit = {1300, 260}}},
};
inline constexpr Member kLevelRight[] = {
    {.id = 50001, .x = 1519, .y = 354, .rotation = 270, .dx = -2, .dy = 0, .lead_steps = 100, .at_least = 88,
     .about = 1100, .speed = 2, .total = 1100,
     .route = {.through = {{960, 330}, {740, 450}, {520, 300}, {300, 420}, {170, 320}, {230, 150}},
               .exit = {420, -170}}},
    {.id = 50002, .x = 1467, .y = 175, .rotation = 270, .dx = -2, .dy = 0, .lead_steps = 92, .at_least = 88,
     .about = 950, .speed = 2, .total = 950,
     .route = {.through = {{940, 190}, {690, 270}, {440, 180}, {220, 250}, {160, 400}}, .exit = {240, 820}}},
    {.id = 50027, .x = 1475, .y = 329, .rotation = 270, .dx = -2, .dy = 0, .lead_steps = 94, .at_least = 88,
     .about = 800, .speed = 2, .total = 800,
     .route = {.through = {{930, 300}, {680, 380}, {420, 300}, {180, 350}}, .exit = {-170, 330}}},
};

/// The members laid out by hand in their family files (images of another member, a swing, a steered route): the
/// opening their lines state. Those that are images pin record 1 to the row's; 10012 and 50005 open from it.
inline constexpr Member kByHand[] = {
    {.id = 10012, .x = -374, .y = 114, .rotation = 90, .dx = 3, .dy = 0, .lead_steps = 75, .about = 600,
     .speed = 3.1, .half_every = 80, .half_first = 0.5, .total = 600, .seed = 42},
    {.id = 10013, .x = -363, .y = 117, .rotation = 90, .dx = 3, .dy = 0, .lead_steps = 65, .about = 550},
    {.id = 30015, .x = -286, .y = -84, .rotation = 54, .dx = 2, .dy = 1, .lead_steps = 98, .at_least = 93,
     .about = 900},
    {.id = 30016, .x = -243, .y = 763, .rotation = 122, .dx = 2, .dy = -1, .lead_steps = 85, .about = 800},
    {.id = 30055, .x = -378, .y = -25, .rotation = 68, .dx = 2, .dy = 1, .lead_steps = 108, .at_least = 96,
     .about = 1050},
    {.id = 30056, .x = -238, .y = 280, .rotation = 90, .dx = 2, .dy = 0, .lead_steps = 85, .about = 700},
    {.id = 50005, .x = 1094, .y = -144, .rotation = 311, .dx = -2, .dy = 1, .lead_steps = 84, .about = 650,
     .speed = 2.3, .half_every = 52, .total = 650},
    {.id = 51001, .x = 1419, .y = -93, .rotation = 300, .dx = -1, .dy = 0, .lead_steps = 135, .at_least = 88,
     .about = 1400},
};

/// The row of big track `id` in whichever family table holds it, found while compiling: an ID no table holds does
/// not compile.
consteval const Member& row(std::int32_t id) {
  for (const std::span<const Member> table :
       {std::span<const Member>(kRisingLowerLeft), std::span<const Member>(kFallingUpperLeft),
        std::span<const Member>(kBriskLeft), std::span<const Member>(kRisingLowerRight),
        std::span<const Member>(kRisingBelowRight), std::span<const Member>(kFallingAboveRight),
        std::span<const Member>(kSlowCrossings), std::span<const Member>(kLevelLeft),
        std::span<const Member>(kLevelRight), std::span<const Member>(kByHand)}) {
    for (const Member& m : table) {
      if (m.id == id) return m;
    }
  }
  rows_detail::no_row_with_that_id();
  return kRisingLowerLeft[0];
}

}  // namespace reef::authoring::big_rows
