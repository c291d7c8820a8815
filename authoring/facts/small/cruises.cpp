// The stated facts of the small cruises.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "authoring/conformance.hpp"
#include "authoring/facts/small/opening_facts.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using opening_facts::lead_in_travel;

std::string num(std::int64_t v) { return std::to_string(v); }

// Records count from 1 and the span from 0. The result points into the track itself and is null
// for a record it does not have, so a caller tests it or must know that the record exists.
const TrackPoint* record_of(Track t, std::int32_t k) {
  return k >= 1 && static_cast<std::size_t>(k) <= t.size() ? &t[static_cast<std::size_t>(k - 1)] : nullptr;
}


// Record k lies within `units` of (x, y): the text says "near".
Facts& near(Facts& f, std::int32_t k, std::int32_t x, std::int32_t y, double units) {
  return f.holds("record " + num(k) + " near (" + num(x) + ", " + num(y) + ")", [=](Track t) -> std::optional<std::string> {
    const TrackPoint* p = record_of(t, k);
    if (!p) return "no record " + num(k);
    // The distance is straight-line and the limit is included: for (206, 195) within 8, (212, 200)
    // passes at 7.8 and (212, 201) fails at 8.5.
    if (std::hypot(p->x - x, p->y - y) <= units) return std::nullopt;
    return "(" + num(p->x) + ", " + num(p->y) + ")";
  });
}

// Every record from `first` to `last` has y from `lo` to `hi`.
Facts& y_within(Facts& f, std::int32_t first, std::int32_t last, std::int32_t lo, std::int32_t hi) {
  return f.holds("records " + num(first) + " to " + num(last) + " at y " + num(lo) + " to " + num(hi),
                 [=](Track t) -> std::optional<std::string> {
                   // A missing record fails the check, so the whole range must exist. Equal bounds
                   // pin the height to one value.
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
                   // The message names `from` when only that record is missing, and `to`
                   // otherwise, also when both are.
                   if (!a || !b) return "no record " + num(b ? from : to);
                   // The sign gives the direction: from 98 to 14 is -84, counter-clockwise. A
                   // tolerance of 0 asks for exactly the stated turn.
                   const std::int32_t d = turn_deg(a->rotation, b->rotation);
                   if (std::abs(d - deg) <= tolerance) return std::nullopt;
                   return "a turn of " + num(d);
                 });
}

// Some record of the opening (records 1 to 85) lies inside the field, or none does.
Facts& opening_enters(Facts& f, bool enters) {
  return f.holds(enters ? "the opening reaches the field" : "the whole opening lies outside the field",
                 [=](Track t) -> std::optional<std::string> {
                   // 0 stands for none, which is free because records count from 1; it also ends
                   // the loop at the first record inside.
                   std::int32_t first_inside = 0;
                   for (std::int32_t k = 1; k <= 85 && !first_inside; ++k) {
                     const TrackPoint* p = record_of(t, k);
                     if (p && inside_field(*p)) first_inside = k;
                   }
                   // One comparison serves both forms of the fact, and the message then tells
                   // which way it failed.
                   if ((first_inside != 0) == enters) return std::nullopt;
                   return first_inside ? "record " + num(first_inside) + " inside" : std::string("none inside");
                 });
}

// Every record from `first` to `last` lies within `units` of the line through (x0, y0) and (x1, y1).
Facts& on_line(Facts& f, std::int32_t first, std::int32_t last, std::int32_t x0, std::int32_t y0, std::int32_t x1,
               std::int32_t y1, double units) {
  return f.holds("records " + num(first) + " to " + num(last) + " on one line",
                 [=](Track t) -> std::optional<std::string> {
                   const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
                   for (std::int32_t k = first; k <= last; ++k) {
                     const TrackPoint* p = record_of(t, k);
                     if (!p) return "no record " + num(k);
                     // Distance at right angles to the line, which needs two different points. For
                     // the line from (466, 187) to (174, 287), a record one unit off in y is 292 /
                     // 308.6, about 0.95 units, away.
                     const double off = std::fabs((p->x - x0) * dy - (p->y - y0) * dx) / len;
                     if (off > units) return "record " + num(k) + " " + num(std::lround(off)) + " units off";
                   }
                   return std::nullopt;
                 });
}

// The lead-in's step is the rounded facing at some speed from `lo` to `hi` (in steps of `by`).
Facts& lead_in_speed(Facts& f, double lo, double hi, double by = 1.0) {
  return f.holds("the lead-in's step is the rounded facing at " + num(std::lround(lo * 100)) + " to " +
                     num(std::lround(hi * 100)) + " hundredths of a unit a record",
                 [=](Track t) -> std::optional<std::string> {
                   if (t.size() < 2) return "no lead-in";
                   // The step is compared after rounding, so its own length need not be the speed:
                   // at 75 degrees and speed 6, (5.80, 1.55) rounds to (6, 2).
                   const Direction u = direction_of(t[0].rotation);
                   const std::int32_t dx = t[1].x - t[0].x, dy = t[1].y - t[0].y;
                   // One matching speed is enough. The small margin keeps `hi` itself in the
                   // search when adding `by` drifts. At 156 degrees speed 6 gives (2, -5) and 7
                   // gives (3, -6), while 6.1 gives (2, -6), which is why 30059 searches in
                   // hundredths.
                   for (double v = lo; v <= hi + 1e-9; v += by) {
                     if (round_whole(v * u.dx) == dx && round_whole(v * u.dy) == dy) return std::nullopt;
                   }
                   return "(" + num(dx) + ", " + num(dy) + ") at " + num(t[0].rotation);
                 });
}

