// The stated facts of the whole small cruises; the numbers their rows of pieces hold are read from the rows
// (designs/small/cruises_pieces.toml).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/cruises_pieces.hpp"
#include "authoring/facts/piece_row.hpp"
#include "authoring/facts/small/opening_facts.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using opening_facts::lead_in_travel;

// Takes 64 bits so that record numbers, coordinates and the long that std::lround returns all go
// through one function without narrowing.
std::string num(std::int64_t v) { return std::to_string(v); }

// Records count from 1 while the span counts from 0, so record 1 is t[0]. Testing k >= 1 first
// keeps record 0 from becoming index -1. Outside the track the result is null, which callers must
// test; otherwise it points into the track's own storage.
const TrackPoint* record_of(Track t, std::int32_t k) {
  return k >= 1 && static_cast<std::size_t>(k) <= t.size() ? &t[static_cast<std::size_t>(k - 1)] : nullptr;
}


// Record k lies within `units` of (x, y): the text says "near".
Facts& near(Facts& f, std::int32_t k, std::int32_t x, std::int32_t y, double units) {
  // As in the other checks here, nullopt means the fact holds and a string says what was found
  // instead. The lambda copies the numbers it needs, so it does not depend on the caller's locals.
  // The distance is straight-line, and exactly `units` away still passes.
  return f.holds("record " + num(k) + " near (" + num(x) + ", " + num(y) + ")", [=](Track t) -> std::optional<std::string> {
    const TrackPoint* p = record_of(t, k);
    if (!p) return "no record " + num(k);
    if (std::hypot(p->x - x, p->y - y) <= units) return std::nullopt;
    return "(" + num(p->x) + ", " + num(p->y) + ")";
  });
}

// Every record from `first` to `last` has y from `lo` to `hi`.
Facts& y_within(Facts& f, std::int32_t first, std::int32_t last, std::int32_t lo, std::int32_t hi) {
  return f.holds("records " + num(first) + " to " + num(last) + " at y " + num(lo) + " to " + num(hi),
                 [=](Track t) -> std::optional<std::string> {
                   // Both bounds are allowed values, so passing the same number as `lo` and `hi`
                   // demands that exact y. A record beyond the track's end fails the fact instead
                   // of ending the loop quietly.
                   for (std::int32_t k = first; k <= last; ++k) {
                     const TrackPoint* p = record_of(t, k);
                     if (!p) return "no record " + num(k);
                     if (p->y < lo || p->y > hi) return "record " + num(k) + " at y " + num(p->y);
                   }
                   return std::nullopt;
                 });
}

// The rotation turns by `deg` (positive clockwise) from record `from` to record `to`, within `tolerance`.
Facts& turned(Facts& f, std::int32_t from, std::int32_t to, std::int32_t deg, std::int32_t tolerance) {
  return f.holds("turns " + num(deg) + " degrees from record " + num(from) + " to " + num(to),
                 [=](Track t) -> std::optional<std::string> {
                   const TrackPoint* a = record_of(t, from);
                   const TrackPoint* b = record_of(t, to);
                   // If record `to` exists, the missing one must be `from`; if both are missing,
                   // `to` is named.
                   if (!a || !b) return "no record " + num(b ? from : to);
                   // Only the two end rotations are compared, so a swing out and back between them
                   // goes unseen. Facts about a swing therefore state each leg separately. A
                   // tolerance of 0 demands the exact whole-degree turn.
                   const std::int32_t d = turn_deg(a->rotation, b->rotation);
                   if (std::abs(d - deg) <= tolerance) return std::nullopt;
                   return "a turn of " + num(d);
                 });
}

// Some record of the opening (records 1 to 85) lies inside the field, or none does.
Facts& opening_enters(Facts& f, bool enters) {
  return f.holds(enters ? "the opening reaches the field" : "the whole opening lies outside the field",
                 [=](Track t) -> std::optional<std::string> {
                   // Zero can stand for "none inside" because records count from 1. It also ends
                   // the loop at the first record found inside. Records a short track does not
                   // have are skipped, not reported.
                   std::int32_t first_inside = 0;
                   for (std::int32_t k = 1; k <= 85 && !first_inside; ++k) {
                     const TrackPoint* p = record_of(t, k);
                     if (p && inside_field(*p)) first_inside = k;
                   }
                   // One comparison serves both statements. A failure with a record found means
                   // the opening should have stayed outside, and that record is named; a failure
                   // without one means it should have entered.
                   if ((first_inside != 0) == enters) return std::nullopt;
                   return first_inside ? "record " + num(first_inside) + " inside" : std::string("none inside");
                 });
}

