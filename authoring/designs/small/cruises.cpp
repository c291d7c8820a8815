// Small cruises: a lead-in at 2 to 6, then a course at 3 to 6 that bends gently or swings, some with a burst.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "authoring/designs/small/leaning_turn.hpp"
#include "authoring/registry.hpp"
#include "authoring/rounding.hpp"
#include "authoring/transform.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {
// Arrives on (x, y) at `record` facing `heading_deg`: an even turn over the first records at `speed`, then one
// arc onto the point. Of the splits that meet the heading, it takes the one whose arc runs nearest `speed` and
// turns the same way as the first part, so the course bends one way where the ends allow it.
// `side` says which way the next piece turns (+1 clockwise, -1 counter-clockwise, 0: the way this one came).
void reach(Design& d, std::int32_t record, std::int32_t x, std::int32_t y, double heading_deg, double speed,
           double gentle_rate = 2.0, int side = 0) {
  if (d.failed()) return;
  d.speed(speed, Change::abrupt);
  const std::int32_t n = record - d.record_count();
  if (n < 2) {
    d.fail("reach: expected at least two records before record " + std::to_string(record));
    return;
  }
  const double total = shortest_turn_deg(d.heading(), heading_deg);
  // Rotations are written as the whole degree nearer the path's own direction around the record; landing a
  // hair past the stated value on the side the turn comes from keeps that value.
  const int from = side != 0 ? -side : (total >= 0 ? 1 : -1);
  const double aim = heading_deg + 1e-6 * from;
  const auto trial = [&](double a, std::int32_t m) {
    Design t = d;
    t.turn_by(a, m).arc_to(record, x, y);
    return t;
  };
  // Off by this many degrees at the point; failed trials count as far off.
  const auto miss = [&](double a, std::int32_t m) {
    const Design t = trial(a, m);
    return t.failed() ? std::numeric_limits<double>::quiet_NaN() : shortest_turn_deg(aim, t.heading());
  };
  double best_cost = std::numeric_limits<double>::infinity();
  double best_a = 0.0;
  std::int32_t best_m = 0;
  const std::int32_t stride = n > 60 ? n / 30 : 1;
  for (std::int32_t m = 1; m < n; m += stride) {
    double prev_a = -170.0, prev = miss(prev_a, m);
    for (double a = -165.0; a <= 170.0; a += 5.0) {
      const double cur = miss(a, m);
      const bool bracket = !std::isnan(prev) && !std::isnan(cur) && std::fabs(prev) < 90.0 &&
                           std::fabs(cur) < 90.0 && ((prev < 0) != (cur < 0));
      if (bracket) {
        const auto root = solve(prev_a, a, [&](double v) {
          const double r = miss(v, m);
          return std::isnan(r) ? 1e9 : r;
        });
        if (root) {
          const Design t = trial(*root, m);
          const double arc_turn = shortest_turn_deg(d.heading() + *root, t.heading());
          const bool one_way = (*root * total >= -1e-9 || std::fabs(*root) < 2.0) &&
                               (arc_turn * total >= -1e-9 || std::fabs(arc_turn) < 2.0);
          // Sharp bends make the facing run ahead of the path around them; keep both parts gentle.
          // (as degrees per 6 units of travel, so fast stretches may turn more per record).
          const double rate = std::max(std::fabs(*root) / m, std::fabs(arc_turn) / (n - m)) * 6.0 / speed;
          const double cost = std::fabs(t.current_speed() - speed) + (one_way ? 0.0 : 5.0) +
                              0.3 * rate / gentle_rate +
                              (rate > gentle_rate ? 2.0 * (rate - gentle_rate) : 0.0);
          if (!t.failed() && std::fabs(shortest_turn_deg(aim, t.heading())) < 1e-8 && cost < best_cost) {
            best_cost = cost;
            best_a = *root;
            best_m = m;
          }
        }
      }
      prev_a = a;
      prev = cur;
    }
  }
  if (best_m == 0) {
    d.fail("reach: no course meets (" + std::to_string(x) + ", " + std::to_string(y) + ") facing " +
           std::to_string(heading_deg) + " at record " + std::to_string(record));
    return;
  }
  d.turn_by(best_a, best_m).arc_to(record, x, y);
}

