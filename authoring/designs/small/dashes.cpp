// The dashes: a fast lead-in, a bend at full speed, a slow stretch in mid-field, and for the whole dashes a jump
// back to speed and out. The whole dashes are fitted piece by piece to the records the descriptions state.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "authoring/designs/small/leaning_turn.hpp"
#include "authoring/registry.hpp"
#include "authoring/rounding.hpp"
#include "authoring/solvers.hpp"
#include "tracks/rotation.hpp"
#include "tracks/shape_rules.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

using Params = std::vector<double>;
using Piece = std::function<void(Design&, const Params&)>;

// A turn of `turn` degrees over `records` records, gathered in a plateau of `width` records centred `centre`
// records into the piece and eased in and out over `ramp` records on each side. Easing keeps the direction of
// travel smooth enough for every record's rotation to agree with its neighbours' positions.
struct Bend {
  double turn;
  std::int32_t records;
  double centre;
  double width;
  double ramp;
};

// Lays bend `b`; `from` and `to` lay only that part of it, so that a pin can be taken in the middle of one.
void bend(Design& d, const Bend& b, std::int32_t from = 0, std::int32_t to = -1) {
  const auto [total_deg, records, centre, width, ramp] = b;
  std::vector<double> weight(static_cast<std::size_t>(records));
  double sum = 0.0;
  for (std::int32_t i = 0; i < records; ++i) {
    const double t = i + 0.5;
    const double w = std::clamp((width / 2.0 + ramp - std::fabs(t - centre)) / ramp, 0.0, 1.0);
    weight[static_cast<std::size_t>(i)] = w;
    sum += w;
  }
  if (to < 0) to = records;
  for (std::int32_t i = from; i < to; ++i) {
    const double share = sum > 0.0 ? weight[static_cast<std::size_t>(i)] / sum : 1.0 / records;
    d.turn_by(total_deg * share, 1);
  }
}

// A piece of course that appends its records for the given parameters and says how far it missed its goals.
using Aimed = std::function<std::vector<double>(Design&, const Params&)>;

// Appends `piece` with the parameters that zero its misses, found by Newton's method from `guess`. A goal out of
// reach fails the design, naming the record and the miss.
void fit_all(Design& d, Params guess, const Aimed& piece) {
  const Fit fit = newton_fit(std::move(guess), [&](const Params& q) {
    Design trial = d;
    return piece(trial, q);
  });
  if (fit.miss > 1e-3) {
    d.fail("fit after record " + std::to_string(d.record_count()) + ": missed the goal by " +
           std::to_string(fit.miss));
    return;
  }
  piece(d, fit.params);
}

// How far the exact path is from (x, y).
std::vector<double> miss(const Design& d, double x, double y) { return {d.exact_x() - x, d.exact_y() - y}; }

// Appends `piece` with the parameters that bring the exact path to `goal`, (x, y) or (x, y, heading).
void fit(Design& d, Params guess, const Piece& piece, const std::vector<double>& goal) {
  fit_all(d, std::move(guess), [&](Design& t, const Params& q) {
    piece(t, q);
    std::vector<double> r = miss(t, goal[0], goal[1]);
    if (goal.size() > 2) r.push_back(shortest_turn_deg(goal[2], t.heading()));
    return r;
  });
}

// Appends bend `b` at the speed and centre, found from `speed` and `b.centre`, that bring the exact path to (x, y).
void fit_bend(Design& d, double speed, const Bend& b, double x, double y) {
  fit(d, {speed, b.centre},
      [b](Design& t, const Params& p) {
        t.speed(p[0], Change::abrupt);
        Bend at = b;
        at.centre = p[1];
        bend(t, at);
      },
      {x, y});
}

// Appends bends `a` and `b` at the speed and turns, found from `speed` and theirs, that bring the exact path to the
// goal (x, y, heading).
void fit_two_bends(Design& d, double speed, const Bend& a, const Bend& b, const std::vector<double>& goal) {
  fit(d, {speed, a.turn, b.turn},
      [a, b](Design& t, const Params& p) {
        t.speed(p[0], Change::abrupt);
        bend(t, {p[1], a.records, a.centre, a.width, a.ramp});
        bend(t, {p[2], b.records, b.centre, b.width, b.ramp});
      },
      goal);
}

// How a dash finishes: at low speed rounding leaves artefacts on the records `first` to `last`. A half step that
// rounds to no move at all takes half of the next step, and where a slow record's rotation is more than 1.5 degrees
// off the direction from four records back to four ahead (rounded positions 16 units apart make that direction
// wobble) it is brought up to two degrees closer; a deliberate sharp change of facing stays as designed. A whole
// dash keeps its rotations as laid (`settle`) elsewhere, where its pins fix them.
Finish smoothed(std::int32_t first, std::int32_t last, bool settle = true) {
  return {.settle = settle,
          .standing = Finish::Standing::mended,
          .mend = Records{first, last},
          .agree = Finish::Agree{.over = Records{first, last}, .beyond_deg = 1.5, .at_most_deg = 2, .slow_only = true}};
}

