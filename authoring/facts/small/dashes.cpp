// The stated facts of the small dashes: the open ones, 30063 and 30067, and the whole dashes 1022, 1026, 1027,
// 1028 and 1030.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/dashes.hpp"
#include "authoring/facts/small/crossings_common.hpp"
#include "authoring/facts/small/dash_row.hpp"
#include "authoring/facts/small/opening_facts.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using Found = std::optional<std::string>;
using crossing_facts::Side;
using opening_facts::pace;

std::string num(std::int64_t v) { return std::to_string(v); }

std::string fixed1(double v) {
  std::string s = std::to_string(std::lround(v * 10.0));
  if (s.size() < 2 || (s[0] == '-' && s.size() < 3)) s.insert(s[0] == '-' ? 1 : 0, "0");
  return s.insert(s.size() - 1, ".");
}

std::int32_t size_of(Track t) { return static_cast<std::int32_t>(t.size()); }
const TrackPoint& at(Track t, std::int32_t k) { return t[static_cast<std::size_t>(k - 1)]; }

// The length of the step arriving at record k.
double step(Track t, std::int32_t k) { return std::hypot(at(t, k).x - at(t, k - 1).x, at(t, k).y - at(t, k - 1).y); }

// The records of the lead-in: record 1 and the run of its first step at its rotation.
std::int32_t lead_in_records(Track t) { return static_cast<std::int32_t>(analyse_track(t).lead_in.last); }

// The net turn from record `from` to record `to`, summed record by record (positive clockwise).
std::int32_t turned(Track t, std::int32_t from, std::int32_t to) {
  std::int32_t sum = 0;
  for (std::int32_t k = from + 1; k <= to; ++k) sum += turn_deg(at(t, k - 1).rotation, at(t, k).rotation);
  return sum;
}

Found too_short(Track t, std::int32_t records) {
  if (size_of(t) >= records) return std::nullopt;
  return "the track holds only " + num(size_of(t)) + " records";
}

// The last record of the fast part: from the lead-in on, the record before the first three steps in a row that
// are all under 80 percent of the lead-in's step (a lone half step is not a slowing).
std::int32_t fast_part_last(Track t) {
  const std::int32_t lead = lead_in_records(t);
  const double full = step(t, 2);
  for (std::int32_t k = lead + 1; k + 2 <= size_of(t); ++k) {
    if (step(t, k) < 0.8 * full && step(t, k + 1) < 0.8 * full && step(t, k + 2) < 0.8 * full) return k - 1;
  }
  return size_of(t);
}

// ---- the opening --------------------------------------------------------------------------------------------------

// The start, the lead-in's step and its length, and the speeds its step is the rounded facing of: whole speeds
// from `lo` to `hi`, or with `whole` false any speed between them.
Facts& dash_start(Facts& f, Side side, std::int32_t x, std::int32_t y, std::int32_t rotation, std::int32_t dx,
                  std::int32_t dy, std::int32_t steps, double lo, double hi, bool whole = true) {
  f.record(1, x, y, rotation).lead_in(dx, dy, steps);
  crossing_facts::starts(f, side);
  f.holds("a lead-in of 17 to 29 steps", [](Track t) -> Found {
    const std::int32_t n = lead_in_records(t) - 1;
    if (n >= 17 && n <= 29) return std::nullopt;
    return num(n) + " steps";
  });
  return f.holds("the lead-in's step is the rounded facing at a speed of " + fixed1(lo) + " to " + fixed1(hi),
                 [=](Track t) -> Found {
                   const Direction u = direction_of(t[0].rotation);
                   const double by = whole ? 1.0 : 0.01;
                   for (double v = lo; v <= hi + 1e-9; v += by) {
                     if (round_whole(v * u.dx) == dx && round_whole(v * u.dy) == dy) return std::nullopt;
                   }
                   return "no such speed gives (" + num(dx) + ", " + num(dy) + ") at " + num(t[0].rotation);
                 });
}

// The lead-in covers 140 to 170 units of travel (1026, at 5, against the dashes' usual 185 to 245).
Facts& lead_in_travel_140_170(Facts& f) {
  return f.holds("the lead-in covers 140 to 170 units", [](Track t) -> Found {
    const double travel = (lead_in_records(t) - 1) * step(t, 2);
    if (travel >= 140.0 && travel <= 170.0) return std::nullopt;
    return num(std::lround(travel)) + " units";
  });
}

