// Stated facts of the open small crossings and their pairs.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/facts/small/crossings_common.hpp"

namespace reef::authoring {
namespace {

using crossing_facts::Side;
using crossing_facts::at;
using crossing_facts::starts;
using crossing_facts::straight_opening_outside;

// The lengths of the speed-2 crossings 101 to 114 ("about 830 to 1,500"), of the speed-2 crossings at large
// ("about 790 to 1,500"), of 3001 to 3010 ("about 580 to 870") and of the speed-1 ones ("about 840 to 1,800").
Facts& speed2_101_length(Facts& f) { return f.length_between(789, 1575).length_between(750, 1575); }
Facts& speed2_length(Facts& f) { return f.length_between(750, 1575); }
Facts& series3000_length(Facts& f) { return f.length_between(551, 914); }
Facts& speed1_length(Facts& f) { return f.length_between(798, 1890); }

// Record 1 at height `y` (the start's side is stated, its x is not).
Facts& start_y(Facts& f, std::int32_t lo, std::int32_t hi) {
  return f.holds("record 1 at y " + std::to_string(lo) + " to " + std::to_string(hi),
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   if (t[0].y >= lo && t[0].y <= hi) return std::nullopt;
                   return "record 1 at " + at(t[0]);
                 });
}

Facts& start_x(Facts& f, std::int32_t x) {
  return f.holds("record 1 at x " + std::to_string(x), [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
    if (t[0].x == x) return std::nullopt;
    return "record 1 at " + at(t[0]);
  });
}

// ---- 101 to 114: speed 2, straight --------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 101) {
  straight_opening_outside(facts, 69, 2, 1);
  starts(facts, Side::left);
  start_y(facts, 279, 578);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 102) {
  straight_opening_outside(facts, 74, 2, 1);
  starts(facts, Side::bottom_left);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 104) {
  straight_opening_outside(facts, 90, 2, 0);
  starts(facts, Side::left);
  start_y(facts, 546, 546);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 105) {
  straight_opening_outside(facts, 123, 2, -1);
  starts(facts, Side::left);
  start_y(facts, 279, 578);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 106) {
  straight_opening_outside(facts, 360, 0, 2);
  starts(facts, Side::below);
  start_x(facts, 998);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 107) {
  straight_opening_outside(facts, 216, -1, -2);
  starts(facts, Side::top_right);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 108) {
  straight_opening_outside(facts, 90, 2, 0);
  starts(facts, Side::bottom_left);
  start_y(facts, -51, -51);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 112) {
  straight_opening_outside(facts, 90, 2, 0);
  starts(facts, Side::left);
  start_y(facts, 578, 578);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 113) {
  straight_opening_outside(facts, 90, 2, 0);
  starts(facts, Side::bottom_left);
  start_y(facts, -22, -22);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 114) {
  straight_opening_outside(facts, 90, 2, 0);
  starts(facts, Side::left);
  start_y(facts, 279, 279);
  return speed2_101_length(facts);
}

// ---- 1002, 1007, 1029 ---------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 1002) {
  facts.record(1, -51, 946, 158).length_about(530);
  starts(facts, Side::top_left);
  return straight_opening_outside(facts, 158, 1, -2);
}

REEF_TRACK_FACTS(small, 1007) {
  facts.record(1, -156, 731, 157).length_about(560);
  starts(facts, Side::top_left);
  return straight_opening_outside(facts, 157, 1, -2);
}

REEF_TRACK_FACTS(small, 1029) {
  facts.record(1, 71, -310, 360).length_about(460);
  starts(facts, Side::below);
  return straight_opening_outside(facts, 360, 0, 2);
}

// ---- 3001 to 3010 ------------------------------------------------------------------------------------------------

// After the 68-step lead-in the positions are those of the rotation's own direction at 3 units per record,
// rounded, through the end of the opening.
Facts& kinked(Facts& f, std::int32_t rotation) {
  return f.holds("after 68 steps, rounded positions along the rotation " + std::to_string(rotation) + " at 3",
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   const double a = rotation * 3.14159265358979323846 / 180.0;
                   const TrackPoint& o = t[68];
                   for (std::int32_t k = 1; 69 + k <= 85; ++k) {
                     const TrackPoint& p = t[std::size_t(68 + k)];
                     const long ex = std::lround(o.x + 3.0 * k * std::sin(a));
                     const long ey = std::lround(o.y + 3.0 * k * std::cos(a));
                     if (p.x != ex || p.y != ey) return "record " + std::to_string(69 + k) + " at " + at(p);
                   }
                   return std::nullopt;
                 });
}