// Stairs of the given speeds and records, abruptly from one to the next and holding the heading, each with one
// half step in its middle.
struct Stair {
  double speed;
  std::int32_t records;
};
void stairs_with_half_steps(Design& d, std::initializer_list<Stair> stairs) {
  for (const Stair& s : stairs) {
    d.speed(s.speed, Change::abrupt).half_steps_at({d.record_count() + (s.records + 1) / 2}).straight(s.records);
  }
  d.no_half_steps();
}

// A straight run of `records` records by (dx, dy) from the last record, facing `facing` whatever its direction.
struct Run {
  std::int32_t records, dx, dy, facing;
};
// Lays the runs one after another. A run that moves a whole chord such as (-16, 6) every eight records rounds the
// same way each time, so every window of eight records within it has that chord: a slow stretch whose facing must
// lie a little off its line of travel stays steady against its windows, not wobbling by the rounding.
void lay_runs(Design& d, std::initializer_list<Run> runs) {
  for (const Run& r : runs) {
    const TrackPoint& from = d.records().back();
    d.face(r.facing).line_to(d.record_count() + r.records, from.x + r.dx, from.y + r.dy, true);
  }
}

// ---- the open dashes ---------------------------------------------------------------------------------------------

struct Point {
  double x, y;
};

// A turn of `deg` over the steps arriving at records `first` to `last`, eased in and out so that the facing
// keeps agreeing with the direction of travel where the turn starts and stops.
struct Turn {
  std::int32_t first, last;
  double deg;
};

// From the step arriving at record `from` on, the fast part runs at `speed`, changing abruptly.
struct Pace {
  std::int32_t from;
  double speed;
};

// One open dash: a lead-in, a fast part of paces and turns up to record `slow_from`, a slow stretch at 2 that
// steers round the middle of the field, a jump back to `out_speed` with a turn of `out_turn`, and a straight run
// out of the field into the lead-out, `total` records in all.
struct OpenDash {
  std::int32_t x, y, rotation;
  std::int32_t dx, dy, lead_steps;
  std::vector<Pace> paces;
  std::vector<Turn> turns;
  std::int32_t slow_from;
  double wander_sense;  // +1 clockwise round the middle, -1 counter-clockwise
  double out_speed;
  double out_turn;
  Extra extra;
  std::int32_t total;
  double kink = 0.0;  // a sudden change of facing where the lead-in ends
  std::optional<Records> longest_step = {};  // where one step is the longest of the set, 13.6 units
  std::vector<Finish::Within> within = {};    // stated facings the rounding must not carry a record past
};

bool inside(double x, double y, double margin) {
  return x >= margin && x <= kFieldWidth - margin && y >= margin && y <= kFieldHeight - margin;
}

// The share of turn `t` taken by the step arriving at `record`.
double turn_share(const Turn& t, std::int32_t record) {
  if (record < t.first || record > t.last) return 0.0;
  const double n = t.last - t.first + 1;
  const double ramp = std::min(6.0, n / 3.0);
  const auto weight = [&](double i) { return std::clamp(std::min(i + 0.5, n - i - 0.5) / ramp, 0.0, 1.0); };
  double sum = 0.0;
  for (std::int32_t i = 0; i < t.last - t.first + 1; ++i) sum += weight(i);
  return weight(record - t.first) / sum;
}

// Lays the fast part: from the end of the lead-in to record `slow_from`. The half steps come about every 85
// units of travel through every pace, the stairs too: each pace starts its own with the first 45 units in, so
// that a stair of 80 to 90 units has its half step in the middle, away from the changes of speed.
void lay_fast(Design& d, const OpenDash& p) {
  double pace = 0.0;
  for (std::int32_t k = d.record_count() + 1; k <= p.slow_from; ++k) {
    double v = pace;
    for (const Pace& q : p.paces) {
      if (q.from <= k) v = q.speed;
    }
    if (v != pace) {
      d.speed(v, Change::abrupt).half_steps_every(85, 45);
      pace = v;
    }
    double turn = 0.0;
    for (const Turn& t : p.turns) turn += t.deg * turn_share(t, k);
    d.turn_by(turn, 1);
  }
}

// One record of steering towards `to`, turning by at most `max_turn` degrees.
void steer(Design& d, Point to, double max_turn) {
  const double want = heading_of(to.x - d.exact_x(), to.y - d.exact_y());
  d.turn_by(clamped_turn(shortest_turn_deg(d.heading(), want), max_turn), 1);
}

// The points the slow stretch steers through: round an ellipse about the middle of the field in `sense`,
// starting with the point ahead of the fish.
std::vector<Point> round_the_middle(const Design& d, double sense) {
  const double at = heading_of(d.exact_x() - 568.0, d.exact_y() - 320.0);
  std::vector<Point> points;
  for (int i = 1; i <= 12; ++i) {
    const Direction u = direction_of(at + sense * 30.0 * i);
    points.push_back({568.0 + 300.0 * u.dx, 320.0 + 150.0 * u.dy});
  }
  return points;
}