// The dash turns at its lead-in speed once the lead-in ends: over the next 12 records it keeps within a unit of
// the lead-in's step, and before it slows it turns away from the lead-in's facing by 3 to 127 degrees.
Facts& turns_at_full_speed(Facts& f) {
  return f.holds("turns at its lead-in speed, by at most 127 degrees", [](Track t) -> Found {
    const std::int32_t lead = lead_in_records(t);
    if (auto m = too_short(t, lead + 13)) return m;
    const double full = step(t, 2), v = pace(t, lead + 1, lead + 12);
    if (std::fabs(v - full) > 1.0) return "at " + fixed1(v) + " after a lead-in at " + fixed1(full);
    std::int32_t most = 0;
    for (std::int32_t k = lead + 1; k <= fast_part_last(t); ++k) most = std::max(most, std::abs(turned(t, lead, k)));
    if (most < 3 || most > 127) return "a turn of " + num(most) + " by record " + num(fast_part_last(t));
    return std::nullopt;
  });
}

// The fast part turns by `deg` (positive clockwise), read from the facings: the record where the dash slows faces
// `deg` degrees past the lead-in, and no record before it turns further. A whole degree short is a different turn.
Facts& fast_turn(Facts& f, std::int32_t deg) {
  return f.holds("turns " + std::string(deg > 0 ? "clockwise " : "counter-clockwise ") + num(std::abs(deg)) +
                     " degrees at full speed, from the lead-in's facing to the facing where it slows",
                 [=](Track t) -> Found {
                   const std::int32_t lead = lead_in_records(t), last = fast_part_last(t);
                   std::int32_t furthest = 0;
                   for (std::int32_t k = lead + 1; k <= last; ++k) {
                     const std::int32_t d = turned(t, lead, k);
                     if (std::abs(d) > std::abs(furthest)) furthest = d;
                   }
                   const std::int32_t end = turned(t, lead, last);
                   if (end == deg && furthest == deg) return std::nullopt;
                   return "a turn of " + num(end) + " by record " + num(last) + ", " + num(furthest) + " at the furthest";
                 });
}

// The slow stretch at 2 begins at record `k`, straight from full speed: the step into `k` or one of the two
// before it is at 8 or more, the step after it at most 3, and the 30 after that at 2.
Facts& straight_to_2_at(Facts& f, std::int32_t k) {
  return f.holds("slows straight to 2 at record " + num(k), [=](Track t) -> Found {
    if (auto m = too_short(t, k + 31)) return m;
    const double before = std::max({step(t, k - 2), step(t, k - 1), step(t, k)});
    if (before < 8.0) return "steps of at most " + fixed1(before) + " into records " + num(k - 2) + " to " + num(k);
    if (step(t, k + 1) > 3.0) return "a step of " + fixed1(step(t, k + 1)) + " into record " + num(k + 1);
    const double v = pace(t, k + 1, k + 31);
    if (std::fabs(v - 2.0) > 0.4) return "at " + fixed1(v) + " after record " + num(k);
    return std::nullopt;
  });
}

// At 4 by record `k`: the steps from `k` on, for 12 records, go at 4.
Facts& at_4_by(Facts& f, std::int32_t k) {
  return f.holds("at 4 by record " + num(k), [=](Track t) -> Found {
    if (auto m = too_short(t, k + 11)) return m;
    const double v = pace(t, k, k + 11);
    if (std::fabs(v - 4.0) <= 0.4) return std::nullopt;
    return "at " + fixed1(v) + " over records " + num(k) + " to " + num(k + 11);
  });
}

// Still at 6 or more when the opening ends: the steps into records 78 to 85 go at 6 or more (to a rounding), a
// half step among them being no change of speed.
Facts& still_at_6_at_85(Facts& f) {
  return f.holds("at 6 or more when the opening ends", [](Track t) -> Found {
    if (auto m = too_short(t, 85)) return m;
    const double v = pace(t, 78, 85);
    if (v >= 5.8) return std::nullopt;
    return "at " + fixed1(v) + " on records 78 to 85";
  });
}

// Comes down from 12 or 13 to 8 or 6 while turning: where the fast part ends the steps before go at 12 to 13,
// the ten after at 8 or at 6, and the rotation is still changing over the first five of them.
Facts& comes_down_while_turning(Facts& f) {
  return f.holds("comes down from 12 or 13 to 8 or 6 while turning", [](Track t) -> Found {
    const std::int32_t k = fast_part_last(t);
    if (auto m = too_short(t, k + 11)) return m;
    const double before = pace(t, k - 9, k), after = pace(t, k + 1, k + 10);
    if (before < 11.6 || before > 13.4) return "at " + fixed1(before) + " before record " + num(k);
    if (std::fabs(after - 8.0) > 0.4 && std::fabs(after - 6.0) > 0.4) {
      return "at " + fixed1(after) + " after record " + num(k);
    }
    if (turned(t, k, k + 5) == 0) return "no turn over records " + num(k) + " to " + num(k + 5);
    return std::nullopt;
  });
}

