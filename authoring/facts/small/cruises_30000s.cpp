// The stated facts of the cruises 30001, 30005, 30006, 30007, 30017, 30023 and 30057.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/facts/small/opening_facts.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using Found = std::optional<std::string>;

std::string num(std::int64_t v) { return std::to_string(v); }

// Records `from` to `to` lie within `units` of the line through record `from` along `heading_deg`: rounded
// positions along the rotation rather than repeats of the lead-in step.
Facts& along_heading(Facts& f, std::int32_t from, std::int32_t to, double heading_deg, double units) {
  return f.holds("records " + num(from) + " to " + num(to) + " run along " + num(std::lround(heading_deg)),
                 [=](Track t) -> Found {
                   if (static_cast<std::size_t>(to) > t.size()) return "the track holds only " + num(std::ssize(t));
                   const double a = heading_deg * std::numbers::pi / 180.0;
                   const double ux = std::sin(a), uy = std::cos(a);
                   const TrackPoint& o = t[static_cast<std::size_t>(from - 1)];
                   for (std::int32_t k = from; k <= to; ++k) {
                     const TrackPoint& p = t[static_cast<std::size_t>(k - 1)];
                     const double off = std::fabs((p.x - o.x) * uy - (p.y - o.y) * ux);
                     if (off > units) return "record " + num(k) + " " + num(std::lround(off)) + " units off";
                   }
                   return std::nullopt;
                 });
}

// A mean speed over a stretch of records, within a tolerance.
struct Mean {
  std::int32_t first = 0, last = 0;  // 0: none
  double speed = 0, tolerance = 0;
};

// What the text states of the opening of one cruise of the row: record 1, the lead-in's step and steps (exactly
// that many, or at least), the travel it covers, the whole speed its step is the rounded facing of (0: none),
// the mean speeds after it and how little it turns by record 85 (0: no such statement).
struct Opening {
  std::int32_t id;
  std::int32_t x, y, rotation, dx, dy, steps;
  bool exact_steps = false;
  double travel_lo = 185, travel_hi = 245;
  std::int32_t speed = 0;
  Mean means[2] = {};
  std::int32_t turns_at_most = 0;
};

constexpr Opening kOpenings[] = {
    {.id = 30001, .x = 1299, .y = -37, .rotation = 315, .dx = -4, .dy = 4, .steps = 17, .speed = 6,
     .means = {{40, 85, 6, 0.4}}, .turns_at_most = 8},
    {.id = 30005, .x = -202, .y = -3, .rotation = 76, .dx = 6, .dy = 1, .steps = 17, .speed = 6,
     .means = {{37, 101, 6, 0.4}}},
    {.id = 30006, .x = -147, .y = -60, .rotation = 72, .dx = 3, .dy = 1, .steps = 17, .travel_lo = 140,
     .travel_hi = 170, .speed = 3, .means = {{53, 72, 3, 0.3}, {75, 101, 4, 0.3}}},
    {.id = 30007, .x = 39, .y = 875, .rotation = 170, .dx = 1, .dy = -4, .steps = 17, .speed = 4,
     .means = {{55, 85, 4, 0.3}}, .turns_at_most = 8},
    // Its stated step (1, 3) at 30 is the rounded facing of no whole speed.
    {.id = 30017, .x = -76, .y = -212, .rotation = 30, .dx = 1, .dy = 3, .steps = 17, .means = {{71, 85, 3, 0.3}},
     .turns_at_most = 8},
    {.id = 30023, .x = -144, .y = 633, .rotation = 131, .dx = 2, .dy = -1, .steps = 63, .exact_steps = true,
     .travel_lo = 140, .travel_hi = 170, .speed = 2, .means = {{66, 75, 2, 0.2}, {77, 95, 3, 0.3}}},
    {.id = 30057, .x = 1594, .y = 67, .rotation = 270, .dx = -6, .dy = 0, .steps = 70, .exact_steps = true,
     .travel_lo = 390, .travel_hi = 430, .speed = 6, .means = {{72, 110, 6, 0.4}}},
};

// The open cruises of the row run about 400 to 660 records, and their openings reach the field.
Facts& opening(Facts& f, const Opening& o) {
  f.length_between(380, 693).record(1, o.x, o.y, o.rotation);
  if (o.exact_steps) {
    f.lead_in(o.dx, o.dy, o.steps);
  } else {
    f.lead_in_at_least(o.dx, o.dy, o.steps);
  }
  opening_facts::lead_in_travel(f, o.travel_lo, o.travel_hi);
  for (const Mean& m : o.means) {
    if (m.last > 0) f.mean_speed(m.first, m.last, m.speed, m.tolerance);
  }
  if (o.turns_at_most > 0) opening_facts::turns_at_most(f, 85, o.turns_at_most);
  if (o.speed > 0) opening_facts::lead_in_at_speed(f, o.speed);
  return opening_facts::opening_reaches_field(f);
}

REEF_TRACK_FACTS_ROWS(small, kOpenings, opening);

REEF_TRACK_FACTS(small, 30005) {
  facts.rotation(101, 4);
  return opening_facts::turns_one_way(facts, 36, 101, Sense::counter_clockwise);
}

REEF_TRACK_FACTS(small, 30006) { return facts.rotation(101, 82).rotations_within(1, 101, 72, 82); }

REEF_TRACK_FACTS(small, 30023) { return along_heading(facts.rotations_within(1, 95, 131, 131), 64, 95, 131, 1.0); }

REEF_TRACK_FACTS(small, 30057) { return facts.rotations_within(72, 72, 271, 300); }

}  // namespace
}  // namespace reef::authoring