// The slow stretch, the jump and the way out: of the lengths of slow stretch that leave a lead-out of 17 steps or
// more ending 200 to 400 units beyond an edge with `total` records in all, the one ending nearest 300 beyond.
// Gives the last record of the slow stretch.
std::int32_t slow_and_out(Design& d, const OpenDash& p) {
  Design w = d;
  w.speed(2, Change::abrupt).half_steps_every(85);
  const std::vector<Point> route = round_the_middle(w, p.wander_sense);
  std::size_t next = 0;
  std::optional<Design> best;
  std::int32_t slow_last = 0;
  double best_miss = 1e9;
  const std::int32_t extra_records = p.extra.kind == Extra::Kind::split ? 2 : 1;
  for (std::int32_t s = 1; s < p.total; ++s) {
    const Point to = route[next % route.size()];
    steer(w, to, 1.2);
    if (std::hypot(to.x - w.exact_x(), to.y - w.exact_y()) < 110.0) ++next;  // inside the turning circle: on to the next
    if (s < 30 || !inside(w.exact_x(), w.exact_y(), 60.0)) continue;
    Design t = w;
    t.speed(p.out_speed).half_steps_every(85);
    const Turn turn{1, 14, p.out_turn};
    for (std::int32_t k = 1; k <= 14; ++k) t.turn_by(turn.deg * turn_share(turn, k), 1);
    for (int guard = 0; guard < 300 && inside(t.exact_x(), t.exact_y(), 0.0); ++guard) t.straight(1);
    const std::int32_t steps = p.total - t.record_count() - extra_records;
    if (steps < 17) break;
    const Direction u = direction_of(t.records().back().rotation);
    const std::int32_t sx = round_whole(p.out_speed * u.dx), sy = round_whole(p.out_speed * u.dy);
    const std::int32_t covered = steps + (extra_records - 1);
    const double end = beyond_edge(t.records().back().x + covered * sx, t.records().back().y + covered * sy);
    if (end < 200.0 || end > 400.0) continue;
    if (std::fabs(end - 300.0) < best_miss) {
      best_miss = std::fabs(end - 300.0);
      t.lead_out_speed(p.out_speed, steps, p.extra);
      best = t;
      slow_last = w.record_count();
    }
  }
  if (!best) {
    d.fail("no slow stretch gives " + std::to_string(p.total) + " records with a lead-out ending 200 to 400 beyond");
    return 0;
  }
  d = *best;
  return slow_last;
}

Design open_dash(Design d, OpenDash p) {
  d.start(p.x, p.y, p.rotation).lead_in(p.dx, p.dy, p.lead_steps);
  if (p.kink != 0.0) {
    d.face(d.heading() + p.kink);
  } else if (!p.turns.empty()) {
    // The bend's first course steps at full speed round to the lead-in's step, so the facing leaves the lead-in's
    // at once, by a whole degree on the first course record, or the lead-in would run on past its steps.
    const double lead = p.turns.front().deg < 0 ? -0.6 : 0.6;
    d.face(d.heading() + lead);
    p.turns.front().deg -= lead;
  }
  lay_fast(d, p);
  Finish finish = smoothed(p.slow_from, slow_and_out(d, p));
  finish.longest_step = p.longest_step;
  finish.within = p.within;
  return d.finish(finish);
}

}  // namespace

// ---- the whole dashes ----------------------------------------------------------------------------------------------

REEF_TRACK_DESIGN(small, 1027) {
  design.start(-271, 329, 56).lead_in(8, 6, 22);
  // At 10, turning clockwise 89 degrees to face 145 at (318, 448) on record 71: the 48 steps, with a half step
  // every 85 units, give about 455 units of path for the 413 of straight distance, so the turn gathers late and
  // narrow where the positions ask for it.
  design.speed(10).half_steps_every(85, 40);
  fit(design, {0.1, 0.55}, [](Design& d, const Params& p) { leaning_turn(d, 89.0, 48, p[0], p[1]); },
      {318.0, 448.0});
  // Still at 10 for 14 records, then 85 records at 4 turning counter-clockwise 43 degrees to (656, 144).
  design.turn_by(-3.0, 14).speed(4).half_steps_every_records(21);
  fit_bend(design, 4.0, {.turn = -43.0, .records = 85, .centre = 40.0, .width = 40.0, .ramp = 15.0}, 656.0, 144.0);
  // 38 records at 12 to 13 turning counter-clockwise 93 degrees to face 6 at (917, 411) on record 208.
  design.speed(12.3).half_steps_every_records(7);
  fit(design, {15.0, 20.0},
      [](Design& d, const Params& p) {
        bend(d, {.turn = -93.0, .records = 38, .centre = p[0], .width = p[1], .ramp = 6.0});
      },
      {917.0, 411.0});
  // 148 records at 4 in all, turning clockwise 45 degrees into the lead-out (3, 2) at 51, which ends at
  // (1240, 840): the course ends on record 304, the split step fills 305 and 306.
  design.speed(4).half_steps_every_records(21);
  fit_bend(design, 4.0, {.turn = 45.0, .records = 96, .centre = 48.0, .width = 50.0, .ramp = 20.0}, 1087.0, 738.0);
  design.lead_out(3, 2, 50, Extra::split(), 51);
  design.finish(smoothed(24, 304, false));
  design.pin(71, 318, 448, 145).pin(170, 656, 144).pin(208, 917, 411, 6).pin(356, 1240, 840).pin_length(356);
  return design;
}