// A slow stretch at `v` in mid-field: `records` records or more in a row, each inside the field, whose steps go
// at `v`.
Facts& slow_in_mid_field(Facts& f, double v, std::int32_t records) {
  return f.holds("a slow stretch at " + fixed1(v) + " in mid-field", [=](Track t) -> Found {
    std::int32_t run = 0;
    for (std::int32_t k = 2; k <= size_of(t); ++k) {
      run = inside_field(at(t, k)) && step(t, k) <= v + 1.3 ? run + 1 : 0;
      if (run >= records && std::fabs(pace(t, k - records + 1, k) - v) <= 0.1 * v + 0.2) return std::nullopt;
    }
    return "no " + num(records) + " records at " + fixed1(v) + " inside the field";
  });
}

// The speeds, in order, that the steps arriving at records `first` to `last` keep to, each for two records or
// more, with the travel of each: a step goes with the nearest of 2, 4, 6, 8, 10 and 12 within a unit, a half step
// (under 70 percent of both neighbours) with its neighbours. The travel of a run is the distance it covers from
// the record before it to its last, so that the zigzag of rounded positions does not lengthen it.
std::vector<std::pair<std::int32_t, double>> levels(Track t, std::int32_t first, std::int32_t last) {
  std::vector<std::pair<std::int32_t, double>> runs;  // (level, travel)
  std::vector<std::int32_t> run_from;                 // the record before each run
  std::int32_t level = 0, count = 0, from = first - 1;
  const auto close = [&](std::int32_t end) {
    if (count < 2) return;
    if (runs.empty() || runs.back().first != level) {
      runs.emplace_back(level, 0.0);
      run_from.push_back(from);
    }
    const TrackPoint& a = at(t, run_from.back());
    runs.back().second = std::hypot(at(t, end).x - a.x, at(t, end).y - a.y);
  };
  for (std::int32_t k = first; k <= last; ++k) {
    const double s = step(t, k);
    const bool half = k > first && k < last && s < 0.7 * std::min(step(t, k - 1), step(t, k + 1));
    const std::int32_t l = half ? level : 2 * round_whole(s / 2.0);
    if (std::fabs(s - l) > 1.0 && !half) {
      close(k - 1);
      level = 0, count = 0, from = k;
      continue;
    }
    if (l != level) {
      close(k - 1);
      level = l, count = 0, from = k - 1;
    }
    ++count;
  }
  close(last);
  return runs;
}

std::string levels_text(const std::vector<std::pair<std::int32_t, double>>& runs) {
  std::string s;
  for (const auto& [level, travel] : runs) s += (s.empty() ? "" : ", ") + num(level) + " for " + num(std::lround(travel));
  return s;
}

// Between records `first` and `last` the dash steps down through `speeds` in that order, each of 8, 6 and 4
// lasting 80 to 90 units of travel (to a unit: the ends of a stair are rounded positions).
Facts& stairs(Facts& f, std::int32_t first, std::int32_t last, std::initializer_list<std::int32_t> speeds) {
  std::string list;
  for (const std::int32_t v : speeds) list += (list.empty() ? "" : ", ") + num(v);
  const std::vector<std::int32_t> want(speeds);
  return f.holds("stairs of " + list + " over records " + num(first) + " to " + num(last) +
                     ", those of 8, 6 and 4 each of 80 to 90 units",
                 [=](Track t) -> Found {
                   if (auto m = too_short(t, last)) return m;
                   const auto runs = levels(t, first + 1, last);
                   bool ok = runs.size() == want.size();
                   for (std::size_t i = 0; ok && i < runs.size(); ++i) {
                     ok = runs[i].first == want[i] &&
                          (want[i] < 4 || want[i] > 8 || (runs[i].second >= 79.0 && runs[i].second <= 91.0));
                   }
                   if (ok) return std::nullopt;
                   return levels_text(runs);
                 });
}

// From the end of the fast part to the slow stretch at 2 the dash goes at once or down stairs of 10, 8, 6 and 4,
// in that order.
Facts& at_once_or_in_stairs(Facts& f) {
  return f.holds("reaches 2 at once or in stairs of 10, 8, 6 and 4", [](Track t) -> Found {
    const std::int32_t from = fast_part_last(t);
    std::int32_t to = from + 1;
    while (to + 10 <= size_of(t) && std::fabs(pace(t, to, to + 10) - 2.0) > 0.4) ++to;
    if (to + 10 > size_of(t)) return "no stretch at 2 after record " + num(from);
    const auto runs = levels(t, from + 1, to + 10);
    std::int32_t last = 12;
    for (const auto& [level, travel] : runs) {
      if (level >= last || (level != 10 && level != 8 && level != 6 && level != 4 && level != 2)) {
        return levels_text(runs);
      }
      last = level;
    }
    if (runs.empty() || runs.back().first != 2) return levels_text(runs);
    return std::nullopt;
  });
}

