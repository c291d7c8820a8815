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

// A whole dash's way out, as its row holds it: turning at full speed where it does, a split step, then the
// lead-out's steps of (dx, dy) at its facing to the last record, the pin on it. A row without them is the fault.
Facts& leaves_whole(Facts& f, const dash_row::Dash& r) {
  const dash_row::Pin* last = r.last_pin();
  if (!r.lead_out || r.lead_out->rotation < 0 || !last) {
    return row_reads(f, Error{ErrorKind::invalid_value, "", {}, track_name(SizeClass::small, f.id()) +
                                                                    ": pieces: expected a lead_out with its rotation "
                                                                    "and a pin on the last record",
                              std::string(dashes::kFile)});
  }
  const dash_row::LeadOut& out = *r.lead_out;
  turns_at_full_speed(f);
  split_before_lead_out(f, out.steps);
  whole_dash_end(f, out.steps);
  return f.lead_out(out.dx, out.dy, out.steps, out.rotation).last_record(last->x, last->y, out.rotation);
}

// A whole number of degrees a row's turn gives.
std::int32_t deg(double turn) { return static_cast<std::int32_t>(std::lround(turn)); }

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

// Each whole dash reads its row: record 1 and the lead-in, the records it is pinned to and its length, the lead-out
// and its last record, and the speeds, turns and facings its pieces give, where the text states them so.
Facts& whole_dash(Facts& f, Facts& (*state)(Facts&, const dash_row::Dash&)) {
  const Result<dash_row::Dash> row = dash_row::dash(f.id());
  if (!row) return row_reads(f, row.error());
  held_to(f, *row);
  return state(f, *row);
}

Facts& dash_1022(Facts& facts, const dash_row::Dash& r) {
  const pieces::Opening& o = r.opening;
  dash_start(facts, Side::top_left, o.x, o.y, o.rotation, o.dx, o.dy, o.steps, 8, 13);
  // At 12 to 13 an S-bend through the upper left: counter-clockwise to 40, then clockwise to about 140.
  turns_as_far_as(facts, r.lead_end() + 1, r.pin(1), true, deg(r.heading(0)), 3);
  turns_as_far_as(facts, r.pin(1), r.pin(2), false, 140, 3);
  pace_within(facts, r.lead_end() + 1, 87, 12, 13);
  // Stairs of 8, 6 and 4 from 10 down to 2, to the third pin; then 84 records at 2 heading down-right to the
  // fourth, facing as its `within` holds it, from its top to its bottom.
  stairs(facts, 87, 145,
         {deg(r.speed(1)), deg(r.speed(2)), deg(r.speed(3)), deg(r.speed(4)), deg(r.speed(5))});
  pace_within(facts, 92, 102, r.speed(2) - 0.5, r.speed(2) + 0.5);
  for (const dash_row::Within& w : r.within) {
    facts.rotations_within(w.first, w.last, w.lo, w.hi).rotation(w.first, w.hi).rotation(w.last, w.lo);
  }
  pace_within(facts, r.pin(2) + 1, r.pin(3), r.speed(5) - 0.1, r.speed(5) + 0.4);
  jumps_out_after(facts, r.pin(3));
  largest_turn_between_records(facts, std::abs(deg(r.kink(1))));
  // Then 6, turning counter-clockwise 54 degrees, into the lead-out.
  pace_within(facts, r.pin(3) + 2, r.course_end, r.speed(6) - 0.5, r.speed(6) + 0.5);
  turns(facts, r.pin(3), r.course_end, -54, 1);
  if (r.longest_step) longest_step_13_6(facts);
  return leaves_whole(facts, r);
}