REEF_TRACK_DESIGN(small, 1028) {
  design.start(-96, 928, 148).lead_in(5, -8, 21);
  // At 10 down-right, turning counter-clockwise 22 degrees, to (354, 290) on record 82.
  design.speed(10).half_steps_at({31, 39, 48, 56, 64, 72, 80});
  fit_bend(design, 10.0, {.turn = -22.0, .records = 60, .centre = 40.0, .width = 24.0, .ramp = 10.0}, 354.0, 290.0);
  // Stairs of 8 for 11 records and 6 for 15 to (516, 220) on record 108, bending on to the left. The 176.5 units
  // from (354, 290) leave room for one half step, early in the stair at 6: 88.7 units at 8.06 and 88 at 6.07,
  // each under 90 with the zigzag of rounded positions.
  design.half_steps_at({97});
  fit(design, {-10.0, 6.1},
      [](Design& d, const Params& p) {
        d.speed(8.06, Change::abrupt);
        bend(d, {.turn = p[0], .records = 11, .centre = 5.5, .width = 5.0, .ramp = 3.0});
        d.speed(p[1], Change::abrupt);
        bend(d, {.turn = p[0], .records = 15, .centre = 7.5, .width = 7.0, .ramp = 4.0});
      },
      {516.0, 220.0});
  // 129 records at 2 (records 108 to 237) turning counter-clockwise 36 degrees to (754, 303), most of the turn
  // early.
  design.speed(2, Change::abrupt).half_steps_every_records(43);
  fit_bend(design, 2.0, {.turn = -36.0, .records = 129, .centre = 30.0, .width = 30.0, .ramp = 15.0}, 754.0, 303.0);
  // A jump to 10 turning clockwise about 41 degrees into the lead-out (10, -3) at 106, which ends at (1465, 242):
  // the course ends on record 290 and the split step fills 291 and 292.
  design.speed(10).half_steps_every(85, 60);
  fit_two_bends(design, 10.0, {.turn = 20.0, .records = 26, .centre = 13.0, .width = 10.0, .ramp = 6.0},
                {.turn = 30.0, .records = 27, .centre = 13.5, .width = 10.0, .ramp = 6.0}, {1255.0, 305.0, 106.0});
  design.lead_out(10, -3, 20, Extra::split(), 106);
  design.finish(smoothed(23, 290, false));
  design.pin(82, 354, 290).pin(108, 516, 220).pin(237, 754, 303).pin(312, 1465, 242).pin_length(312);
  return design;
}

REEF_TRACK_DESIGN(small, 1030) {
  design.start(1132, -209, 324).lead_in(-6, 8, 21);
  // At 10 turning counter-clockwise 24 degrees to (716, 232) on record 63.
  design.speed(10).half_steps_at({30, 38, 47, 55, 61});
  fit(design, {10.0, 20.0},
      [](Design& d, const Params& p) {
        d.speed(p[0], Change::abrupt);
        // the turn begins at once, so the lead-in ends on record 22
        bend(d, {.turn = -3.0, .records = 4, .centre = 2.0, .width = 4.0, .ramp = 1.0});
        bend(d, {.turn = -21.0, .records = 37, .centre = p[1], .width = 16.0, .ramp = 8.0});
      },
      {716.0, 232.0});
  // Stairs of 8 and 6, a half step between 10 and 8, to (556, 314) on record 90, facing 292 there. The 179.8 units
  // leave room for one more half step: early in the stair at 6.
  design.half_steps_at({79});
  fit(design, {7.8, -3.0, -3.0},
      [](Design& d, const Params& p) {
        d.speed(8);
        d.straight(1);
        d.speed(p[0], Change::abrupt);
        bend(d, {.turn = p[1], .records = 11, .centre = 5.5, .width = 6.0, .ramp = 3.0});
        d.speed(6, Change::abrupt);
        bend(d, {.turn = p[2], .records = 15, .centre = 7.5, .width = 7.0, .ramp = 4.0});
      },
      {556.0, 314.0, 292.0});
  // 168 records at 2 heading left and a little up to (242, 431) on record 258, facing 292 to 296 in the order of
  // travel. The two positions lie along 290.4 degrees, below every facing of the stretch, so it runs straight
  // lines that hold 292 while travelling a little below it: 14 times the eight-record chord (-16, 6), along 290.6,
  // then 6 times (-13, 5), along 291.0, each record within 2 degrees of its window but where one line hands over
  // to the next. The last records face up into the jump, 293 to 296, the last step (-2, 1), so that the jump goes
  // 2.24, 4.47, then 10.3 units a record.
  design.speed(2, Change::abrupt).no_half_steps();
  lay_runs(design, {{2, -3, 0, 292},
                    {14 * 8, 14 * -16, 14 * 6, 292},
                    {6 * 8, 6 * -13, 6 * 5, 292},
                    {3, -4, 2, 293},
                    {1, -1, 0, 294},
                    {1, -2, 0, 295},
                    {1, -2, 1, 296}});
  // A jump to 10 turning clockwise 25 degrees into the lead-out (-6, 8) at 321, which ends at (-194, 889): the
  // course ends on record 303 and the split step fills 304 and 305.
  design.speed(10).half_steps_every_records(12);
  fit_two_bends(design, 10.0, {.turn = 12.0, .records = 22, .centre = 11.0, .width = 8.0, .ramp = 6.0},
                {.turn = 12.0, .records = 23, .centre = 11.5, .width = 8.0, .ramp = 6.0}, {-68.0, 721.0, 321.0});
  design.lead_out(-6, 8, 20, Extra::split(), 321);
  Finish finish = smoothed(23, 303, false);
  finish.agree->kept = {{90, 258}};  // the slow stretch faces as laid
  design.finish(finish);
  design.pin(63, 716, 232).pin(90, 556, 314, 292).pin(258, 242, 431, 296).pin(325, -194, 889).pin_length(325);
  return design;
}