// The longest step of the track is the longest of the set, 13.6 units: (8, 11) or a turn or mirror of it.
Facts& longest_step_13_6(Facts& f) {
  return f.holds("its longest step is 13.6 units", [](Track t) -> Found {
    std::int32_t most = 0;
    for (std::int32_t k = 2; k <= size_of(t); ++k) {
      const std::int32_t dx = at(t, k).x - at(t, k - 1).x, dy = at(t, k).y - at(t, k - 1).y;
      most = std::max(most, dx * dx + dy * dy);
    }
    if (most == 185) return std::nullopt;
    return "the longest is " + fixed1(std::sqrt(double(most)));
  });
}

// ---- the whole dashes ---------------------------------------------------------------------------------------------

// Record `k` lies within `units` of (x, y).
Facts& near(Facts& f, std::int32_t k, std::int32_t x, std::int32_t y, double units) {
  return f.holds("record " + num(k) + " near (" + num(x) + ", " + num(y) + ")", [=](Track t) -> Found {
    if (auto m = too_short(t, k)) return m;
    const TrackPoint& p = at(t, k);
    if (std::hypot(p.x - x, p.y - y) <= units) return std::nullopt;
    return "(" + num(p.x) + ", " + num(p.y) + ")";
  });
}

// The steps arriving at records `first` to `last` go at `lo` to `hi` (their middle length).
Facts& pace_within(Facts& f, std::int32_t first, std::int32_t last, double lo, double hi) {
  return f.holds("records " + num(first) + " to " + num(last) + " at " + fixed1(lo) + " to " + fixed1(hi),
                 [=](Track t) -> Found {
                   if (auto m = too_short(t, last)) return m;
                   const double v = pace(t, first, last);
                   if (v >= lo - 1e-9 && v <= hi + 1e-9) return std::nullopt;
                   return "at " + fixed1(v);
                 });
}

// From record `from` to record `to` the rotation turns by `deg` (positive clockwise) within `tolerance`.
Facts& turns(Facts& f, std::int32_t from, std::int32_t to, std::int32_t deg, std::int32_t tolerance) {
  return f.holds("records " + num(from) + " to " + num(to) + " turn " +
                     (deg > 0 ? "clockwise " : "counter-clockwise ") + num(std::abs(deg)) + " degrees",
                 [=](Track t) -> Found {
                   if (auto m = too_short(t, to)) return m;
                   const std::int32_t d = turned(t, from, to);
                   if (std::abs(d - deg) <= tolerance) return std::nullopt;
                   return "a turn of " + num(d);
                 });
}

// The extreme rotation (least with `lowest`, else greatest) over records `first` to `last` is `deg` within
// `tolerance`, read along the turn (so 6 after 358 counts as 366).
Facts& turns_as_far_as(Facts& f, std::int32_t first, std::int32_t last, bool lowest, std::int32_t deg,
                       std::int32_t tolerance) {
  return f.holds(std::string(lowest ? "counter-clockwise to about " : "clockwise to about ") + num(deg) +
                     " between records " + num(first) + " and " + num(last),
                 [=](Track t) -> Found {
                   if (auto m = too_short(t, last)) return m;
                   const std::int32_t base = at(t, first).rotation;
                   std::int32_t extreme = 0;
                   for (std::int32_t k = first; k <= last; ++k) {
                     const std::int32_t d = turned(t, first, k);
                     extreme = lowest ? std::min(extreme, d) : std::max(extreme, d);
                   }
                   const std::int32_t reached = normalize_deg(base + extreme);
                   if (angle_between_deg(reached, deg) <= tolerance) return std::nullopt;
                   return "as far as " + num(reached);
                 });
}

// The slow stretch ends on record `k`; the dash is back at 6 to 13 within one or two records and keeps to it.
Facts& jumps_out_after(Facts& f, std::int32_t k) {
  return f.holds("jumps from the slow stretch ending on record " + num(k) + " to 6 to 13 within two records",
                 [=](Track t) -> Found {
                   if (auto m = too_short(t, k + 12)) return m;
                   if (step(t, k + 2) < 6.0) return "a step of " + fixed1(step(t, k + 2)) + " into record " + num(k + 2);
                   const double v = pace(t, k + 2, k + 12);
                   if (v >= 5.5 && v <= 13.0) return std::nullopt;  // 6 within 5 percent
                   return "at " + fixed1(v) + " after record " + num(k + 2);
                 });
}