// Every record from `first` to `last` lies within `units` of the line through (x0, y0) and (x1, y1).
Facts& on_line(Facts& f, std::int32_t first, std::int32_t last, std::int32_t x0, std::int32_t y0, std::int32_t x1,
               std::int32_t y1, double units) {
  return f.holds("records " + num(first) + " to " + num(last) + " on one line",
                 [=](Track t) -> std::optional<std::string> {
                   // The two points must differ, since `len` is a divisor below. The line has no
                   // ends here: a record beyond either point passes as long as it is close to the
                   // line sideways.
                   const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
                   for (std::int32_t k = first; k <= last; ++k) {
                     const TrackPoint* p = record_of(t, k);
                     if (!p) return "no record " + num(k);
                     // The cross product divided by the line's length is the perpendicular
                     // distance. For the line from (0, 0) to (3, 4) and a record at (3, 0), it is
                     // |3 * 4 - 0 * 3| / 5 = 2.4 units.
                     const double off = std::fabs((p->x - x0) * dy - (p->y - y0) * dx) / len;
                     if (off > units) return "record " + num(k) + " " + num(std::lround(off)) + " units off";
                   }
                   return std::nullopt;
                 });
}

// The lead-in's step is the rounded facing at some speed from `lo` to `hi` (in steps of `by`).
Facts& lead_in_speed(Facts& f, double lo, double hi, double by = 1.0) {
  // Speeds are written in hundredths so that fractional ones stay distinct in the fact's name: 6.2
  // reads as 620.
  return f.holds("the lead-in's step is the rounded facing at " + num(std::lround(lo * 100)) + " to " +
                     num(std::lround(hi * 100)) + " hundredths of a unit a record",
                 [=](Track t) -> std::optional<std::string> {
                   if (t.size() < 2) return "no lead-in";
                   // The facing is record 1's and the step is the one from record 1 to record 2;
                   // later steps are left to the lead_in fact.
                   const Direction u = direction_of(t[0].rotation);
                   const std::int32_t dx = t[1].x - t[0].x, dy = t[1].y - t[0].y;
                   // The small slack lets `hi` itself be tried although repeated adding of `by`
                   // may land just above it. With `lo` equal to `hi`, one speed is tried.
                   for (double v = lo; v <= hi + 1e-9; v += by) {
                     // Both parts must match at the same speed. At 156 the unit direction is about
                     // (0.407, -0.914): speed 6.0 gives (2.44, -5.48), which rounds to (2, -5);
                     // 6.1 gives (2.48, -5.57), so (2, -6); 6.2 gives 2.52 across, which rounds to
                     // 3.
                     if (round_whole(v * u.dx) == dx && round_whole(v * u.dy) == dy) return std::nullopt;
                   }
                   return "(" + num(dx) + ", " + num(dy) + ") at " + num(t[0].rotation);
                 });
}

// ---- whole cruises -------------------------------------------------------------------------------------------

// A whole cruise's row in the cruises' data, which the facts read the numbers it holds from.
PieceRow cruise(std::int32_t id) { return {piece_cruises::kRows, id}; }

// The whole turn from facing `from_deg` to facing `to_deg`, the shorter way round, in whole degrees.
std::int32_t turn_between(double from_deg, double to_deg) {
  // The difference is rounded once, not each heading. Headings of 10.4 and 20.6 give 10 here,
  // while their facings round to 10 and 21, which are 11 apart. A `turned` fact with tolerance 0
  // between two exact facings therefore needs headings where both ways agree, as whole degrees do.
  return static_cast<std::int32_t>(std::lround(shortest_turn_deg(from_deg, to_deg)));
}

// The facing a goal states, in whole degrees.
std::int32_t facing(const pieces::Goal& g) { return static_cast<std::int32_t>(std::lround(g.heading)); }

// What every whole cruise states as its row holds it: its length, record 1 and lead-in exactly, the lead-out and the
// last record (facing the lead-out), and an opening that reaches the field.
Facts& whole_cruise(Facts& f, PieceRow& r) {
  const pieces::Opening o = r.opening();
  const DataValues& out = r.nth("lead_out");
  const std::int32_t out_rotation = r.lead_out_rotation();
  // Only the position is used from this point; the rotation stated for the last record is the
  // lead-out's, because the track ends on its lead-out.
  const TrackPoint last = r.pin(r.length());
  f.length(r.length()).record(1, o.x, o.y, o.rotation).lead_in(o.dx, o.dy, o.steps);
  f.lead_out(out.whole("dx"), out.whole("dy"), out.whole("steps"), out_rotation).last_record(last.x, last.y, out_rotation);
  return opening_enters(f, true);
}