REEF_TRACK_DESIGN(small, 1026) {
  design.start(231, -181, 328).lead_in(-3, 4, 34);
  // 71 records at 6 turning clockwise 112 degrees through up to 80 at (234, 256) on record 106.
  design.speed(6).half_steps_every_records(14);
  fit_bend(design, 6.0, {.turn = 112.0, .records = 71, .centre = 35.0, .width = 30.0, .ramp = 15.0}, 234.0, 256.0);
  // About 38 records at 8 to 10 with a small S to (488, 447) on record 144: a quick bend to the left, then back.
  design.speed(9).half_steps_every_records(10);
  fit(design, {-40.0, 9.0},
      [](Design& d, const Params& p) {
        d.speed(p[1], Change::abrupt);
        bend(d, {.turn = p[0], .records = 18, .centre = 9.0, .width = 6.0, .ramp = 6.0});
        bend(d, {.turn = 12.0, .records = 20, .centre = 10.0, .width = 8.0, .ramp = 6.0});
      },
      {488.0, 447.0});
  // 168 records at 2 (records 144 to 312) drifting right while turning clockwise 55 degrees to (815, 439): the
  // turn comes near the two ends, so that the drift between them is nearly straight.
  design.speed(2, Change::abrupt).half_steps_every_records(42);
  fit(design, {2.0, 25.0},
      [](Design& d, const Params& p) {
        d.speed(p[0], Change::abrupt);
        bend(d, {.turn = p[1], .records = 40, .centre = 20.0, .width = 20.0, .ramp = 8.0});
        d.straight(88);
        bend(d, {.turn = 55.0 - p[1], .records = 40, .centre = 20.0, .width = 20.0, .ramp = 8.0});
      },
      {815.0, 439.0});
  // A jump to 12 and 13 heading down-right, then level into the lead-out (12, 0) at 90: records 356 and 357
  // equal at (1274, 253).
  design.speed(12.2).half_steps_every_records(7);
  fit_two_bends(design, 12.2, {.turn = 10.0, .records = 22, .centre = 11.0, .width = 8.0, .ramp = 6.0},
                {.turn = -30.0, .records = 22, .centre = 11.0, .width = 8.0, .ramp = 6.0}, {1274.0, 253.0, 90.0});
  design.lead_out(12, 0, 17, Extra::repeat(), 90);
  design.finish(smoothed(36, 356, false));
  design.pin(106, 234, 256, 80).pin(144, 488, 447).pin(312, 815, 439).pin(356, 1274, 253).pin(374, 1478, 253);
  design.pin_length(374);
  return design;
}