REEF_TRACK_FACTS(small, 3001) {
  facts.rotation(1, 63).lead_in_at_least(3, 1, 68).rotations_within(1, 95, 63, 63);
  kinked(facts, 63);
  crossing_facts::outside_through(facts, 85);
  crossing_facts::lead_in_ends_near(facts);
  crossing_facts::ends_beyond(facts);
  starts(facts, Side::bottom_left);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3002) {
  facts.rotation(1, 115).lead_in_at_least(3, -1, 68).rotations_within(1, 85, 115, 115);
  kinked(facts, 115);
  crossing_facts::outside_through(facts, 85);
  crossing_facts::lead_in_ends_near(facts);
  crossing_facts::ends_beyond(facts);
  starts(facts, Side::top_left);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3003) {
  straight_opening_outside(facts, 90, 3, 0);
  starts(facts, Side::left);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3004) {
  straight_opening_outside(facts, 109, 2, -1);
  starts(facts, Side::left);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3005) {
  straight_opening_outside(facts, 128, 2, -1);
  starts(facts, Side::top_left);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3006) {
  straight_opening_outside(facts, 233, -2, -1);
  starts(facts, Side::top_right);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3007) {
  straight_opening_outside(facts, 237, -2, -1);
  starts(facts, Side::above);
  start_x(facts, 945);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3008) {
  straight_opening_outside(facts, 119, 2, -1);
  starts(facts, Side::top_left);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3009) {
  straight_opening_outside(facts, 29, 1, 2);
  starts(facts, Side::below);
  start_x(facts, 199);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3010) {
  straight_opening_outside(facts, 327, -1, 2);
  starts(facts, Side::below);
  start_x(facts, 1126);
  return series3000_length(facts);
}

// ---- speed 1: 4001 to 4007 ("about 1,200 to 1,800"), 30002 -------------------------------------------------------

Facts& series4000_length(Facts& f) { return speed1_length(f.length_between(1140, 1890)); }

REEF_TRACK_FACTS(small, 4001) {
  facts.record(1, -351, 287, 90).position(93, -259, 287);
  straight_opening_outside(facts, 90, 1, 0);
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 4002) {
  facts.record(1, -267, -183, 57);
  straight_opening_outside(facts, 57, 1, 1);
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 4003) {
  facts.record(1, -164, 678, 90);
  straight_opening_outside(facts, 90, 1, 0);
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 4004) {
  facts.record(1, 1305, 874, 230);
  straight_opening_outside(facts, 230, -1, -1);
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 4005) {
  facts.record(1, 1163, -257, 319);
  straight_opening_outside(facts, 319, -1, 1);
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 4006) {
  facts.record(1, 724, 898, 180);
  straight_opening_outside(facts, 180, 0, -1);
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 4007) {
  facts.record(1, -158, -236, 55);
  straight_opening_outside(facts, 55, 1, 1);
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 30002) {
  facts.record(1, -53, 740, 138).length_between(798, 1155);
  straight_opening_outside(facts, 138, 1, -1);
  return speed1_length(facts);
}

// ---- 10000, 10001, 10003, 10004 ----------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 10000) {
  facts.record(1, -44, 722, 180).length_about(900);
  return straight_opening_outside(facts, 180, 0, -3);
}

REEF_TRACK_FACTS(small, 10001) {
  facts.record(1, -44, -80, 0).length_about(980);
  return straight_opening_outside(facts, 0, 0, 3);
}

REEF_TRACK_FACTS(small, 10003) {
  facts.record(1, 137, 1045, 180).length_about(530);
  return straight_opening_outside(facts, 180, 0, -4);
}

REEF_TRACK_FACTS(small, 10004) {
  facts.record(1, 284, 1041, 180).length_about(550);
  return straight_opening_outside(facts, 180, 0, -3);
}

// ---- 10014 to 10016 ----------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 10014) {
  facts.record(1, -382, 119, 59).length_about(570);
  return straight_opening_outside(facts, 59, 3, 2);
}