Facts& dash_1026(Facts& facts, const dash_row::Dash& r) {
  const pieces::Opening& o = r.opening;
  facts.record(1, o.x, o.y, o.rotation).lead_in(o.dx, o.dy, o.steps);
  facts.holds("a lead-in at speed 5", [](Track t) -> Found {
    const Direction u = direction_of(t[0].rotation);
    if (round_whole(5 * u.dx) == t[1].x - t[0].x && round_whole(5 * u.dy) == t[1].y - t[0].y) return std::nullopt;
    return "another step";
  });
  crossing_facts::starts(facts, Side::below);
  // At 6 turning clockwise through up to the first pin.
  turns(facts, r.lead_end(), r.pin(0), deg(r.turn(0)), 0);
  pace_within(facts, r.lead_end() + 1, r.pin(0), r.speed(0) - 0.3, r.speed(0) + 0.5);
  // About 38 records at 8 to 10 with a small S to the second pin.
  pace_within(facts, r.pin(0) + 1, r.pin(1), 8, 10);
  const std::int32_t from = r.pin(0), to = r.pin(1), middle = (from + to) / 2;
  facts.holds("a small S between records " + num(from) + " and " + num(to), [=](Track t) -> Found {
    const std::int32_t a = turned(t, from, middle), b = turned(t, middle, to);
    if (a * b < 0) return std::nullopt;
    return "turns of " + num(a) + " and " + num(b);
  });
  // At 2 drifting right while turning clockwise to the third pin.
  pace_within(facts, r.pin(1) + 1, r.pin(2), r.speed(2) - 0.1, r.speed(2) + 0.4);
  turns(facts, r.pin(1), r.pin(2), deg(r.turn(2)), 2);
  facts.rotations_within(r.pin(1) + 1, r.pin(2), 45, 135);
  // A jump to 12 and 13 heading down-right; the last course record stands twice.
  jumps_out_after(facts, r.pin(2));
  pace_within(facts, r.pin(2) + 2, r.pin(3), 12, 13);
  facts.rotations_within(r.pin(2) + 2, r.pin(3), 90, 180);
  lead_in_travel_140_170(facts);
  const dash_row::Pin* last = r.last_pin();
  if (!r.lead_out || !last) return leaves_whole(facts, r);  // says what the row lacks
  whole_dash_end(facts, r.lead_out->steps);
  return facts.repeated(r.pin(3))
      .lead_out(r.lead_out->dx, r.lead_out->dy, r.lead_out->steps, r.lead_out->rotation)
      .last_record(last->x, last->y, r.lead_out->rotation);
}

Facts& dash_1027(Facts& facts, const dash_row::Dash& r) {
  const pieces::Opening& o = r.opening;
  dash_start(facts, Side::left, o.x, o.y, o.rotation, o.dx, o.dy, o.steps, r.speed(0), r.speed(0));
  // At its lead-in's speed turning clockwise to the first pin.
  turns(facts, r.lead_end(), r.pin(0), deg(r.turn(0)), 0);
  pace_within(facts, r.lead_end() + 1, r.pin(0), r.speed(0) - 0.3, r.speed(0) + 0.3);
  // 85 records at 4 turning counter-clockwise to the second pin.
  pace_within(facts, 86, r.pin(1), r.speed(1) - 0.3, r.speed(1) + 0.4);
  turns(facts, 85, r.pin(1), deg(r.turn(2)), 2);
  // 38 records at 12 to 13 turning counter-clockwise to the third.
  jumps_out_after(facts, r.pin(1));
  pace_within(facts, r.pin(1) + 1, r.pin(2), 12, 13);
  turns(facts, r.pin(1), r.pin(2), deg(r.turn(3)), 2);
  // 148 records at 4 turning clockwise, ending in the lead-out.
  pace_within(facts, r.pin(2) + 1, r.pin(3), r.speed(3) - 0.3, r.speed(3) + 0.4);
  turns(facts, r.pin(2), r.pin(3), deg(r.turn(4)), 0);
  slow_in_mid_field(facts, r.speed(3), 40);
  return leaves_whole(facts, r);
}