// ---- whole cruises -------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 103) {
  facts.length(344).record(1, -285, -103, 75).lead_in(6, 2, 35).rotation(101, 17);
  lead_in_speed(facts, 6, 6);
  near(facts, 101, 206, 195, 8);
  // The swing: counter-clockwise to 17, back clockwise to about 95, then counter-clockwise to 34.
  turned(facts, 36, 101, -58, 0);
  // Records 101 and 301 have exact facings, 17 and 34, so the 3 degrees of slack here and in the
  // next turn belong to record 241: 17 + 78 is 95, and 95 - 61 is 34.
  turned(facts, 101, 241, 78, 3);
  turned(facts, 241, 301, -61, 3);
  facts.rotations_within(241, 241, 92, 98);
  near(facts, 241, 932, 458, 8);
  y_within(facts, 241, 289, 440, 470);
  facts.rotation(301, 34);
  near(facts, 301, 1275, 472, 8);
  // The 34 lead-out steps of (3, 5) end on record 344 at (1405, 681), so they set out from record
  // 310 at (1303, 511).
  facts.repeated(309).lead_out(3, 5, 34, 34).last_record(1405, 681, 34).mean_speed(37, 309, 6, 0.4);
  opening_enters(facts, true);
  return facts;
}

REEF_TRACK_FACTS(small, 109) {
  facts.length(378).record(1, -336, 389, 111).lead_in(6, -2, 35).position(122, 348, 136).mean_speed(37, 122, 6, 0.4);
  lead_in_speed(facts, 6, 6);
  facts.rotations_within(37, 122, 90, 180);  // down-right
  facts.rotation(122, 98).record(146, 541, 291, 14).mean_speed(123, 146, 12, 1.0);
  // The burst's whole steps, leaving out its half steps (under 0.7 of the middle step), go at 12 to 13.
  facts.holds("the burst's steps go at 12 to 13", [](Track t) -> std::optional<std::string> {
    // Each step is kept under the record it leads into, so the first one leaves record 122 and
    // there are 24.
    std::vector<double> steps;
    for (std::int32_t k = 123; k <= 146; ++k) {
      const TrackPoint& a = *record_of(t, k - 1);
      const TrackPoint& b = *record_of(t, k);
      steps.push_back(std::hypot(b.x - a.x, b.y - a.y));
    }
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    int whole = 0;
    for (const double v : steps) {
      // The middle step is the measure because a few half steps hardly move it: with a middle step
      // of 12 the limit is 8.4, and a half step of 6 drops out.
      if (v >= 0.7 * sorted[sorted.size() / 2]) sum += v, ++whole;
    }
    // The middle step passes its own limit, so `whole` is at least 1 and the division holds.
    if (sum / whole >= 12.0 && sum / whole <= 13.0) return std::nullopt;
    return "at " + std::to_string(sum / whole);
  });
  turned(facts, 122, 146, -84, 0);
  facts.position(224, 592, 437).mean_speed(147, 224, 2, 0.15).mean_speed(225, 248, 4, 0.3);
  turned(facts, 224, 248, 40, 2);
  // The course is already level at its final height from record 320, well before the 33 lead-out
  // steps that start from record 345.
  y_within(facts, 320, 378, 536, 536);
  facts.mean_speed(250, 344, 6, 0.4);
  facts.lead_out(6, 0, 33, 90).last_record(1430, 536, 90);
  opening_enters(facts, true);
  return facts;
}

REEF_TRACK_FACTS(small, 2003) {
  facts.length(314).record(1, 481, -243, 360).lead_in(0, 4, 52).position(141, 638, 269).position(161, 695, 323);
  facts.rotations_within(141, 161, 42, 50).rotation(262, 1).position(262, 871, 666).repeated(262);
  lead_in_speed(facts, 4, 4);
  // The swing: clockwise from up to about 46 by records 141 to 161, then back counter-clockwise to 1.
  facts.rotations_within(53, 262, 360, 50);
  // Record 262 faces exactly 1, so this turn puts record 161 at 43 to 51, and the range stated for
  // it above cuts that to 43 to 50.
  turned(facts, 161, 262, -46, 4);
  facts.lead_out(0, 4, 51, 1).last_record(871, 870, 1).mean_speed(54, 262, 4, 0.3);
  opening_enters(facts, true);
  return facts;
}