// As `reach`, for a long way round between close ends: straight on, most of the turn over `turn_records`, then
// `reach` for the rest. The straight's length is the one that lets the whole run at `speed`.
void corner(Design& d, std::int32_t record, std::int32_t x, std::int32_t y, double heading_deg, double speed,
            std::int32_t turn_records, int side = 0) {
  if (d.failed()) return;
  d.speed(speed, Change::abrupt);
  const double total = shortest_turn_deg(d.heading(), heading_deg);
  const std::int32_t n = record - d.record_count();
  double best = std::numeric_limits<double>::infinity();
  std::int32_t best_straight = -1;
  for (std::int32_t s = 0; s + turn_records + 4 < n; ++s) {
    Design t = d;
    if (s > 0) t.straight(s);
    t.turn_by(total * 0.8, turn_records);
    reach(t, record, x, y, heading_deg, speed, 2.0, side);
    if (t.failed()) continue;
    // One way round: a bend back costs more than any speed.
    double back = 0.0;
    for (std::size_t k = static_cast<std::size_t>(d.record_count()); k < t.records().size(); ++k) {
      const double step = shortest_turn_deg(t.records()[k - 1].rotation, t.records()[k].rotation) * (total < 0 ? -1 : 1);
      if (step < -1.0) back += -step;
    }
    const double cost = std::fabs(t.current_speed() - speed) + back;
    if (cost < best) {
      best = cost;
      best_straight = s;
    }
  }
  if (best_straight < 0) {
    d.fail("corner: no course meets (" + std::to_string(x) + ", " + std::to_string(y) + ") at record " +
           std::to_string(record));
    return;
  }
  if (best_straight > 0) d.straight(best_straight);
  d.turn_by(total * 0.8, turn_records);
  reach(d, record, x, y, heading_deg, speed, 2.0, side);
}

// How far `piece` carries a fish that starts facing `heading_deg` at `speed`, without half steps.
struct Offset {
  double dx, dy, heading;
};
Offset offset_of(double heading_deg, double speed, const std::function<void(Design&)>& piece) {
  Design t(SizeClass::small, 0);
  t.start(0, 0, 0).face(heading_deg).speed(speed).then(piece);
  return {t.exact_x(), t.exact_y(), t.heading()};
}

// A turn by `deg` over `records` that eases in and out, so the facing never runs far ahead of the path.
void eased_turn(Design& d, double deg, std::int32_t records) {
  const std::int32_t ends = std::max(1, records / 4);
  d.turn_by(deg * 0.15, ends).turn_by(deg * 0.7, records - 2 * ends).turn_by(deg * 0.15, ends);
}

// ---- whole cruises -------------------------------------------------------------------------------------------

REEF_TRACK_DESIGN(small, 103) {
  design.start(-285, -103, 75).lead_in(6, 2, 35).speed(6).half_steps_every(85);
  reach(design, 101, 206, 195, 17, 6);   // the swing out, counter-clockwise
  reach(design, 241, 932, 458, 95, 6);   // and back clockwise
  // The level run ends where an eased turn to 34 and a short run on that facing come out on (1303, 511) at
  // record 309; that record stands twice and already faces the lead-out's 34.
  constexpr std::int32_t turn_records = 9;
  const auto close = [](Design& d) { eased_turn(d, -56, turn_records); };
  const auto close_and_run = [&](Design& d) { close(d); d.straight(8); };
  const Offset o = offset_of(90, 6, close_and_run);
  reach(design, 301 - turn_records, static_cast<std::int32_t>(std::lround(1303 - o.dx)),
        static_cast<std::int32_t>(std::lround(511 - o.dy)), 90, 6);
  design.speed(6, Change::abrupt).no_half_steps().then(close);
  design.line_to(309, 1303, 511, true);
  design.lead_out(3, 5, 34, Extra::repeat(), 34);
  design.pin(101, 206, 195, 17).pin(241, 932, 458, 95).pin(309, 1303, 511, 34).pin(310, 1303, 511, 34).pin(344, 1405, 681).pin_length(344);
  return design;
}

REEF_TRACK_DESIGN(small, 109) {
  // The course leaves the lead-in's facing at once, so that the lead-in holds exactly 35 steps.
  design.start(-336, 389, 111).lead_in(6, -2, 35).face(111.6).speed(6).half_steps_every(85);
  reach(design, 122, 348, 136, 98, 6, 2.0, -1);
  // The burst: 24 records at 12.5 with a half step about every 85 units, counter-clockwise 84 degrees to head up
  // at (541, 291). Its 281 units of path are longer than a uniform arc between the stated ends, so the turn
  // gathers in its middle and comes a little early: the share of the middle (`ends` below 0) sets how far the
  // burst gets, the lean towards its start to which side of the line to (541, 291) it ends.
  design.speed(12.5, Change::abrupt).half_steps_every(85, 40);
  {
    const double x0 = design.exact_x(), y0 = design.exact_y();
    const double want = std::hypot(541.0 - x0, 291.0 - y0);
    const auto burst = [&](double ends, double lean) {
      Design t = design;
      leaning_turn(t, -84.4, 24, ends, lean);
      return t;
    };
    const auto ends_for = [&](double lean) {
      return solve(-0.6, 0.3,
                   [&](double e) {
                     const Design t = burst(e, lean);
                     return std::hypot(t.exact_x() - x0, t.exact_y() - y0) - want;
                   })
          .value_or(-0.4);
    };
    const double lean = solve(-0.8, 0.4, [&](double l) {
                          const Design t = burst(ends_for(l), l);
                          return (541.0 - x0) * (t.exact_y() - y0) - (291.0 - y0) * (t.exact_x() - x0);
                        }).value_or(-0.3);
    design = burst(ends_for(lean), lean);
  }
  design.half_steps_every(85).speed(2, Change::abrupt).arc_to(224, 592, 437);
  // Each of the next two stretches has its first half step some 45 units in, away from the change of speed.
  design.speed(4).half_steps_every(85, 45).turn_by(40, 24);
  design.half_steps_every(85, 45);
  reach(design, 320, 1088, 536, 90, 6);  // level at y 536
  design.arc_to(343, 1226, 536).lead_out(6, 0, 33, Extra::split(), 90);
  design.pin(122, 348, 136).pin(146, 541, 291, 14).pin(224, 592, 437).pin(378, 1430, 536).pin_length(378);
  return design;
}

