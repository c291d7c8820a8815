// The school as a table: each member's start and stated length, read by its design and by its facts.
#pragma once

#include <cstdint>

namespace reef::authoring::school {

/// One member of the school: where it starts and how long it runs as stated, and how its course parts from the
/// others' once the common opening is over.
struct Member {
  std::int32_t id;
  std::int32_t x, y;       // record 1
  std::int32_t about;      // the stated length, "about N" records
  std::int32_t straight;   // records on down at 2 after the opening, before the member's own course
  std::int32_t total;      // the records laid, within 5 percent of `about`
  bool avoid_up = false;   // the course never faces exactly up: a member leaving straight up faces just off it
};

/// The records over which every member moves by (0, -2) at rotation 180, in step with the others.
inline constexpr std::int32_t kInStep = 93;

/// 11101 leads: every other member is its opening moved to the member's start.
inline constexpr Member kMembers[] = {
    {.id = 11101, .x = 585, .y = 926, .about = 450, .straight = 60, .total = 450},
    {.id = 11102, .x = 597, .y = 923, .about = 410, .straight = 55, .total = 410, .avoid_up = true},
    {.id = 11103, .x = 602, .y = 943, .about = 440, .straight = 65, .total = 440, .avoid_up = true},
    {.id = 11104, .x = 601, .y = 939, .about = 460, .straight = 60, .total = 460},
    {.id = 11105, .x = 599, .y = 935, .about = 460, .straight = 60, .total = 456},
    {.id = 11106, .x = 588, .y = 936, .about = 470, .straight = 62, .total = 470},
    {.id = 11108, .x = 596, .y = 925, .about = 410, .straight = 56, .total = 406, .avoid_up = true},
    {.id = 11109, .x = 590, .y = 917, .about = 410, .straight = 52, .total = 414, .avoid_up = true},
    {.id = 11110, .x = 599, .y = 924, .about = 450, .straight = 58, .total = 446},
    {.id = 11111, .x = 597, .y = 922, .about = 470, .straight = 56, .total = 474},
    {.id = 11112, .x = 609, .y = 939, .about = 490, .straight = 64, .total = 490},
    {.id = 11113, .x = 616, .y = 931, .about = 440, .straight = 60, .total = 436, .avoid_up = true},
    {.id = 11114, .x = 601, .y = 937, .about = 440, .straight = 62, .total = 444, .avoid_up = true},
    {.id = 11115, .x = 599, .y = 940, .about = 470, .straight = 64, .total = 466},
};
inline constexpr const Member& kLead = kMembers[0];

}  // namespace reef::authoring::school
