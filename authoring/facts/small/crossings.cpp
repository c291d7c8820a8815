// Stated facts of the open small crossings and their pairs: one row a track, beside its design's row.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/crossings.hpp"
#include "authoring/facts/small/crossings_common.hpp"
#include "authoring/number_text.hpp"

namespace reef::authoring {
namespace {

using crossing_facts::Side;
using crossing_facts::at;
using crossing_facts::starts;
using crossing_facts::straight_opening_outside;
using crossings::Crossing;

// After the lead-in the positions are those of the rotation's own direction at the course speed, rounded, through
// the end of the opening.
Facts& kinked(Facts& f, const Crossing& c) {
  const std::int32_t lead = c.lead_steps;
  const double speed = c.speed;
  return f.holds("after " + std::to_string(lead) + " steps, rounded positions along the rotation " +
                     std::to_string(c.rotation) + " at " + number_text(speed),
                 [=, rotation = c.rotation](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   if (t.size() < 85 || t.size() <= std::size_t(lead)) return "the track holds only " + std::to_string(t.size());
                   const double a = rotation * 3.14159265358979323846 / 180.0;
                   const TrackPoint& o = t[std::size_t(lead)];
                   for (std::int32_t k = 1; lead + 1 + k <= 85; ++k) {
                     const TrackPoint& p = t[std::size_t(lead + k)];
                     const long ex = std::lround(o.x + speed * k * std::sin(a));
                     const long ey = std::lround(o.y + speed * k * std::cos(a));
                     if (p.x != ex || p.y != ey) return "record " + std::to_string(lead + 1 + k) + " at " + at(p);
                   }
                   return std::nullopt;
                 });
}

// Record 1 at height `lo` to `hi`, or at x `x` (the start's side is stated, its other coordinate is not).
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

// A stated span of lengths, in records, both ends included: "about lo to about hi" widened by 5 percent.
struct Lengths {
  std::int32_t lo = 0, hi = 0;  // 0: none
};

constexpr Lengths kSpeed2_101{789, 1575};  // the speed-2 crossings 101 to 114, "about 830 to 1,500"
constexpr Lengths kSpeed2{750, 1575};      // the speed-2 crossings at large, "about 790 to 1,500"
constexpr Lengths k3000s{551, 914};        // 3001 to 3010, "about 580 to 870"
constexpr Lengths k4000s{1140, 1890};      // 4001 to 4007, "about 1,200 to 1,800"
constexpr Lengths kSpeed1{798, 1890};      // the speed-1 crossings, "about 840 to 1,800"
constexpr Lengths k30000s{798, 1155};      // 30002, 30056 and 30060 to 30066, "about 840 to 1,100"

// Which coordinate of record 1 the text states beside its side, as the design's row has it.
enum class Coordinate { none, x, y };

// What the text states of one crossing beyond its design's row. Every crossing's opening is straight at its
// start rotation with the lead-in's step through record 85, all of it outside the field; 3001 and 3002 kink after
// their 68-step lead-in and go on along the rotation itself instead.
struct Stated {
  std::int32_t id;
  bool start = false;  // record 1 and the length ("about N") its row holds
  std::optional<Side> side = {};
  double beyond_lo = 67.0, beyond_hi = 528.0;  // how far record 1 lies beyond the field
  Coordinate coordinate = Coordinate::none;
  std::int32_t y_lo = 0, y_hi = 0;  // record 1's height, where the text gives a span
  Lengths lengths[2] = {};
  bool kinked = false;
};

constexpr Stated kStated[] = {
    // 101 to 114: speed 2, straight.
    {.id = 101, .side = Side::left, .y_lo = 279, .y_hi = 578, .lengths = {kSpeed2_101, kSpeed2}},
    {.id = 102, .side = Side::bottom_left, .lengths = {kSpeed2_101, kSpeed2}},
    {.id = 104, .side = Side::left, .coordinate = Coordinate::y, .lengths = {kSpeed2_101, kSpeed2}},
    {.id = 105, .side = Side::left, .y_lo = 279, .y_hi = 578, .lengths = {kSpeed2_101, kSpeed2}},
    {.id = 106, .side = Side::below, .coordinate = Coordinate::x, .lengths = {kSpeed2_101, kSpeed2}},
    {.id = 107, .side = Side::top_right, .lengths = {kSpeed2_101, kSpeed2}},
    {.id = 108, .side = Side::bottom_left, .coordinate = Coordinate::y, .lengths = {kSpeed2_101, kSpeed2}},
    {.id = 112, .side = Side::left, .coordinate = Coordinate::y, .lengths = {kSpeed2_101, kSpeed2}},
    {.id = 113, .side = Side::bottom_left, .coordinate = Coordinate::y, .lengths = {kSpeed2_101, kSpeed2}},
    {.id = 114, .side = Side::left, .coordinate = Coordinate::y, .lengths = {kSpeed2_101, kSpeed2}},
    // 1002, 1007, 1029.
    {.id = 1002, .start = true, .side = Side::top_left},
    {.id = 1007, .start = true, .side = Side::top_left},
    {.id = 1029, .start = true, .side = Side::below},
    // 3001 to 3010.
    {.id = 3001, .side = Side::bottom_left, .lengths = {k3000s}, .kinked = true},
    {.id = 3002, .side = Side::top_left, .lengths = {k3000s}, .kinked = true},
    {.id = 3003, .side = Side::left, .lengths = {k3000s}},
    {.id = 3004, .side = Side::left, .lengths = {k3000s}},
    {.id = 3005, .side = Side::top_left, .lengths = {k3000s}},
    {.id = 3006, .side = Side::top_right, .lengths = {k3000s}},
    {.id = 3007, .side = Side::above, .coordinate = Coordinate::x, .lengths = {k3000s}},
    {.id = 3008, .side = Side::top_left, .lengths = {k3000s}},
    {.id = 3009, .side = Side::below, .coordinate = Coordinate::x, .lengths = {k3000s}},
    {.id = 3010, .side = Side::below, .coordinate = Coordinate::x, .lengths = {k3000s}},
    // Speed 1: 4001 to 4007, 30002.
    {.id = 4001, .start = true, .lengths = {k4000s, kSpeed1}},
    {.id = 4002, .start = true, .lengths = {k4000s, kSpeed1}},
    {.id = 4003, .start = true, .lengths = {k4000s, kSpeed1}},
    {.id = 4004, .start = true, .lengths = {k4000s, kSpeed1}},
    {.id = 4005, .start = true, .lengths = {k4000s, kSpeed1}},
    {.id = 4006, .start = true, .lengths = {k4000s, kSpeed1}},
    {.id = 4007, .start = true, .lengths = {k4000s, kSpeed1}},
    {.id = 30002, .start = true, .lengths = {k30000s, kSpeed1}},
    // 10000, 10001, 10003, 10004, 10014 to 10016.
    {.id = 10000, .start = true},
    {.id = 10001, .start = true},
    {.id = 10003, .start = true},
    {.id = 10004, .start = true},
    {.id = 10014, .start = true},
    {.id = 10015, .start = true},
    {.id = 10016, .start = true},
    // 10017 to 10022: far out, 376 to 504 units beyond the field.
    {.id = 10017, .start = true, .side = Side::bottom_left, .beyond_lo = 375.5, .beyond_hi = 504, .lengths = {kSpeed2}},
    {.id = 10018, .start = true, .side = Side::top_left, .beyond_lo = 376, .beyond_hi = 504, .lengths = {kSpeed2}},
    {.id = 10019, .start = true, .side = Side::left, .beyond_lo = 376, .beyond_hi = 504, .lengths = {kSpeed2}},
    {.id = 10020, .start = true, .side = Side::right, .beyond_lo = 376, .beyond_hi = 504, .lengths = {kSpeed2}},
    {.id = 10021, .start = true, .side = Side::below, .beyond_lo = 376, .beyond_hi = 504, .lengths = {kSpeed2}},
    {.id = 10022, .start = true, .side = Side::above, .beyond_lo = 376, .beyond_hi = 504, .lengths = {kSpeed2}},
    // 20001, 20002.
    {.id = 20001, .start = true},
    {.id = 20002, .start = true},
    // 30056, 30060 to 30066.
    {.id = 30056, .start = true, .lengths = {k30000s, kSpeed2}},
    {.id = 30060, .start = true, .lengths = {k30000s, kSpeed2}},
    {.id = 30061, .start = true, .lengths = {k30000s, kSpeed2}},
    {.id = 30062, .start = true, .lengths = {k30000s, kSpeed2}},
    {.id = 30064, .start = true, .lengths = {k30000s, kSpeed2}},
    {.id = 30065, .start = true, .lengths = {k30000s, kSpeed2}},
    {.id = 30066, .start = true, .lengths = {k30000s, kSpeed2}},
};

// The opening as the row lays it: straight, or kinked after its lead-in and holding its rotation through the record
// the row keeps it to.
Facts& opening(Facts& f, const Crossing& c, bool kinked_after_lead_in) {
  if (!kinked_after_lead_in) return straight_opening_outside(f, c.rotation, c.dx, c.dy);
  f.rotation(1, c.rotation).lead_in_at_least(c.dx, c.dy, c.lead_steps);
  f.rotations_within(1, c.keep_rotations_through, c.rotation, c.rotation);
  kinked(f, c);
  crossing_facts::outside_through(f, 85);
  crossing_facts::lead_in_ends_near(f);
  return crossing_facts::ends_beyond(f);
}

// What the text states of the crossing beside its row, read from the crossings' data; a crossing of this table
// whose row cannot be read (or that has none) has the one fact that fails.
Facts& stated_facts(Facts& f, const Stated& s) {
  const Result<Crossing> row = crossings::crossing(s.id);
  if (!row) return row_reads(f, row.error());
  const Crossing& c = *row;
  if (s.start) {
    f.record(1, c.x, c.y, c.rotation);
    if (c.about > 0) f.length_about(c.about);
  }
  if (s.side) starts(f, *s.side, s.beyond_lo, s.beyond_hi);
  opening(f, c, s.kinked);
  if (s.coordinate == Coordinate::x) start_x(f, c.x);
  if (s.coordinate == Coordinate::y) start_y(f, c.y, c.y);
  if (s.y_hi > 0) start_y(f, s.y_lo, s.y_hi);
  for (const Lengths& l : s.lengths) {
    if (l.hi > 0) f.length_between(l.lo, l.hi);
  }
  return f;
}

REEF_TRACK_FACTS_ROWS(small, kStated, stated_facts);

// 4001 is still 259 units left of the field after its first 93 records, on its start's level.
REEF_TRACK_FACTS(small, 4001) {
  const Result<Crossing> row = crossings::crossing(facts.id());
  if (!row) return row_reads(facts, row.error());
  return facts.position(93, -259, row->y);
}

// ---- 10025 -------------------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 10025) {
  const Result<Crossing> row = crossings::crossing(facts.id());
  if (!row) return row_reads(facts, row.error());
  const Crossing& c = *row;
  facts.record(1, c.x, c.y, c.rotation)
      .length_about(c.about)
      .lead_in_at_least(c.dx, c.dy, c.lead_steps)
      .position(c.pin.record, c.pin.x, c.pin.y)
      .rotations_within(1, c.pin.record, c.rotation, c.rotation);
  starts(facts, Side::top_right);
  crossing_facts::ends_beyond(facts);
  return facts;
}

}  // namespace
}  // namespace reef::authoring