// The largest change of rotation between two records of the track is `deg`.
Facts& largest_turn_between_records(Facts& f, std::int32_t deg) {
  return f.holds("its rotation changes by at most " + num(deg) + " degrees between records, and once by that",
                 [=](Track t) -> Found {
                   std::int32_t most = 0;
                   for (std::int32_t k = 2; k <= size_of(t); ++k) {
                     most = std::max(most, angle_between_deg(at(t, k - 1).rotation, at(t, k).rotation));
                   }
                   if (most == deg) return std::nullopt;
                   return "a change of " + num(most);
                 });
}

// The extra record of a whole dash that does not stand still: the step before the `steps` of the lead-out is split
// into two shorter steps that together make one lead-out step, at the lead-out's rotation.
Facts& split_before_lead_out(Facts& f, std::int32_t steps) {
  return f.holds("a split step before the lead-out of " + num(steps) + " steps", [=](Track t) -> Found {
    const std::int32_t n = size_of(t), first = n - steps;  // the split steps arrive at first - 1 and first
    if (first < 3) return "too few records";
    const std::int32_t dx = at(t, n).x - at(t, n - 1).x, dy = at(t, n).y - at(t, n - 1).y;
    const std::int32_t sx = at(t, first).x - at(t, first - 2).x, sy = at(t, first).y - at(t, first - 2).y;
    const double full = std::hypot(dx, dy);
    if (step(t, first - 1) < full && step(t, first) < full && std::abs(sx - dx) <= 1 && std::abs(sy - dy) <= 1 &&
        at(t, first - 1).rotation == at(t, n).rotation && at(t, first).rotation == at(t, n).rotation) {
      return std::nullopt;
    }
    return "steps of " + fixed1(step(t, first - 1)) + " and " + fixed1(step(t, first)) + " into records " +
           num(first - 1) + " and " + num(first);
  });
}

// The lead-out of `steps` steps covers about 180 to 230 units of travel, and the track ends 178 to 428 units past
// an edge of the field.
Facts& whole_dash_end(Facts& f, std::int32_t steps) {
  f.holds("the lead-out covers about 180 to 230 units", [=](Track t) -> Found {
    const double travel = steps * step(t, size_of(t));
    if (travel >= 171.0 && travel <= 242.0) return std::nullopt;
    return num(std::lround(travel)) + " units";
  });
  return crossing_facts::ends_beyond(f, 178, 428);
}

// What every open dash of the row holds: the turn at full speed, the way down to 2, the slow stretch, an end
// outside the field and a length of about 370 to 660.
Facts& open_dash_common(Facts& f) {
  turns_at_full_speed(f);
  at_once_or_in_stairs(f);
  slow_in_mid_field(f, 2.0, 40);
  crossing_facts::ends_beyond(f);
  return f.length_between(352, 693);  // about 370 to 660
}

// A whole dash's way out: turning at full speed where it does, a split step, then `steps` steps of (dx, dy) facing
// `rotation` to its last record at (x, y).
Facts& leaves_whole(Facts& f, std::int32_t dx, std::int32_t dy, std::int32_t steps, std::int32_t rotation,
                    std::int32_t x, std::int32_t y) {
  turns_at_full_speed(f);
  split_before_lead_out(f, steps);
  whole_dash_end(f, steps);
  return f.lead_out(dx, dy, steps, rotation).last_record(x, y, rotation);
}

// ---- the open dashes ----------------------------------------------------------------------------------------------

// How an open dash comes down from full speed.
enum class Slowing {
  straight_to_2,  // straight to 2 at record `at`
  to_4,           // to 4 or less by record `at`
  still_6,        // still at 6 or more at record 85
};

// The speeds an open dash's lead-in step is the rounded facing of.
enum class LeadSpeed {
  any_8_to_13,      // a whole speed from 8 to 13, as every dash of the row
  first_pace,       // the whole speed of its first pace, as stated
  about_first_pace  // about its first pace's speed, within 0.1, as the step belongs to no whole speed
};

// One open dash as the text states it, beyond what its row holds (record 1, the lead-in, the record where it slows
// to 2 or the pace at 4, the facings it is held to, a longest step of 13.6 and its length, all read from the row):
// the side it comes in from, how it slows and what it states beside. The dashes of the row (`in_row`) turn at full
// speed, come down at once or in stairs, slow to 2 in mid-field and run about 370 to 660 records; 30063 and 30067
// state their own turn and length instead.
struct OpenDash {
  std::int32_t id;
  Side side;
  Slowing slowing;
  LeadSpeed lead = LeadSpeed::any_8_to_13;
  bool down_while_turning = false;  // it slows while it turns
  bool in_row = true;
  // Outside the row: its turn at full speed, to the degree, where its row's turn is not the stated one (0: the
  // row's one turn of the fast part).
  std::int32_t fast_turn = 0;
  bool states_length = false;  // "about N": the row's total
};

