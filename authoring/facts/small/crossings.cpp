// Stated facts of the open small crossings and their pairs.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/crossings.hpp"
#include "authoring/facts/small/crossings_common.hpp"
#include "authoring/rows.hpp"

namespace reef::authoring {
namespace {

using crossing_facts::Side;
using crossing_facts::at;
using crossing_facts::starts;
using crossing_facts::straight_opening_outside;
using crossings::Crossing;

// The row of a crossing, as its design lays it.
consteval const Crossing& row(std::int32_t id) { return row_of(crossings::kRows, id); }

// Record 1, and the length where the text states one.
Facts& stated_start(Facts& f, const Crossing& c) {
  f.record(1, c.x, c.y, c.rotation);
  return c.about > 0 ? f.length_about(c.about) : f;
}

// Straight at the start rotation with the lead-in's step through the opening, all of it outside the field.
Facts& straight_opening(Facts& f, const Crossing& c) { return straight_opening_outside(f, c.rotation, c.dx, c.dy); }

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
  straight_opening(facts, row(101));
  starts(facts, Side::left);
  start_y(facts, 279, 578);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 102) {
  straight_opening(facts, row(102));
  starts(facts, Side::bottom_left);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 104) {
  straight_opening(facts, row(104));
  starts(facts, Side::left);
  start_y(facts, row(104).y, row(104).y);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 105) {
  straight_opening(facts, row(105));
  starts(facts, Side::left);
  start_y(facts, 279, 578);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 106) {
  straight_opening(facts, row(106));
  starts(facts, Side::below);
  start_x(facts, row(106).x);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 107) {
  straight_opening(facts, row(107));
  starts(facts, Side::top_right);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 108) {
  straight_opening(facts, row(108));
  starts(facts, Side::bottom_left);
  start_y(facts, row(108).y, row(108).y);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 112) {
  straight_opening(facts, row(112));
  starts(facts, Side::left);
  start_y(facts, row(112).y, row(112).y);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 113) {
  straight_opening(facts, row(113));
  starts(facts, Side::bottom_left);
  start_y(facts, row(113).y, row(113).y);
  return speed2_101_length(facts);
}

REEF_TRACK_FACTS(small, 114) {
  straight_opening(facts, row(114));
  starts(facts, Side::left);
  start_y(facts, row(114).y, row(114).y);
  return speed2_101_length(facts);
}

// ---- 1002, 1007, 1029 ---------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 1002) {
  stated_start(facts, row(1002));
  starts(facts, Side::top_left);
  return straight_opening(facts, row(1002));
}

REEF_TRACK_FACTS(small, 1007) {
  stated_start(facts, row(1007));
  starts(facts, Side::top_left);
  return straight_opening(facts, row(1007));
}

REEF_TRACK_FACTS(small, 1029) {
  stated_start(facts, row(1029));
  starts(facts, Side::below);
  return straight_opening(facts, row(1029));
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
  constexpr const Crossing& c = row(3001);
  facts.rotation(1, c.rotation).lead_in_at_least(c.dx, c.dy, c.lead_steps);
  facts.rotations_within(1, c.keep_rotations_through, c.rotation, c.rotation);
  kinked(facts, c.rotation);
  crossing_facts::outside_through(facts, 85);
  crossing_facts::lead_in_ends_near(facts);
  crossing_facts::ends_beyond(facts);
  starts(facts, Side::bottom_left);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3002) {
  constexpr const Crossing& c = row(3002);
  facts.rotation(1, c.rotation).lead_in_at_least(c.dx, c.dy, c.lead_steps);
  facts.rotations_within(1, c.keep_rotations_through, c.rotation, c.rotation);
  kinked(facts, c.rotation);
  crossing_facts::outside_through(facts, 85);
  crossing_facts::lead_in_ends_near(facts);
  crossing_facts::ends_beyond(facts);
  starts(facts, Side::top_left);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3003) {
  straight_opening(facts, row(3003));
  starts(facts, Side::left);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3004) {
  straight_opening(facts, row(3004));
  starts(facts, Side::left);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3005) {
  straight_opening(facts, row(3005));
  starts(facts, Side::top_left);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3006) {
  straight_opening(facts, row(3006));
  starts(facts, Side::top_right);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3007) {
  straight_opening(facts, row(3007));
  starts(facts, Side::above);
  start_x(facts, row(3007).x);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3008) {
  straight_opening(facts, row(3008));
  starts(facts, Side::top_left);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3009) {
  straight_opening(facts, row(3009));
  starts(facts, Side::below);
  start_x(facts, row(3009).x);
  return series3000_length(facts);
}

REEF_TRACK_FACTS(small, 3010) {
  straight_opening(facts, row(3010));
  starts(facts, Side::below);
  start_x(facts, row(3010).x);
  return series3000_length(facts);
}

// ---- speed 1: 4001 to 4007 ("about 1,200 to 1,800"), 30002 -------------------------------------------------------

Facts& series4000_length(Facts& f) { return speed1_length(f.length_between(1140, 1890)); }