REEF_TRACK_DESIGN(small, 2003) {
  design.start(481, -243, 360).lead_in(0, 4, 52).speed(4).half_steps_every(85);
  reach(design, 141, 638, 269, 46, 4);  // the swing clockwise ...
  design.arc_to(161, 695, 323);
  reach(design, 262, 871, 666, 1, 4);  // ... and back
  design.lead_out(0, 4, 51, Extra::repeat());
  design.pin(141, 638, 269).pin(161, 695, 323).pin(262, 871, 666).pin(263, 871, 666).pin(314, 871, 870)
      .pin_length(314);
  return design;
}

REEF_TRACK_DESIGN(small, 2010) {
  design.start(960, 830, 209).lead_in(-2, -4, 34).speed(6).half_steps_every(85);
  reach(design, 105, 631, 377, 229, 6);
  design.speed(4);
  reach(design, 296, -52, 78, 264, 4);
  design.lead_out(-4, 0, 50, Extra::split(), 264);
  design.pin(105, 631, 377).pin(348, -256, 78, 264).pin_length(348);
  return design;
}

REEF_TRACK_DESIGN(small, 30000) {
  design.start(1061, -67, 297).lead_in(-4, 2, 37).speed(6).half_steps_every(85);
  // The burst runs on one line, so the course comes onto that line first.
  reach(design, 119, 466, 187, heading_of(174 - 466, 287 - 187), 6);
  // The 308.6 units to (174, 287) are 31 steps of 10 and the 169.5 on to (17, 351) 28 steps of 6: the 59 records
  // from 119 to 178 hold the two speeds only without a half step, so the burst and the run after it have none.
  design.speed(10, Change::abrupt).no_half_steps().line_to(150, 174, 287);
  reach(design, 178, 17, 351, 291, 6);
  design.lead_out(-6, 2, 36, Extra::repeat());
  design.pin(119, 466, 187).pin(150, 174, 287).pin(178, 17, 351).pin(179, 17, 351).pin(215, -199, 423)
      .pin_length(215);
  return design;
}

REEF_TRACK_DESIGN(small, 30058) {
  design.start(-435, 115, 90).lead_in(6, 0, 72).face(89.4).speed(6).half_steps_every(85);
  reach(design, 109, 205, 130, 90, 6);
  design.speed(10);
  // Counter-clockwise through (577, 286) down to 44, then back.
  reach(design, 151, 577, 286, 45, 10);
  reach(design, 156, 612, 322, 44, 10, 2.0, -1);
  reach(design, 186, 828, 517, 53, 10);
  design.speed(6);
  reach(design, 246, 1162, 634, 76, 6);
  design.lead_out(6, 1, 67, Extra::repeat());
  design.pin(109, 205, 130).pin(186, 828, 517, 53).pin(246, 1162, 634, 76).pin(247, 1162, 634, 76)
      .pin(314, 1564, 701, 76).pin_length(314);
  return design;
}

REEF_TRACK_DESIGN(small, 30059) {
  design.start(822, 921, 156).lead_in(2, -6, 35).speed(6).half_steps_every(85);
  reach(design, 64, 935, 552, 177, 6);
  design.speed(10);
  corner(design, 114, 660, 311, 287, 10, 26);
  design.speed(6);
  reach(design, 200, 235, 272, 197, 6);
  design.speed(10);
  reach(design, 242, -37, -3, 250, 10);
  design.lead_out(-9, -3, 20, Extra::split(), 250);
  design.pin(64, 935, 552).pin(114, 660, 311, 287).pin(200, 235, 272, 197).pin(264, -226, -66).pin_length(264);
  return design;
}

}  // namespace
}  // namespace reef::authoring