// The record after the lead-in's last and the one after that, where the course starts.
std::int32_t lead_in_end(PieceRow& r) { return r.opening().steps + 1; }

// The cruises below share one order: take the row, state the common facts with whole_cruise, add
// their own, and return r.said(facts) last, after every read of the row.
REEF_TRACK_FACTS(small, 103) {
  PieceRow r = cruise(facts.id());
  whole_cruise(facts, r);
  const pieces::Goal out = r.goal(0), back = r.goal(1);
  const DataValues& ease = r.nth("ease_onto");
  // The eased turn onto the lead-out's facing is done `run` records before the last course record.
  const std::int32_t turned_out = ease.whole("record") - ease.whole("run");
  const std::int32_t leaves = r.lead_out_rotation();
  facts.rotation(out.record, facing(out));
  lead_in_speed(facts, 6, 6);
  near(facts, out.record, out.x, out.y, 8);
  // The swing: counter-clockwise out, back clockwise to about its heading, then counter-clockwise to the lead-out's.
  turned(facts, lead_in_end(r), out.record, turn_between(r.opening().rotation, out.heading), 0);
  // The swing's outer facing is exact but the one at `back` may be 3 degrees off, so the turns
  // into and out of `back` get the same 3 degrees of slack.
  turned(facts, out.record, back.record, turn_between(out.heading, back.heading), 3);
  turned(facts, back.record, turned_out, turn_between(back.heading, leaves), 3);
  const auto back_heading = facing(back);
  facts.rotations_within(back.record, back.record, back_heading - 3, back_heading + 3);
  near(facts, back.record, back.x, back.y, 8);
  // Record 289 and the band 440 to 470 are stated here, not read from the row, as is the point
  // (1275, 472) below. They need changing by hand if the row's course moves.
  y_within(facts, back.record, 289, 440, 470);
  facts.rotation(turned_out, leaves);
  near(facts, turned_out, 1275, 472, 8);
  facts.repeated(ease.whole("record")).mean_speed(lead_in_end(r) + 1, ease.whole("record"), ease.number("speed"), 0.4);
  return r.said(facts);
}

REEF_TRACK_FACTS(small, 109) {
  PieceRow r = cruise(facts.id());
  whole_cruise(facts, r);
  const pieces::Goal in = r.goal(0), level = r.goal(1);
  const DataValues& burst = r.nth("lean_to");
  const DataValues& slow = r.nth("arc_to");
  const DataValues& bend = r.nth("bend");
  // The burst piece gives a count of records, not the record it ends at, so its end is counted
  // from the goal before it. The bend's end is counted from the slow arc's record in the same way.
  const std::int32_t burst_ends = in.record + burst.whole("records");
  const TrackPoint up = r.pin(burst_ends);
  const std::int32_t bend_ends = slow.whole("record") + bend.whole("records");
  facts.position(in.record, in.x, in.y).mean_speed(lead_in_end(r) + 1, in.record, in.speed, 0.4);
  lead_in_speed(facts, 6, 6);
  facts.rotations_within(lead_in_end(r) + 1, in.record, 90, 180);  // down-right
  facts.rotation(in.record, facing(in)).record(burst_ends, up.x, up.y, up.rotation);
  // This mean takes in every step of the burst, half steps included, hence the wide tolerance; the
  // next fact looks at the full steps alone.
  facts.mean_speed(in.record + 1, burst_ends, 12, 1.0);
  // The burst's whole steps, leaving out its half steps (under 0.7 of the middle step), go at 12 to 13.
  facts.holds("the burst's steps go at 12 to 13", [first = in.record + 1, last = burst_ends](Track t) -> std::optional<std::string> {
    std::vector<double> steps;
    for (std::int32_t k = first; k <= last; ++k) {
      const TrackPoint* a = record_of(t, k - 1);
      const TrackPoint* b = record_of(t, k);
      if (!a || !b) return "no record " + num(k);
      steps.push_back(std::hypot(b->x - a->x, b->y - a->y));
    }
    // The copy is sorted to find the middle step. A few half steps barely move it, whereas they
    // would pull a mean down and the threshold with it.
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    int whole = 0;
    for (const double v : steps) {
      // With a middle step of 12.5 the threshold is 8.75, so a half step of 6.25 is left out and a
      // step of 12 counts.
      if (v >= 0.7 * sorted[sorted.size() / 2]) sum += v, ++whole;
    }
    // `whole` is zero only when the burst has no steps at all, since the middle step passes its
    // own threshold. The test keeps that case from dividing by zero and makes it fail.
    if (whole > 0 && sum / whole >= 12.0 && sum / whole <= 13.0) return std::nullopt;
    return "at " + std::to_string(whole > 0 ? sum / whole : 0.0);
  });
  turned(facts, in.record, burst_ends, turn_between(in.heading, up.rotation), 0);
  // The second argument of nth picks one of the row's several speed pieces by its place among
  // them, so adding or removing a speed earlier in the row shifts which one these facts read.
  facts.position(slow.whole("record"), slow.whole("x"), slow.whole("y"))
      .mean_speed(burst_ends + 1, slow.whole("record"), r.nth("speed", 2).number("to"), 0.15)
      .mean_speed(slow.whole("record") + 1, bend_ends, r.nth("speed", 3).number("to"), 0.3);
  turned(facts, slow.whole("record"), bend_ends, static_cast<std::int32_t>(std::lround(bend.number("by"))), 2);
  // The lower and upper bounds are the same, so from this goal to the track's last record,
  // lead-out included, y may not change by even one unit.
  y_within(facts, level.record, r.length(), level.y, level.y);
  facts.mean_speed(250, 344, level.speed, 0.4);
  return r.said(facts);
}