REEF_TRACK_FACTS(small, 2010) {
  facts.length(348).record(1, 960, 830, 209).lead_in(-2, -4, 34).position(105, 631, 377).rotation(105, 229);
  // At 209 degrees speed 5 gives (-2.42, -4.37), rounded to (-2, -4). That step is only 4.47 units
  // long, so 34 of them cover about 152 units, not 170.
  lead_in_speed(facts, 5, 5);
  lead_in_travel(facts, 140, 170);
  // The two turns join the stated facings without slack: 209 + 20 is 229 at record 105, and 229 +
  // 35 is the lead-out's 264.
  turned(facts, 35, 105, 20, 0);
  turned(facts, 105, 298, 35, 0);
  facts.mean_speed(36, 105, 6, 0.3).mean_speed(106, 348, 4, 0.2).lead_out(-4, 0, 50, 264).last_record(-256, 78, 264);
  opening_enters(facts, true);
  return facts;
}

REEF_TRACK_FACTS(small, 30000) {
  facts.length(215).record(1, 1061, -67, 297).lead_in(-4, 2, 37).position(119, 466, 187).mean_speed(39, 119, 6, 0.3);
  lead_in_speed(facts, 4, 4);
  lead_in_travel(facts, 140, 170);
  facts.rotations_within(39, 119, 270, 360);  // up-left
  facts.mean_speed(151, 178, 6, 0.4);         // again 6
  // The two ends of the burst are 308.6 units apart over 31 steps, 9.96 a step, so a mean this
  // close to 10 needs a nearly straight run.
  facts.position(150, 174, 287).mean_speed(120, 150, 10, 0.1);
  facts.holds("no step of the burst is under 9 or over 11 units", [](Track t) -> std::optional<std::string> {
    // The first step checked leaves record 119, where the burst begins. The mean alone would let a
    // short step be made up by a long one.
    for (std::int32_t k = 120; k <= 150; ++k) {
      const TrackPoint& a = *record_of(t, k - 1);
      const TrackPoint& b = *record_of(t, k);
      const double v = std::hypot(b.x - a.x, b.y - a.y);
      if (v < 9.0 || v > 11.0) return "a step of " + std::to_string(v) + " into record " + num(k);
    }
    return std::nullopt;
  });
  on_line(facts, 119, 150, 466, 187, 174, 287, 1.0);
  // 36 steps of (-6, 2) from (17, 351) reach (-199, 423), so the lead-out sets out from the
  // position of record 178.
  facts.position(178, 17, 351).repeated(178).lead_out(-6, 2, 36, 291).last_record(-199, 423, 291);
  opening_enters(facts, true);
  return facts;
}

REEF_TRACK_FACTS(small, 30058) {
  facts.length(314).record(1, -435, 115, 90).lead_in(6, 0, 72).position(109, 205, 130).mean_speed(74, 109, 6, 0.3);
  lead_in_speed(facts, 6, 6);
  facts.mean_speed(187, 246, 6, 0.3);  // at 6 turning clockwise to 76
  // A plain minimum of the stored rotations serves because the turn from 90 to 44 stays clear of
  // the wrap between 0 and 360. The lowest value must be exactly 44; by record 186 the fish has
  // turned back to 53.
  facts.holds("turns counter-clockwise to 44 on the burst", [](Track t) -> std::optional<std::string> {
    std::int32_t lowest = 360;
    for (std::int32_t k = 109; k <= 186; ++k) lowest = std::min(lowest, record_of(t, k)->rotation);
    if (lowest == 44) return std::nullopt;
    return "lowest rotation " + num(lowest);
  });
  near(facts, 151, 577, 286, 2);
  facts.record(186, 828, 517, 53).mean_speed(110, 186, 10, 0.5);
  facts.rotation(246, 76).repeated(246).lead_out(6, 1, 67, 76).last_record(1564, 701, 76);
  opening_enters(facts, true);
  return facts;
}

REEF_TRACK_FACTS(small, 30059) {
  facts.length(264).record(1, 822, 921, 156).lead_in(2, -6, 35).position(64, 935, 552).mean_speed(37, 64, 6, 0.4);
  facts.rotations_within(64, 64, 172, 182).record(114, 660, 311, 287).mean_speed(65, 114, 10, 0.8);
  facts.record(200, 235, 272, 197).mean_speed(115, 200, 6, 0.4);
  turned(facts, 114, 200, -90, 0);
  // Its step (2, -6) at 156 belongs to speeds of about 6.1, to no whole speed.
  lead_in_speed(facts, 6.0, 6.2, 0.01);
  // Record 114 faces exactly 287, so the start of this turn lies at 174 to 180, narrower than the
  // 172 to 182 stated for record 64.
  turned(facts, 64, 114, 110, 3);
  facts.mean_speed(201, 244, 10, 0.8);
  // 197 + 53 is 250, the facing that the lead-out then holds to the last record.
  turned(facts, 200, 244, 53, 0);
  facts.lead_out(-9, -3, 20, 250).last_record(-226, -66, 250);
  opening_enters(facts, true);
  return facts;
}

}  // namespace
}  // namespace reef::authoring