REEF_TRACK_DESIGN(small, 1022) {
  design.start(-185, 881, 152).lead_in(6, -11, 18);
  // At 12 to 13 on along the lead-in's line to x = 0 at y 540 on record 33; a half step first ends the lead-in.
  design.speed(12).half_steps_every_records(8, 1);
  fit(design, {12.0, 0.0},
      [](Design& d, const Params& p) {
        d.speed(p[0], Change::abrupt);
        bend(d, {.turn = p[1], .records = 14, .centre = 7.0, .width = 10.0, .ramp = 2.0});
      },
      {0.0, 540.0});
  // The S-bend: counter-clockwise to 40 by record 64, then clockwise again, through (294, 527) on record 67, to
  // 141; then 10 for six records and stairs of 8, 6 and 4 over records 92 to 138, each of 80 to 90 units with a
  // half step in its middle, down to (665, 242).
  {
    const double turn = shortest_turn_deg(design.heading(), 40.0);
    fit_all(design, {12.0, 15.0, 12.0, 8.0}, [turn](Design& d, const Params& p) {
      d.speed(p[0], Change::abrupt);
      bend(d, {.turn = turn, .records = 31, .centre = p[1], .width = 12.0, .ramp = 7.0});
      d.speed(p[2], Change::abrupt);
      bend(d, {.turn = 101.0, .records = 22, .centre = p[3], .width = 5.0, .ramp = 7.0}, 0, 3);
      std::vector<double> r = miss(d, 294.0, 527.0);
      bend(d, {.turn = 101.0, .records = 22, .centre = p[3], .width = 5.0, .ramp = 7.0}, 3, 22);
      d.speed(10).no_half_steps().straight(6);
      stairs_with_half_steps(d, {{8, 11}, {6, 14}, {4, 21}});
      const std::vector<double> r2 = miss(d, 665.0, 242.0);
      r.insert(r.end(), r2.begin(), r2.end());
      return r;
    });
  }
  // 84 records at 2 heading down-right, turning from 141 to 126, to (776, 117) on record 222. The path leaves the
  // stairs a little under 141, so that the records before the turn face 141 and not 142.
  design.face(design.heading() - 0.3).speed(2, Change::abrupt).half_steps_every_records(42);
  fit_bend(design, 2.0, {.turn = -15.0, .records = 84, .centre = 60.0, .width = 16.0, .ramp = 8.0}, 776.0, 117.0);
  // The jump: 25 degrees counter-clockwise at once, then 6, on round to the left and back to 72 for the
  // lead-out (6, 2), which ends at (1386, 348): the course ends on record 305, the split step fills 306 and 307.
  design.face(design.heading() - 25.0).speed(6).half_steps_every_records(14).straight(1);
  fit_two_bends(design, 6.0, {.turn = -40.0, .records = 41, .centre = 20.0, .width = 20.0, .ramp = 8.0},
                {.turn = 10.0, .records = 41, .centre = 20.0, .width = 20.0, .ramp = 8.0}, {1182.0, 280.0, 72.0});
  design.lead_out(6, 2, 33, Extra::split(), 72);
  // One step of records 34 to 91 is the longest of the set; smoothing the slow stretch towards its wobbling
  // neighbours would carry a record past the facings stated at its ends.
  Finish finish = smoothed(20, 305, false);
  finish.longest_step = Records{34, 91};
  finish.within = {{.records = {138, 222}, .lo = 126, .hi = 141}};
  design.finish(finish);
  design.pin(33, 0, 540).pin(67, 294, 527).pin(138, 665, 242).pin(222, 776, 117).pin(340, 1386, 348);
  design.pin_length(340);
  return design;
}

// ---- the open dashes ---------------------------------------------------------------------------------------------

// From the left at 10, bending counter-clockwise at full speed; straight to 2 from record 72.
REEF_TRACK_DESIGN(small, 1001) {
  return open_dash(design, {.x = -262, .y = 470, .rotation = 104, .dx = 10, .dy = -2, .lead_steps = 22,
                            .paces = {{24, 10}}, .turns = {{24, 70, -40}}, .slow_from = 72, .wander_sense = 1,
                            .out_speed = 10, .out_turn = 30, .extra = Extra::split(), .total = 540});
}

// From above at 12, bending counter-clockwise; straight to 2 from record 64.
REEF_TRACK_DESIGN(small, 1003) {
  return open_dash(design, {.x = 420, .y = 900, .rotation = 170, .dx = 2, .dy = -12, .lead_steps = 19,
                            .paces = {{21, 12}}, .turns = {{21, 62, -60}}, .slow_from = 64, .wander_sense = -1,
                            .out_speed = 11, .out_turn = -25, .extra = Extra::repeat(), .total = 420});
}

// Straight up from below at 13, then 12.4 turning clockwise, down to 8 in the turn, 6, and 4 from record 87.
// One step is the longest of the set, 13.6 units.
REEF_TRACK_DESIGN(small, 1004) {
  return open_dash(design, {.x = 300, .y = -236, .rotation = 360, .dx = 0, .dy = 13, .lead_steps = 17,
                            .paces = {{19, 12.4}, {62, 8}, {73, 6}, {87, 4}}, .turns = {{19, 61, 70}, {55, 85, 30}},
                            .slow_from = 107, .wander_sense = 1, .out_speed = 12, .out_turn = 20,
                            .extra = Extra::repeat(), .total = 610, .longest_step = Records{20, 61}});
}

// From below facing 6 at 12; where the lead-in ends the facing swings 17 degrees counter-clockwise through up at
// once, the bend goes on that way, and the dash slows straight to 2 from record 57.
REEF_TRACK_DESIGN(small, 1005) {
  Design d = open_dash(design, {.x = 700, .y = -228, .rotation = 6, .dx = 1, .dy = 12, .lead_steps = 18,
                                .paces = {{20, 12}}, .turns = {{21, 55, -39}}, .slow_from = 57, .wander_sense = -1,
                                .out_speed = 10, .out_turn = -30, .extra = Extra::split(), .total = 450,
                                .kink = -17});
  d.pin_rotation(19, 6).pin_rotation(20, 349);
  return d;
}