REEF_TRACK_FACTS(small, 2003) {
  PieceRow r = cruise(facts.id());
  whole_cruise(facts, r);
  const pieces::Goal out = r.goal(0), back = r.goal(1);
  const DataValues& on = r.nth("arc_to");
  const auto out_heading = facing(out);
  facts.position(out.record, out.x, out.y).position(on.whole("record"), on.whole("x"), on.whole("y"));
  facts.rotations_within(out.record, on.whole("record"), out_heading - 4, out_heading + 4)
      .rotation(back.record, facing(back))
      .position(back.record, back.x, back.y)
      .repeated(back.record);
  lead_in_speed(facts, 4, 4);
  // The swing: clockwise from up to about its heading over the arc, then back counter-clockwise.
  facts.rotations_within(lead_in_end(r), back.record, r.opening().rotation, 50);
  // The facing at the arc's end may lie up to 4 degrees from the goal's heading while the one at
  // `back` is exact, so the turn between them is allowed the same 4.
  turned(facts, on.whole("record"), back.record, turn_between(out.heading, back.heading), 4);
  facts.mean_speed(lead_in_end(r) + 1, back.record, back.speed, 0.3);
  return r.said(facts);
}

REEF_TRACK_FACTS(small, 2010) {
  PieceRow r = cruise(facts.id());
  whole_cruise(facts, r);
  const pieces::Goal down = r.goal(0), out = r.goal(1);
  facts.position(down.record, down.x, down.y).rotation(down.record, facing(down));
  lead_in_speed(facts, 5, 5);
  lead_in_travel(facts, 140, 170);
  turned(facts, lead_in_end(r), down.record, turn_between(r.opening().rotation, down.heading), 0);
  // The whole turn to the second goal's heading must be complete at record 298, a number fixed
  // here and not taken from the goal's own record.
  turned(facts, down.record, 298, turn_between(down.heading, out.heading), 0);
  facts.mean_speed(lead_in_end(r) + 1, down.record, down.speed, 0.3)
      .mean_speed(down.record + 1, r.length(), out.speed, 0.2);
  return r.said(facts);
}

