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

#include "authoring/dash_shapes.hpp"
#include "authoring/designs/small/dashes.hpp"
#include "authoring/designs/small/leaning_turn.hpp"
#include "authoring/pieces.hpp"
#include "authoring/registry.hpp"
#include "authoring/rounding.hpp"
#include "authoring/solvers.hpp"
#include "tracks/rotation.hpp"
#include "tracks/shape_rules.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {

namespace dashes {
Result<DataRow> row(std::int32_t id) { return pieces::row_of(kFile, "dashes", SizeClass::small, id); }
}  // namespace dashes

namespace {

// The dashes that are lists of pieces, laid in order.
Design lay_out(Design design) { return pieces::lay_row(std::move(design), dashes::kFile, "dashes"); }

const bool kRegistered = (register_designs_of_file(dashes::kFile, &lay_out), true);

using Params = std::vector<double>;
using Piece = std::function<void(Design&, const Params&)>;

using dash_shapes::Bend;
using dash_shapes::bend;
using dash_shapes::smoothed;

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

}  // namespace reef::authoring