REEF_TRACK_FACTS(small, 4001) {
  stated_start(facts, row(4001)).position(93, -259, 287);
  straight_opening(facts, row(4001));
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 4002) {
  stated_start(facts, row(4002));
  straight_opening(facts, row(4002));
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 4003) {
  stated_start(facts, row(4003));
  straight_opening(facts, row(4003));
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 4004) {
  stated_start(facts, row(4004));
  straight_opening(facts, row(4004));
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 4005) {
  stated_start(facts, row(4005));
  straight_opening(facts, row(4005));
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 4006) {
  stated_start(facts, row(4006));
  straight_opening(facts, row(4006));
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 4007) {
  stated_start(facts, row(4007));
  straight_opening(facts, row(4007));
  return series4000_length(facts);
}

REEF_TRACK_FACTS(small, 30002) {
  stated_start(facts, row(30002)).length_between(798, 1155);
  straight_opening(facts, row(30002));
  return speed1_length(facts);
}

// ---- 10000, 10001, 10003, 10004 ----------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 10000) {
  stated_start(facts, row(10000));
  return straight_opening(facts, row(10000));
}

REEF_TRACK_FACTS(small, 10001) {
  stated_start(facts, row(10001));
  return straight_opening(facts, row(10001));
}

REEF_TRACK_FACTS(small, 10003) {
  stated_start(facts, row(10003));
  return straight_opening(facts, row(10003));
}

REEF_TRACK_FACTS(small, 10004) {
  stated_start(facts, row(10004));
  return straight_opening(facts, row(10004));
}

// ---- 10014 to 10016 ----------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 10014) {
  stated_start(facts, row(10014));
  return straight_opening(facts, row(10014));
}

REEF_TRACK_FACTS(small, 10015) {
  stated_start(facts, row(10015));
  return straight_opening(facts, row(10015));
}

REEF_TRACK_FACTS(small, 10016) {
  stated_start(facts, row(10016));
  return straight_opening(facts, row(10016));
}

// ---- 10017 to 10022: far out, 376 to 504 units beyond the field ---------------------------------------------------

REEF_TRACK_FACTS(small, 10017) {
  stated_start(facts, row(10017));
  starts(facts, Side::bottom_left, 375.5, 504);
  straight_opening(facts, row(10017));
  return speed2_length(facts);
}

REEF_TRACK_FACTS(small, 10018) {
  stated_start(facts, row(10018));
  starts(facts, Side::top_left, 376, 504);
  straight_opening(facts, row(10018));
  return speed2_length(facts);
}

REEF_TRACK_FACTS(small, 10019) {
  stated_start(facts, row(10019));
  starts(facts, Side::left, 376, 504);
  straight_opening(facts, row(10019));
  return speed2_length(facts);
}

REEF_TRACK_FACTS(small, 10020) {
  stated_start(facts, row(10020));
  starts(facts, Side::right, 376, 504);
  straight_opening(facts, row(10020));
  return speed2_length(facts);
}

REEF_TRACK_FACTS(small, 10021) {
  stated_start(facts, row(10021));
  starts(facts, Side::below, 376, 504);
  straight_opening(facts, row(10021));
  return speed2_length(facts);
}

REEF_TRACK_FACTS(small, 10022) {
  stated_start(facts, row(10022));
  starts(facts, Side::above, 376, 504);
  straight_opening(facts, row(10022));
  return speed2_length(facts);
}

// ---- 10025 -------------------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 10025) {
  constexpr const Crossing& c = row(10025);
  stated_start(facts, c)
      .lead_in_at_least(c.dx, c.dy, c.lead_steps)
      .position(c.pin.record, c.pin.x, c.pin.y)
      .rotations_within(1, c.pin.record, c.rotation, c.rotation);
  starts(facts, Side::top_right);
  crossing_facts::ends_beyond(facts);
  return facts;
}

// ---- 20001, 20002 ------------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 20001) {
  stated_start(facts, row(20001));
  return straight_opening(facts, row(20001));
}

REEF_TRACK_FACTS(small, 20002) {
  stated_start(facts, row(20002));
  return straight_opening(facts, row(20002));
}

// ---- 30056, 30060 to 30066 ("about 840 to 1,100") -------------------------------------------------------------------

Facts& series30000_length(Facts& f) { return speed2_length(f.length_between(798, 1155)); }

REEF_TRACK_FACTS(small, 30056) {
  stated_start(facts, row(30056));
  straight_opening(facts, row(30056));
  return series30000_length(facts);
}

REEF_TRACK_FACTS(small, 30060) {
  stated_start(facts, row(30060));
  straight_opening(facts, row(30060));
  return series30000_length(facts);
}

REEF_TRACK_FACTS(small, 30061) {
  stated_start(facts, row(30061));
  straight_opening(facts, row(30061));
  return series30000_length(facts);
}

REEF_TRACK_FACTS(small, 30062) {
  stated_start(facts, row(30062));
  straight_opening(facts, row(30062));
  return series30000_length(facts);
}

REEF_TRACK_FACTS(small, 30064) {
  stated_start(facts, row(30064));
  straight_opening(facts, row(30064));
  return series30000_length(facts);
}

REEF_TRACK_FACTS(small, 30065) {
  stated_start(facts, row(30065));
  straight_opening(facts, row(30065));
  return series30000_length(facts);
}

REEF_TRACK_FACTS(small, 30066) {
  stated_start(facts, row(30066));
  straight_opening(facts, row(30066));
  return series30000_length(facts);
}

}  // namespace
}  // namespace reef::authoring