REEF_TRACK_FACTS(small, 30000) {
  PieceRow r = cruise(facts.id());
  whole_cruise(facts, r);
  const pieces::Goal onto = r.goal(0), after = r.goal(1);
  const DataValues& burst = r.nth("line_to");
  const std::int32_t burst_ends = burst.whole("record");
  const double burst_speed = r.nth("speed", 1).number("to");
  // Each stretch starts one record after the previous one ends, here at onto.record and
  // burst_ends, so no step counts towards two speeds.
  facts.position(onto.record, onto.x, onto.y).mean_speed(lead_in_end(r) + 1, onto.record, onto.speed, 0.3);
  lead_in_speed(facts, 4, 4);
  lead_in_travel(facts, 140, 170);
  facts.rotations_within(lead_in_end(r) + 1, onto.record, 270, 360);  // up-left
  facts.mean_speed(burst_ends + 1, after.record, after.speed, 0.4);   // again at the course speed
  facts.position(burst_ends, burst.whole("x"), burst.whole("y")).mean_speed(onto.record + 1, burst_ends, burst_speed, 0.1);
  // The mean alone would let errors cancel: one step 2 units too long and one 2 units too short
  // still average the right speed. This checks each step by itself.
  facts.holds("no step of the burst is a unit or more off its speed",
              [first = onto.record + 1, last = burst_ends, burst_speed](Track t) -> std::optional<std::string> {
                for (std::int32_t k = first; k <= last; ++k) {
                  const TrackPoint* a = record_of(t, k - 1);
                  const TrackPoint* b = record_of(t, k);
                  if (!a || !b) return "no record " + num(k);
                  const double v = std::hypot(b->x - a->x, b->y - a->y);
                  if (std::fabs(v - burst_speed) > 1.0) return "a step of " + std::to_string(v) + " into record " + num(k);
                }
                return std::nullopt;
              });
  // The line's ends are the positions stated for the first and last of these records, so this
  // holds the records between them to the straight path, with a unit left for rounding.
  on_line(facts, onto.record, burst_ends, onto.x, onto.y, burst.whole("x"), burst.whole("y"), 1.0);
  facts.position(after.record, after.x, after.y).repeated(after.record);
  return r.said(facts);
}

REEF_TRACK_FACTS(small, 30058) {
  PieceRow r = cruise(facts.id());
  whole_cruise(facts, r);
  const pieces::Goal in = r.goal(0), through = r.goal(1), lowest = r.goal(2), burst_ends = r.goal(3), out = r.goal(4);
  facts.position(in.record, in.x, in.y).mean_speed(lead_in_end(r) + 1, in.record, in.speed, 0.3);
  lead_in_speed(facts, 6, 6);
  facts.mean_speed(burst_ends.record + 1, out.record, out.speed, 0.3);  // at 6 turning clockwise to its facing
  facts.holds("turns counter-clockwise to " + num(facing(lowest)) + " on the burst",
              [first = in.record, last = burst_ends.record,
               want = facing(lowest)](Track t) -> std::optional<std::string> {
                std::int32_t least = 360;
                for (std::int32_t k = first; k <= last; ++k) {
                  const TrackPoint* p = record_of(t, k);
                  if (!p) return "no record " + num(k);
                  // Turning counter-clockwise lowers the rotation, so the smallest value is the
                  // furthest point of the turn. That reading needs a burst that does not cross 0,
                  // where rotations jump to the high end. The lowest point may fall at any record
                  // of the burst, as lowest.record is not consulted.
                  least = std::min(least, p->rotation);
                }
                if (least == want) return std::nullopt;
                return "lowest rotation " + num(least);
              });
  near(facts, through.record, through.x, through.y, 2);
  facts.record(burst_ends.record, burst_ends.x, burst_ends.y, facing(burst_ends))
      .mean_speed(in.record + 1, burst_ends.record, burst_ends.speed, 0.5);
  facts.rotation(out.record, facing(out)).repeated(out.record);
  return r.said(facts);
}

REEF_TRACK_FACTS(small, 30059) {
  PieceRow r = cruise(facts.id());
  whole_cruise(facts, r);
  const pieces::Goal down = r.goal(0), corner = r.goal(1), across = r.goal(2), out = r.goal(3);
  const auto down_heading = facing(down);
  facts.position(down.record, down.x, down.y).mean_speed(lead_in_end(r) + 1, down.record, down.speed, 0.4);
  facts.rotations_within(down.record, down.record, down_heading - 5, down_heading + 5)
      .record(corner.record, corner.x, corner.y, facing(corner))
      .mean_speed(down.record + 1, corner.record, corner.speed, 0.8);
  facts.record(across.record, across.x, across.y, facing(across))
      .mean_speed(corner.record + 1, across.record, across.speed, 0.4);
  turned(facts, corner.record, across.record, turn_between(corner.heading, across.heading), 0);
  // Its step (2, -6) at 156 belongs to speeds of about 6.1, to no whole speed.
  lead_in_speed(facts, 6.0, 6.2, 0.01);
  // The corner's facing is exact, so these 3 degrees also limit how far the facing at `down` may
  // stray, more tightly than the 5 allowed above.
  turned(facts, down.record, corner.record, turn_between(down.heading, corner.heading), 3);
  // Record 244 is fixed here as the end of the final turn, and the next fact requires the full
  // turn to be done by it. Both must change together if the row's last stretch is moved.
  facts.mean_speed(across.record + 1, 244, out.speed, 0.8);
  turned(facts, across.record, 244, turn_between(across.heading, out.heading), 0);
  return r.said(facts);
}

}  // namespace
}  // namespace reef::authoring