Facts& dash_1028(Facts& facts, const dash_row::Dash& r) {
  const pieces::Opening& o = r.opening;
  dash_start(facts, Side::top_left, o.x, o.y, o.rotation, o.dx, o.dy, o.steps, r.speed(0), r.speed(0));
  // At its lead-in's speed down-right, turning counter-clockwise, to the first pin.
  facts.rotations_within(r.lead_end(), r.pin(0), 90, 180);
  turns(facts, r.lead_end(), r.pin(0), deg(r.turn(0)), 1);
  pace_within(facts, r.lead_end() + 1, r.pin(0), r.speed(0) - 0.3, r.speed(0) + 0.7);
  // Stairs of 8 for 11 records and 6 for 15 to the second pin; then 2.
  stairs(facts, 70, 130, {10, 8, 6, 2});
  pace_within(facts, r.pin(0) + 1, 93, 7.5, 8.5);
  pace_within(facts, 94, r.pin(1), 5.5, 6.5);
  // Travel here is the length of the steps themselves, the zigzag of rounded positions included.
  const std::int32_t stairs_from = r.pin(0), stairs_to = r.pin(1);
  facts.holds("the stair at 8 (records " + num(stairs_from) + " to 93) and the stair at 6 (93 to " + num(stairs_to) +
                  ") each travel 80 to 90 units",
              [=](Track t) -> Found {
                if (auto m = too_short(t, stairs_to)) return m;
                for (const auto& [from, to] : {std::pair{stairs_from, 93}, {93, stairs_to}}) {
                  double travel = 0.0;
                  for (std::int32_t k = from + 1; k <= to; ++k) travel += step(t, k);
                  if (travel < 80.0 || travel > 90.0)
                    return fixed1(travel) + " units from record " + num(from) + " to record " + num(to);
                }
                return std::nullopt;
              });
  // 129 records at 2 turning counter-clockwise to the third pin.
  pace_within(facts, r.pin(1) + 1, r.pin(2), r.speed(2) - 0.1, r.speed(2) + 0.4);
  turns(facts, r.pin(1), r.pin(2), deg(r.turn(1)), 1);
  // A jump to 10, turning clockwise 41 degrees by the end of the split step.
  jumps_out_after(facts, r.pin(2));
  pace_within(facts, r.pin(2) + 2, r.course_end, r.speed(3) - 0.3, r.speed(3) + 0.7);
  turns(facts, r.pin(2), r.course_end + 2, 41, 1);
  return leaves_whole(facts, r);
}

Facts& dash_1030(Facts& facts, const dash_row::Dash& r) {
  const pieces::Opening& o = r.opening;
  dash_start(facts, Side::below, o.x, o.y, o.rotation, o.dx, o.dy, o.steps, r.speed(0), r.speed(0));
  // At its lead-in's speed turning counter-clockwise, its two bends together, to the first pin.
  turns(facts, r.lead_end(), r.pin(0), deg(r.turn(0) + r.turn(1)), 1);
  pace_within(facts, r.lead_end() + 1, r.pin(0), r.speed(0) - 0.3, r.speed(0) + 0.7);
  // Stairs of 8 and 6 to the second pin; then 2.
  stairs(facts, 55, 110, {10, 8, 6, 2});
  // At 2 heading left and a little up to the third pin: as the span of 1022 reads, from the second pin's facing to
  // the third's in the order of travel, every record between within.
  if (r.pins.size() < 3) return leaves_whole(facts, r);  // says what the row lacks
  const dash_row::Pin& slow_from = r.pins[1];
  const dash_row::Pin& slow_to = r.pins[2];
  facts.rotations_within(slow_from.record, slow_to.record, slow_from.rotation.value_or(0), slow_to.rotation.value_or(360));
  pace_within(facts, slow_from.record + 1, slow_to.record, r.speed(3) - 0.1, r.speed(3) + 0.4);
  // The jump takes two records: 2.24, 4.47, then 10.3 units a record.
  facts.speed_at(slow_to.record, 2.24, 0.01).speed_at(slow_to.record + 1, 4.47, 0.01).speed_at(slow_to.record + 2, 10.3, 0.05);
  jumps_out_after(facts, slow_to.record);
  // A jump to 10, turning clockwise 25 degrees by the end of the split step; the lead-out the same step as the
  // lead-in.
  pace_within(facts, slow_to.record + 2, r.course_end, r.speed(4) - 0.3, r.speed(4) + 0.7);
  turns(facts, slow_to.record, r.course_end + 2, 25, 0);
  return leaves_whole(facts, r);
}

REEF_TRACK_FACTS(small, 1022) { return whole_dash(facts, dash_1022); }
REEF_TRACK_FACTS(small, 1026) { return whole_dash(facts, dash_1026); }
REEF_TRACK_FACTS(small, 1027) { return whole_dash(facts, dash_1027); }
REEF_TRACK_FACTS(small, 1028) { return whole_dash(facts, dash_1028); }
REEF_TRACK_FACTS(small, 1030) { return whole_dash(facts, dash_1030); }

}  // namespace
}  // namespace reef::authoring
