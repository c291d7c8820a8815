// The stated facts of the cruises whose opening alone is given: 110, 111, 115, 1008, 1011, 1021, 1025 and the
// open ones of 2001 to 2011.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/cruises_open.hpp"
#include "authoring/facts/small/opening_facts.hpp"
#include "authoring/facts/small/crossings_common.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using opening_facts::lead_in_at_speed;
using opening_facts::pace;
using opening_facts::opening_reaches_field;
using Found = std::optional<std::string>;
using crossing_facts::Side;
using open_cruises::Cruise;

std::string num(std::int64_t v) { return std::to_string(v); }

std::string fixed1(double v) {
  const long tenths = std::lround(v * 10.0);
  return num(tenths / 10) + "." + num(std::abs(tenths % 10));
}

std::int32_t size_of(Track t) { return static_cast<std::int32_t>(t.size()); }
const TrackPoint& at(Track t, std::int32_t k) { return t[static_cast<std::size_t>(k - 1)]; }

Found too_short(Track t, std::int32_t records) {
  if (size_of(t) >= records) return std::nullopt;
  return "the track holds only " + num(size_of(t)) + " records";
}

double step(Track t, std::int32_t k) { return std::hypot(at(t, k).x - at(t, k - 1).x, at(t, k).y - at(t, k - 1).y); }

// The steps of the lead-in: the run of the first step at record 1's rotation.
std::int32_t lead_in_steps(Track t) { return static_cast<std::int32_t>(analyse_track(t).lead_in.steps()); }

// The net turn from record `from` to record `to`, summed record by record (positive clockwise).
std::int32_t turned(Track t, std::int32_t from, std::int32_t to) {
  std::int32_t sum = 0;
  for (std::int32_t k = from + 1; k <= to; ++k) sum += turn_deg(at(t, k - 1).rotation, at(t, k).rotation);
  return sum;
}

// The lead-in lasts `lo` to `hi` steps.
Facts& lead_in_steps_between(Facts& f, std::int32_t lo, std::int32_t hi) {
  return f.holds("a lead-in of " + num(lo) + " to " + num(hi) + " steps", [=](Track t) -> Found {
    const std::int32_t n = lead_in_steps(t);
    if (n >= lo && n <= hi) return std::nullopt;
    return num(n) + " steps";
  });
}

// The lead-in covers `lo` to `hi` units of travel.
Facts& lead_in_travel(Facts& f, double lo, double hi) {
  return f.holds("the lead-in covers " + num(std::lround(lo)) + " to " + num(std::lround(hi)) + " units",
                 [=](Track t) -> Found {
                   const double travel = lead_in_steps(t) * step(t, 2);
                   if (travel >= lo && travel <= hi) return std::nullopt;
                   return num(std::lround(travel)) + " units";
                 });
}

// From the lead-in's end to record `to` the course keeps to `v` units a record, within 10 percent.
Facts& course_at(Facts& f, std::int32_t from, std::int32_t to, double v) {
  return f.holds("records " + num(from) + " to " + num(to) + " at " + fixed1(v), [=](Track t) -> Found {
    if (auto m = too_short(t, to)) return m;
    const double got = pace(t, from, to);
    if (std::fabs(got - v) <= 0.1 * v) return std::nullopt;
    return "at " + fixed1(got);
  });
}

// Up to record `to` the rotation never turns back by more than a degree (whole degrees wobble where a gentle
// turn sets in), and by `to` it has turned by `deg` (positive clockwise) from record 1's.
Facts& turns_by(Facts& f, std::int32_t to, std::int32_t deg) {
  return f.holds(std::string("turns ") + (deg > 0 ? "clockwise " : "counter-clockwise ") + num(std::abs(deg)) +
                     " degrees by record " + num(to),
                 [=](Track t) -> Found {
                   if (auto m = too_short(t, to)) return m;
                   for (std::int32_t k = 2; k <= to; ++k) {
                     const std::int32_t s = turn_deg(at(t, k - 1).rotation, at(t, k).rotation);
                     if (s * deg < 0 && std::abs(s) > 1) return "record " + num(k) + " turns back by " + num(std::abs(s));
                   }
                   const std::int32_t d = turned(t, 1, to);
                   if (d == deg) return std::nullopt;
                   return "a turn of " + num(d);
                 });
}

// The course after the opening stays a cruise: at 3 to 6 units a record, leaving the field at the end.
Facts& cruises_on(Facts& f) {
  f.holds("the course goes at 3 to 6 units a record", [](Track t) -> Found {
    const std::int32_t from = lead_in_steps(t) + 3, to = size_of(t) - 20;
    if (to <= from) return "no course";
    const double v = pace(t, from, to);
    if (v >= 2.7 && v <= 6.6) return std::nullopt;
    return "at " + fixed1(v);
  });
  return crossing_facts::ends_beyond(f);
}

// One of 110, 111, 1008, 1011, 1021: a lead-in at 6, then 6 while turning by its row's turn by the row's record, about
// so many records in all.
struct TurningCruise {
  std::int32_t id;
};

constexpr TurningCruise kTurningCruises[] = {{110}, {111}, {1008}, {1011}, {1021}};

