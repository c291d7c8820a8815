// The three short big crossings, 10014, 30018 and 30054, as the descriptions give them alike: read by their own
// facts and by the folder's, which lists their lengths.
#pragma once

#include <cstdint>

namespace reef::authoring::big_facts {

/// Record `record`, at (x, y).
struct Where {
  std::int32_t record, x, y;
};

/// `steps` steps of (dx, dy).
struct Run {
  std::int32_t dx, dy, steps;
};

/// What the descriptions give of each short crossing alike: the listed length, record 1, the lead-in and the record
/// it ends on, where the fish comes into the field and the last record inside it, the lead-out at its facing and the
/// last record.
struct ShortCrossing {
  std::int32_t id;
  std::int32_t records;
  std::int32_t x, y, rotation;
  Run lead_in;
  Where lead_in_end;
  Where enters, leaves;
  Run lead_out;
  std::int32_t lead_out_rotation;
  std::int32_t last_x, last_y;
};

inline constexpr ShortCrossing kShortCrossings[] = {
    {.id = 10014, .records = 315, .x = -379, .y = 455, .rotation = 90, .lead_in = {6, 0, 37},
     .lead_in_end = {38, -157, 455}, .enters = {65, 4, 457}, .leaves = {261, 1034, 2}, .lead_out = {2, -5, 33},
     .lead_out_rotation = 155, .last_x = 1154, .last_y = -265},
    {.id = 30018, .records = 380, .x = 181, .y = -238, .rotation = 360, .lead_in = {0, 3, 73},
     .lead_in_end = {74, 181, -19}, .enters = {81, 182, 1}, .leaves = {296, 179, 640}, .lead_out = {0, 3, 67},
     .lead_out_rotation = 356, .last_x = 175, .last_y = 889},
    {.id = 30054, .records = 200, .x = 380, .y = -168, .rotation = 51, .lead_in = {5, 4, 35},
     .lead_in_end = {36, 555, -28}, .enters = {44, 592, 1}, .leaves = {161, 1136, 447}, .lead_out = {5, 4, 34},
     .lead_out_rotation = 51, .last_x = 1325, .last_y = 598},
};

}  // namespace reef::authoring::big_facts