REEF_TRACK_FACTS(small, 10015) {
  facts.record(1, 1255, 777, 249).length_about(560);
  return straight_opening_outside(facts, 249, -3, -1);
}

REEF_TRACK_FACTS(small, 10016) {
  facts.record(1, -121, -133, 69).length_about(580);
  return straight_opening_outside(facts, 69, 3, 1);
}

// ---- 10017 to 10022: far out, 376 to 504 units beyond the field ---------------------------------------------------

REEF_TRACK_FACTS(small, 10017) {
  facts.record(1, -295, -233, 16).length_about(1400);
  starts(facts, Side::bottom_left, 375.5, 504);
  straight_opening_outside(facts, 16, 1, 2);
  return speed2_length(facts);
}

REEF_TRACK_FACTS(small, 10018) {
  facts.record(1, -311, 891, 159).length_about(1400);
  starts(facts, Side::top_left, 376, 504);
  straight_opening_outside(facts, 159, 1, -2);
  return speed2_length(facts);
}

REEF_TRACK_FACTS(small, 10019) {
  facts.record(1, -504, 402, 90).length_about(1100);
  starts(facts, Side::left, 376, 504);
  straight_opening_outside(facts, 90, 2, 0);
  return speed2_length(facts);
}

REEF_TRACK_FACTS(small, 10020) {
  facts.record(1, 1588, 218, 270).length_about(1100);
  starts(facts, Side::right, 376, 504);
  straight_opening_outside(facts, 270, -2, 0);
  return speed2_length(facts);
}

REEF_TRACK_FACTS(small, 10021) {
  facts.record(1, 375, -472, 360).length_about(790);
  starts(facts, Side::below, 376, 504);
  straight_opening_outside(facts, 360, 0, 2);
  return speed2_length(facts);
}

REEF_TRACK_FACTS(small, 10022) {
  facts.record(1, 757, 1114, 180).length_about(820);
  starts(facts, Side::above, 376, 504);
  straight_opening_outside(facts, 180, 0, -2);
  return speed2_length(facts);
}

// ---- 10025 -------------------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 10025) {
  facts.record(1, 1229, 839, 244)
      .length_about(4700)
      .lead_in_at_least(-5, -3, 90)
      .position(91, 779, 569)
      .rotations_within(1, 91, 244, 244);
  starts(facts, Side::top_right);
  crossing_facts::ends_beyond(facts);
  return facts;
}

// ---- 20001, 20002 ------------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 20001) {
  facts.record(1, 560, 886, 180).length_about(570);
  return straight_opening_outside(facts, 180, 0, -2);
}

REEF_TRACK_FACTS(small, 20002) {
  facts.record(1, 539, -260, 360).length_about(560);
  return straight_opening_outside(facts, 360, 0, 2);
}

// ---- 30056, 30060 to 30066 ("about 840 to 1,100") -------------------------------------------------------------------

Facts& series30000_length(Facts& f) { return speed2_length(f.length_between(798, 1155)); }

REEF_TRACK_FACTS(small, 30056) {
  facts.record(1, 1664, 334, 254);
  straight_opening_outside(facts, 254, -2, -1);
  return series30000_length(facts);
}

REEF_TRACK_FACTS(small, 30060) {
  facts.record(1, -365, 150, 54).length_about(970);
  straight_opening_outside(facts, 54, 2, 1);
  return series30000_length(facts);
}

REEF_TRACK_FACTS(small, 30061) {
  facts.record(1, -365, -9, 54).length_about(1000);
  straight_opening_outside(facts, 54, 2, 1);
  return series30000_length(facts);
}

REEF_TRACK_FACTS(small, 30062) {
  facts.record(1, -200, -56, 90);
  straight_opening_outside(facts, 90, 2, 0);
  return series30000_length(facts);
}

REEF_TRACK_FACTS(small, 30064) {
  facts.record(1, -381, 217, 107);
  straight_opening_outside(facts, 107, 2, -1);
  return series30000_length(facts);
}

REEF_TRACK_FACTS(small, 30065) {
  facts.record(1, -336, 298, 90);
  straight_opening_outside(facts, 90, 2, 0);
  return series30000_length(facts);
}

REEF_TRACK_FACTS(small, 30066) {
  facts.record(1, -314, 0, 90);
  straight_opening_outside(facts, 90, 2, 0);
  return series30000_length(facts);
}

}  // namespace
}  // namespace reef::authoring