constexpr OpenDash kOpenDashes[] = {
    {.id = 1001, .side = Side::left, .slowing = Slowing::straight_to_2},
    {.id = 1003, .side = Side::above, .slowing = Slowing::straight_to_2},
    {.id = 1004, .side = Side::below, .slowing = Slowing::to_4, .down_while_turning = true},
    // The turn through up is written as a jump: 6, then 349 (its row's facings).
    {.id = 1005, .side = Side::below, .slowing = Slowing::straight_to_2},
    {.id = 1006, .side = Side::bottom_left, .slowing = Slowing::to_4, .down_while_turning = true},
    {.id = 1009, .side = Side::below, .slowing = Slowing::straight_to_2},
    {.id = 1010, .side = Side::above, .slowing = Slowing::to_4},
    {.id = 1012, .side = Side::left, .slowing = Slowing::straight_to_2},
    {.id = 1013, .side = Side::above, .slowing = Slowing::still_6},
    // The lead-in's step (-1, 11) at 352 belongs to no whole speed: only to speeds of about 10.7.
    {.id = 1014, .side = Side::below, .slowing = Slowing::still_6, .lead = LeadSpeed::about_first_pace},
    {.id = 1015, .side = Side::left, .slowing = Slowing::straight_to_2},
    {.id = 1016, .side = Side::bottom_left, .slowing = Slowing::still_6},
    {.id = 1017, .side = Side::below, .slowing = Slowing::straight_to_2},
    {.id = 1018, .side = Side::above, .slowing = Slowing::still_6},
    {.id = 1019, .side = Side::below, .slowing = Slowing::to_4},
    {.id = 1020, .side = Side::top_left, .slowing = Slowing::still_6},
    // The shortest of the tracks that are not given whole.
    {.id = 1023, .side = Side::right, .slowing = Slowing::still_6, .down_while_turning = true, .states_length = true},
    {.id = 1024, .side = Side::above, .slowing = Slowing::to_4},
    // Its travel turns 127.8 degrees (its row's turn), its facing 127, from the lead-in's 138 to 265.
    {.id = 30063, .side = Side::above, .slowing = Slowing::straight_to_2, .lead = LeadSpeed::first_pace,
     .in_row = false, .fast_turn = 127, .states_length = true},
    {.id = 30067, .side = Side::top_left, .slowing = Slowing::straight_to_2, .lead = LeadSpeed::first_pace,
     .in_row = false, .states_length = true},
};

// The record an open dash's row has it slow at: where its fast part ends (straight to 2), or where its pace at 4
// begins; 0 where the row holds no such record.
std::int32_t slowing_record(const OpenDash& d, const dash_row::Dash& r) {
  if (d.slowing == Slowing::straight_to_2) return r.fast_to;
  for (const dash_row::Pace& p : r.paces) {
    if (p.speed == 4.0) return p.from;
  }
  return 0;
}

// The records, facings and lengths the row holds the design to: every pin and every `faces`, and a `length`.
Facts& held_to(Facts& f, const dash_row::Dash& r) {
  for (const dash_row::Pin& p : r.pins) {
    if (p.rotation) {
      f.record(p.record, p.x, p.y, *p.rotation);
    } else {
      f.position(p.record, p.x, p.y);
    }
  }
  for (const auto& [record, rotation] : r.opening.faces) f.rotation(record, rotation);
  if (r.opening.length > 0) f.length(r.opening.length);
  return f;
}

Facts& open_dash(Facts& f, const OpenDash& d) {
  const Result<dash_row::Dash> row = dash_row::dash(d.id);
  if (!row) return row_reads(f, row.error());
  const dash_row::Dash& r = *row;
  const pieces::Opening& o = r.opening;
  const double pace = r.paces.empty() ? 0.0 : r.paces.front().speed;
  switch (d.lead) {
    case LeadSpeed::any_8_to_13: dash_start(f, d.side, o.x, o.y, o.rotation, o.dx, o.dy, o.steps, 8, 13); break;
    case LeadSpeed::first_pace: dash_start(f, d.side, o.x, o.y, o.rotation, o.dx, o.dy, o.steps, pace, pace); break;
    case LeadSpeed::about_first_pace:
      dash_start(f, d.side, o.x, o.y, o.rotation, o.dx, o.dy, o.steps, pace - 0.1, pace + 0.1, false);
      break;
  }
  if (!d.in_row) {
    if (d.fast_turn == 0 && r.fast_turns.size() != 1) {
      return row_reads(f, Error{ErrorKind::invalid_value, "", {}, track_name(SizeClass::small, d.id) +
                                                                      ": fast_part.turns: expected one turn",
                                std::string(dashes::kFile)});
    }
    fast_turn(f, d.fast_turn != 0 ? d.fast_turn : static_cast<std::int32_t>(std::lround(r.fast_turns.front())));
  }
  if (d.down_while_turning) comes_down_while_turning(f);
  switch (d.slowing) {
    case Slowing::straight_to_2: straight_to_2_at(f, slowing_record(d, r)); break;
    case Slowing::to_4: at_4_by(f, slowing_record(d, r)); break;
    case Slowing::still_6: still_at_6_at_85(f); break;
  }
  if (r.longest_step) longest_step_13_6(f);
  held_to(f, r);
  if (d.in_row) {
    open_dash_common(f);
  } else {
    turns_at_full_speed(f);
    slow_in_mid_field(f, 2.0, 40);
    crossing_facts::ends_beyond(f);
  }
  return d.states_length ? f.length_about(r.total) : f;
}