// From beyond the bottom-left corner at 12, turning clockwise; down to 6 in the turn, then 4 from record 89.
REEF_TRACK_DESIGN(small, 1006) {
  return open_dash(design, {.x = -180, .y = -200, .rotation = 45, .dx = 8, .dy = 8, .lead_steps = 18,
                            .paces = {{20, 12}, {60, 6}, {89, 4}}, .turns = {{20, 75, 45}}, .slow_from = 109,
                            .wander_sense = -1, .out_speed = 11, .out_turn = 25, .extra = Extra::repeat(),
                            .total = 500});
}

// From below at 9, bending counter-clockwise; straight to 2 from record 80.
REEF_TRACK_DESIGN(small, 1009) {
  return open_dash(design, {.x = 880, .y = -240, .rotation = 340, .dx = -3, .dy = 8, .lead_steps = 25,
                            .paces = {{27, 9}}, .turns = {{27, 78, -50}}, .slow_from = 80, .wander_sense = -1,
                            .out_speed = 10, .out_turn = 20, .extra = Extra::split(), .total = 390});
}

// From above at 12, turning clockwise, then stairs of 10, 8 and 6 to 4 from record 73.
REEF_TRACK_DESIGN(small, 1010) {
  return open_dash(design, {.x = 900, .y = 880, .rotation = 200, .dx = -4, .dy = -11, .lead_steps = 18,
                            .paces = {{20, 12}, {39, 10}, {48, 8}, {59, 6}, {73, 4}}, .turns = {{20, 50, 50}},
                            .slow_from = 93, .wander_sense = 1, .out_speed = 12, .out_turn = -20,
                            .extra = Extra::repeat(), .total = 580});
}

// From the left at 11, bending counter-clockwise; straight to 2 from record 79.
REEF_TRACK_DESIGN(small, 1012) {
  return open_dash(design, {.x = -230, .y = 150, .rotation = 80, .dx = 11, .dy = 2, .lead_steps = 20,
                            .paces = {{22, 11}}, .turns = {{22, 77, -30}}, .slow_from = 79, .wander_sense = 1,
                            .out_speed = 11, .out_turn = 35, .extra = Extra::split(), .total = 470});
}

// From above at 12, bending counter-clockwise, then stairs of 10 and 8: still at 6 when the opening ends.
REEF_TRACK_DESIGN(small, 1013) {
  return open_dash(design, {.x = 120, .y = 910, .rotation = 150, .dx = 6, .dy = -10, .lead_steps = 19,
                            .paces = {{21, 12}, {53, 10}, {62, 8}, {73, 6}, {101, 4}}, .turns = {{21, 60, -50}},
                            .slow_from = 121, .wander_sense = -1, .out_speed = 10, .out_turn = -30,
                            .extra = Extra::repeat(), .total = 640});
}

// From below at about 10.7 with the step (-1, 11) facing 352, turning clockwise through up, then stairs: still
// at 6 when the opening ends.
REEF_TRACK_DESIGN(small, 1014) {
  return open_dash(design, {.x = 500, .y = -250, .rotation = 352, .dx = -1, .dy = 11, .lead_steps = 20,
                            .paces = {{22, 10.7}, {56, 8}, {67, 6}, {96, 4}}, .turns = {{22, 60, 58}},
                            .slow_from = 116, .wander_sense = 1, .out_speed = 11, .out_turn = 20,
                            .extra = Extra::split(), .total = 520});
}

// From the left at 12, bending counter-clockwise; straight to 2 from record 56.
REEF_TRACK_DESIGN(small, 1015) {
  return open_dash(design, {.x = -240, .y = 320, .rotation = 96, .dx = 12, .dy = -1, .lead_steps = 18,
                            .paces = {{20, 12}}, .turns = {{20, 54, -26}}, .slow_from = 56, .wander_sense = 1,
                            .out_speed = 12, .out_turn = -20, .extra = Extra::repeat(), .total = 400});
}

// From beyond the bottom-left corner at 10 with a lead-in of 22 steps, turning clockwise, then stairs bending
// back: still at 6 when the opening ends.
REEF_TRACK_DESIGN(small, 1016) {
  return open_dash(design, {.x = -200, .y = -150, .rotation = 52, .dx = 8, .dy = 6, .lead_steps = 22,
                            .paces = {{24, 10}, {61, 8}, {72, 6}, {100, 4}}, .turns = {{24, 60, 38}, {75, 110, -30}},
                            .slow_from = 120, .wander_sense = -1, .out_speed = 10, .out_turn = 30,
                            .extra = Extra::split(), .total = 560});
}