// Record 1, the lead-in and the course a row gives, read from the open cruises' data; a row that cannot be read is
// the fact that fails.
Facts& turning_cruise(Facts& f, const TurningCruise& line) {
  const Result<Cruise> row = open_cruises::cruise(line.id);
  if (!row) return row_reads(f, row.error());
  const Cruise& c = *row;
  const open_cruises::Facing ends = open_cruises::ends_facing(c);
  f.record(1, c.x, c.y, c.rotation).lead_in(c.dx, c.dy, c.lead_steps);
  lead_in_at_speed(f, 6);
  course_at(f, c.lead_steps + 2, c.turn_until, c.speed);
  turns_by(f, c.turn_until, static_cast<std::int32_t>(std::lround(c.turn_by)));
  f.rotation(ends.record, ends.rotation);
  opening_reaches_field(f);
  cruises_on(f);
  return f.length_about(c.about);
}

// One of the open cruises of 2001 to 2011: start, lead-in of 51 to 53 steps at 3 or 4 (34 at 5 in 2007), the
// course at its row's speed through the opening, turning by at most 17 degrees, about 390 to 500 records; its
// opening reaches the field or lies wholly outside it, and its lead-in covers 140 to 170 units where the text says
// so. What the row holds is read from it: the lead-in goes at the course's speed, but where the text states a speed
// of its own.
struct Series2000 {
  std::int32_t id;
  Side side;
  std::int32_t lead_speed = 0;  // 0: the course's
  bool outside = false;
  bool short_lead_in = false;
};

constexpr Series2000 kSeries2000[] = {
    {.id = 2001, .side = Side::bottom_right},
    // Its step (1, 3) at 29 is the rounded facing at 3 alone, and it keeps that speed through the opening.
    {.id = 2002, .side = Side::bottom_left, .short_lead_in = true},
    {.id = 2004, .side = Side::below},
    {.id = 2005, .side = Side::bottom_left, .outside = true},
    {.id = 2006, .side = Side::left},
    // 34 steps at 5, then 6.
    {.id = 2007, .side = Side::top_left, .lead_speed = 5, .short_lead_in = true},
    {.id = 2008, .side = Side::top_left},
    {.id = 2009, .side = Side::top_right, .outside = true},
    {.id = 2011, .side = Side::above},
};

// The whole speed the lead-in's step is the rounded facing at: the one the text states, or the course's.
std::int32_t lead_speed_of(std::int32_t stated, const Cruise& c) {
  return stated > 0 ? stated : static_cast<std::int32_t>(std::lround(c.speed));
}

Facts& series_2000(Facts& f, const Series2000& line) {
  const Result<Cruise> row = open_cruises::cruise(line.id);
  if (!row) return row_reads(f, row.error());
  const Cruise& c = *row;
  f.record(1, c.x, c.y, c.rotation).lead_in(c.dx, c.dy, c.lead_steps);
  crossing_facts::starts(f, line.side);
  lead_in_at_speed(f, lead_speed_of(line.lead_speed, c));
  // The lead-in of a speed of its own is its row's; the others take 51 to 53 steps.
  if (line.lead_speed == 0) lead_in_steps_between(f, 51, 53);
  course_at(f, c.lead_steps + 3, 85, c.speed);
  opening_facts::turns_at_most(f, 85, 17);
  cruises_on(f);
  f.length_between(371, 525);  // about 390 to 500
  if (line.short_lead_in) lead_in_travel(f, 140, 170);
  return line.outside ? crossing_facts::outside_through(f, 85) : opening_reaches_field(f);
}

REEF_TRACK_FACTS_ROWS(small, kTurningCruises, turning_cruise);
REEF_TRACK_FACTS_ROWS(small, kSeries2000, series_2000);

REEF_TRACK_FACTS(small, 110) { return lead_in_steps_between(facts, 35, 38); }
REEF_TRACK_FACTS(small, 111) { return lead_in_steps_between(facts, 35, 38); }

// 115: from the lower left at 3, then 4, turning onto the facing it holds by the record its row holds it to; and
// 1025: down from above at 4, turning by the record its further turn ends on. What the text states beyond the row:
// the lead-in's speed where it is not the course's, the record the course is stated from, and whether the lead-in is
// a short one.
struct LateTurn {
  std::int32_t id;
  std::int32_t lead_speed;  // 0: the course's
  std::int32_t course_from;
  bool short_lead_in = false;
};

constexpr LateTurn kLateTurns[] = {{115, 3, 54, true}, {1025, 0, 54}};

Facts& late_turn(Facts& facts, const LateTurn& line) {
  const Result<Cruise> row = open_cruises::cruise(line.id);
  if (!row) return row_reads(facts, row.error());
  const Cruise& c = *row;
  const open_cruises::Facing ends = open_cruises::ends_facing(c);
  facts.record(1, c.x, c.y, c.rotation).lead_in(c.dx, c.dy, c.lead_steps).rotation(ends.record, ends.rotation);
  if (c.hold_until > 0) facts.rotations_within(1, ends.record, c.rotation, ends.rotation);
  lead_in_at_speed(facts, lead_speed_of(line.lead_speed, c));
  if (line.short_lead_in) lead_in_travel(facts, 140, 170);
  course_at(facts, line.course_from, ends.record, c.speed);
  turns_by(facts, ends.record, static_cast<std::int32_t>(std::lround(c.turn_by + c.then_by)));
  opening_reaches_field(facts);
  cruises_on(facts);
  return facts.length_about(c.about);
}

REEF_TRACK_FACTS_ROWS(small, kLateTurns, late_turn);

}  // namespace
}  // namespace reef::authoring