REEF_TRACK_FACTS_ROWS(small, kOpenDashes, open_dash);

// ---- the whole dashes ---------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 1022) {
  facts.length(340);
  dash_start(facts, Side::top_left, -185, 881, 152, 6, -11, 18, 8, 13);
  // At 12 to 13 an S-bend through the upper left.
  facts.position(33, 0, 540);
  near(facts, 67, 294, 527, 3);
  turns_as_far_as(facts, 20, 67, true, 40, 3);
  turns_as_far_as(facts, 67, 138, false, 140, 3);
  pace_within(facts, 20, 87, 12, 13);
  // Stairs down to (665, 242), then 84 records at 2 heading down-right to (776, 117).
  stairs(facts, 87, 145, {10, 8, 6, 4, 2});
  pace_within(facts, 92, 102, 7.5, 8.5);
  facts.position(138, 665, 242).position(222, 776, 117).rotations_within(138, 222, 126, 141);
  facts.rotation(138, 141).rotation(222, 126);
  pace_within(facts, 139, 222, 1.9, 2.4);
  jumps_out_after(facts, 222);
  largest_turn_between_records(facts, 25);
  // Then 6, turning counter-clockwise 54 degrees, into the lead-out.
  pace_within(facts, 224, 305, 5.5, 6.5);
  turns(facts, 222, 305, -54, 1);
  longest_step_13_6(facts);
  return leaves_whole(facts, 6, 2, 33, 72, 1386, 348);
}

REEF_TRACK_FACTS(small, 1026) {
  facts.length(374).record(1, 231, -181, 328).lead_in(-3, 4, 34);
  facts.holds("a lead-in at speed 5", [](Track t) -> Found {
    const Direction u = direction_of(t[0].rotation);
    if (round_whole(5 * u.dx) == t[1].x - t[0].x && round_whole(5 * u.dy) == t[1].y - t[0].y) return std::nullopt;
    return "another step";
  });
  crossing_facts::starts(facts, Side::below);
  // 71 records at 6 turning clockwise 112 degrees through up to 80.
  facts.record(106, 234, 256, 80);
  turns(facts, 35, 106, 112, 0);
  pace_within(facts, 36, 106, 5.7, 6.5);
  // About 38 records at 8 to 10 with a small S to (488, 447).
  facts.position(144, 488, 447);
  pace_within(facts, 107, 144, 8, 10);
  facts.holds("a small S between records 106 and 144", [](Track t) -> Found {
    const std::int32_t a = turned(t, 106, 125), b = turned(t, 125, 144);
    if (a * b < 0) return std::nullopt;
    return "turns of " + num(a) + " and " + num(b);
  });
  // 168 records at 2 (records 144 to 312) drifting right while turning clockwise 55 degrees to (815, 439).
  facts.position(312, 815, 439);
  pace_within(facts, 145, 312, 1.9, 2.4);
  turns(facts, 144, 312, 55, 2);
  facts.rotations_within(145, 312, 45, 135);
  // A jump to 12 and 13 heading down-right; records 356 and 357 equal.
  jumps_out_after(facts, 312);
  pace_within(facts, 314, 356, 12, 13);
  facts.rotations_within(314, 356, 90, 180);
  whole_dash_end(facts, 17);
  lead_in_travel_140_170(facts);
  return facts.repeated(356).lead_out(12, 0, 17, 90).last_record(1478, 253, 90);
}