// From below at 11, bending clockwise; straight to 2 from record 68.
REEF_TRACK_DESIGN(small, 1017) {
  return open_dash(design, {.x = 200, .y = -260, .rotation = 20, .dx = 4, .dy = 10, .lead_steps = 21,
                            .paces = {{23, 11}}, .turns = {{23, 66, 60}}, .slow_from = 68, .wander_sense = 1,
                            .out_speed = 11, .out_turn = -25, .extra = Extra::repeat(), .total = 430});
}

// From above at 9, turning clockwise, then stairs of 8 and 6: still at 6 when the opening ends.
REEF_TRACK_DESIGN(small, 1018) {
  return open_dash(design, {.x = 980, .y = 900, .rotation = 215, .dx = -5, .dy = -7, .lead_steps = 26,
                            .paces = {{28, 9}, {61, 8}, {72, 6}, {100, 4}}, .turns = {{28, 60, 35}},
                            .slow_from = 120, .wander_sense = 1, .out_speed = 10, .out_turn = 25,
                            .extra = Extra::split(), .total = 600});
}

// From below at 12, bending counter-clockwise, then stairs of 10, 8 and 6 to 4 from record 68.
REEF_TRACK_DESIGN(small, 1019) {
  return open_dash(design, {.x = 950, .y = -220, .rotation = 330, .dx = -6, .dy = 10, .lead_steps = 19,
                            .paces = {{21, 12}, {34, 10}, {43, 8}, {54, 6}, {68, 4}}, .turns = {{21, 50, -40}},
                            .slow_from = 88, .wander_sense = -1, .out_speed = 11, .out_turn = -30,
                            .extra = Extra::repeat(), .total = 480});
}

// From beyond the top-left corner at 11, bending counter-clockwise, then stairs of 8 and 6: still at 6 when the
// opening ends.
REEF_TRACK_DESIGN(small, 1020) {
  return open_dash(design, {.x = -169, .y = 850, .rotation = 128, .dx = 9, .dy = -7, .lead_steps = 20,
                            .paces = {{22, 11}, {56, 8}, {67, 6}, {101, 4}}, .turns = {{22, 55, -28}},
                            .slow_from = 121, .wander_sense = 1, .out_speed = 12, .out_turn = 20,
                            .extra = Extra::split(), .total = 650});
}

// From the right at 12, turning clockwise and down to 6 in the turn, still at 6 when the opening ends; the
// shortest of the open dashes.
REEF_TRACK_DESIGN(small, 1023) {
  return open_dash(design, {.x = 1400, .y = 420, .rotation = 256, .dx = -12, .dy = -3, .lead_steps = 19,
                            .paces = {{21, 12}, {49, 6}, {96, 4}}, .turns = {{21, 60, 34}}, .slow_from = 116,
                            .wander_sense = -1, .out_speed = 10, .out_turn = -20, .extra = Extra::repeat(),
                            .total = 370});
}

// From above at 13, then 12.4 bending counter-clockwise, stairs of 10, 8 and 6 to 4 from record 67. One step is
// the longest of the set, 13.6 units.
REEF_TRACK_DESIGN(small, 1024) {
  return open_dash(design, {.x = 560, .y = 880, .rotation = 200, .dx = -4, .dy = -12, .lead_steps = 18,
                            .paces = {{20, 12.4}, {33, 10}, {42, 8}, {53, 6}, {67, 4}}, .turns = {{20, 45, -55}},
                            .slow_from = 87, .wander_sense = 1, .out_speed = 11, .out_turn = 25,
                            .extra = Extra::split(), .total = 510, .longest_step = Records{21, 32}});
}

// From above the top edge at 11, turning clockwise 127 degrees at full speed; straight to 2 from record 73. The
// lead-in faces 138 but travels along 138.8, so the path turns on to 265.8 by record 70 and runs straight to the
// slowing: its travel turns 127 degrees, and its facing stops at 265, 127 degrees past the lead-in's.
REEF_TRACK_DESIGN(small, 30063) {
  return open_dash(design, {.x = 732, .y = 925, .rotation = 138, .dx = 7, .dy = -8, .lead_steps = 20,
                            .paces = {{22, 11}}, .turns = {{22, 70, 127.8}}, .slow_from = 73, .wander_sense = 1,
                            .out_speed = 11, .out_turn = -20, .extra = Extra::split(), .total = 490,
                            .within = {{.records = {21, 73}, .lo = 138, .hi = 265}}});
}

// From beyond the top-left corner at 9, turning counter-clockwise 21 degrees at full speed; straight to 2 from
// record 47.
REEF_TRACK_DESIGN(small, 30067) {
  return open_dash(design, {.x = -67, .y = 823, .rotation = 138, .dx = 6, .dy = -7, .lead_steps = 24,
                            .paces = {{26, 9}}, .turns = {{26, 47, -21}}, .slow_from = 47, .wander_sense = -1,
                            .out_speed = 10, .out_turn = 30, .extra = Extra::repeat(), .total = 680});
}

}  // namespace reef::authoring