REEF_TRACK_FACTS(small, 1027) {
  facts.length(356);
  dash_start(facts, Side::left, -271, 329, 56, 8, 6, 22, 10, 10);
  // At 10 turning clockwise 89 degrees to 145 at (318, 448) on record 71.
  facts.record(71, 318, 448, 145);
  turns(facts, 23, 71, 89, 0);
  pace_within(facts, 24, 71, 9.7, 10.3);
  // 85 records at 4 turning counter-clockwise 43 degrees to (656, 144).
  facts.position(170, 656, 144);
  pace_within(facts, 86, 170, 3.7, 4.4);
  turns(facts, 85, 170, -43, 2);
  // 38 records at 12 to 13 turning counter-clockwise 93 degrees to face 6 at (917, 411) on record 208.
  jumps_out_after(facts, 170);
  facts.record(208, 917, 411, 6);
  pace_within(facts, 171, 208, 12, 13);
  turns(facts, 170, 208, -93, 2);
  // 148 records at 4 turning clockwise 45 degrees, ending in the lead-out (3, 2) at 51.
  pace_within(facts, 209, 356, 3.7, 4.4);
  turns(facts, 208, 356, 45, 0);
  slow_in_mid_field(facts, 4.0, 40);
  return leaves_whole(facts, 3, 2, 50, 51, 1240, 840);
}

REEF_TRACK_FACTS(small, 1028) {
  facts.length(312);
  dash_start(facts, Side::top_left, -96, 928, 148, 5, -8, 21, 10, 10);
  // At 10 down-right, turning counter-clockwise 22 degrees, to (354, 290) on record 82.
  facts.position(82, 354, 290).rotations_within(22, 82, 90, 180);
  turns(facts, 22, 82, -22, 1);
  pace_within(facts, 23, 82, 9.7, 10.7);
  // Stairs of 8 for 11 records and 6 for 15 to (516, 220); then 2.
  stairs(facts, 70, 130, {10, 8, 6, 2});
  pace_within(facts, 83, 93, 7.5, 8.5);
  pace_within(facts, 94, 108, 5.5, 6.5);
  facts.position(108, 516, 220);
  // Travel here is the length of the steps themselves, the zigzag of rounded positions included.
  facts.holds("the stair at 8 (records 82 to 93) and the stair at 6 (93 to 108) each travel 80 to 90 units",
              [](Track t) -> Found {
                if (auto m = too_short(t, 108)) return m;
                for (const auto& [from, to] : {std::pair{82, 93}, {93, 108}}) {
                  double travel = 0.0;
                  for (std::int32_t k = from + 1; k <= to; ++k) travel += step(t, k);
                  if (travel < 80.0 || travel > 90.0)
                    return fixed1(travel) + " units from record " + num(from) + " to record " + num(to);
                }
                return std::nullopt;
              });
  // 129 records at 2 (records 108 to 237) turning counter-clockwise 36 degrees to (754, 303).
  facts.position(237, 754, 303);
  pace_within(facts, 109, 237, 1.9, 2.4);
  turns(facts, 108, 237, -36, 1);
  // A jump to 10, turning clockwise 41 degrees.
  jumps_out_after(facts, 237);
  pace_within(facts, 239, 290, 9.7, 10.7);
  turns(facts, 237, 292, 41, 1);
  return leaves_whole(facts, 10, -3, 20, 106, 1465, 242);
}

REEF_TRACK_FACTS(small, 1030) {
  facts.length(325);
  dash_start(facts, Side::below, 1132, -209, 324, -6, 8, 21, 10, 10);
  // At 10 turning counter-clockwise 24 degrees to (716, 232) on record 63.
  facts.position(63, 716, 232);
  turns(facts, 22, 63, -24, 1);
  pace_within(facts, 23, 63, 9.7, 10.7);
  // Stairs of 8 and 6 to (556, 314) on record 90; then 2.
  stairs(facts, 55, 110, {10, 8, 6, 2});
  facts.position(90, 556, 314);
  // 168 records at 2 heading left and a little up (rotation 292 to 296) to (242, 431) on record 258: as the span
  // of 1022 reads, from 292 on record 90 to 296 on record 258 in the order of travel, every record between within.
  facts.position(258, 242, 431).rotation(90, 292).rotation(258, 296).rotations_within(90, 258, 292, 296);
  pace_within(facts, 91, 258, 1.9, 2.4);
  // The jump takes two records: 2.24, 4.47, then 10.3 units a record.
  facts.speed_at(258, 2.24, 0.01).speed_at(259, 4.47, 0.01).speed_at(260, 10.3, 0.05);
  jumps_out_after(facts, 258);
  // A jump to 10, turning clockwise 25 degrees; the lead-out the same step as the lead-in.
  pace_within(facts, 260, 303, 9.7, 10.7);
  turns(facts, 258, 305, 25, 0);
  return leaves_whole(facts, -6, 8, 20, 321, -194, 889);
}

}  // namespace
}  // namespace reef::authoring
