// The three short big-fish crossings, given record by record in the descriptions: 10014, 30018 and 30054.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "authoring/registry.hpp"
#include "authoring/rounding.hpp"

namespace reef::authoring {
namespace {

// ---- 10014 ---------------------------------------------------------------------------------------------------------

// Records 39 to 65: level at `level` degrees, rising about three units by record 61, then the start of the
// clockwise turn (`onset` degrees over four records) that brings the fish down a unit by record 65.
Design opening_10014(Design d, double speed, double level, double onset) {
  d.speed(speed).face(level).straight(23).turn_by(onset, 4);
  return d;
}

// Records 66 to 261: the turn through 100 at record 106, 120 at 195 and 140 at 255, at a growing rate; `bend` is
// the part of the turn taken over records 107 to 151.
Design middle_10014(Design d, double speed, double bend) {
  d.speed(speed, Change::abrupt).turn_to(99.9, 41).turn_by(bend, 45).turn_to(120.0, 44).turn_to(140.0, 60);
  d.turn_by(5.0, 6);
  return d;
}

// Records 262 to 280: the turn ends on 155 at record 273 and the fish runs on facing 155; `bend` is the part of the
// turn taken over records 262 to 267.
Design end_10014(Design d, double speed, double bend) {
  d.speed(speed, Change::abrupt).turn_by(bend, 6).turn_to(155.3, 6).straight(7);
  return d;
}

using Stretch = std::function<Design(const Design&, double speed, double bend)>;

// The stretch laid from `d` at the speed and bend that bring its last record to (x, y): the speed sets how far the
// fish gets, the bend to which side of the line to (x, y) it ends.
Design meet(const Design& d, const Stretch& stretch, double x, double y, double bend_lo, double bend_hi) {
  const double x0 = d.exact_x(), y0 = d.exact_y();
  const double want = std::hypot(x - x0, y - y0);
  const auto speed_for = [&](double bend) {
    return solve(5.0, 7.0, [&](double s) {
             const Design t = stretch(d, s, bend);
             return std::hypot(t.exact_x() - x0, t.exact_y() - y0) - want;
           })
        .value_or(6.0);
  };
  const double bend = solve(bend_lo, bend_hi, [&](double b) {
                        const Design t = stretch(d, speed_for(b), b);
                        // Which side of the line from the start to (x, y) the stretch ends on.
                        return (x - x0) * (t.exact_y() - y0) - (y - y0) * (t.exact_x() - x0);
                      }).value_or(0.5 * (bend_lo + bend_hi));
  return stretch(d, speed_for(bend), bend);
}

// A fast crossing that comes in level from the left and turns clockwise, ever faster, down across the bottom edge.
REEF_TRACK_DESIGN(big, 10014) {
  design.start(-379, 455, 90).lead_in(6, 0, 37);
  design.half_steps_at({50, 70, 91, 111, 130, 151, 171, 190, 210, 231, 250, 268});
  // The level stretch ends a hair above 457.5 at record 61 (written 458) and the turn's onset takes the fish a hair
  // below it by record 65 (written 457), at the speed that puts record 65 on x = 4. Facing below 89 up to record 61,
  // the fish can only come down that unit by turning faster over records 62 to 65 than over the 41 after them. Two
  // passes settle the three values.
  double speed = 6.0, level = 89.0, onset = 2.0;
  for (int pass = 0; pass < 2; ++pass) {
    level = solve(88.0, 88.999, [&](double h) {
              Design t = design;
              t.speed(speed).face(h).straight(23);
              return t.exact_y() - 457.52;
            }).value_or(level);
    onset = solve(0.0, 6.0, [&](double b) {
              return 457.48 - opening_10014(design, speed, level, b).exact_y();
            }).value_or(onset);
    speed = solve(5.8, 6.3, [&](double s) {
              return opening_10014(design, s, level, onset).exact_x() - 4.0;
            }).value_or(speed);
  }
  design = opening_10014(design, speed, level, onset);
  design = meet(design, middle_10014, 1034.0, 2.0, 5.0, 15.0);
  design = meet(design, end_10014, 1086.0, -95.0, 0.0, 10.3);
  // Settling each record onto the direction of its neighbours may step a degree back in the steady turn; each
  // stated facing is first reached on its record.
  design.lead_out(2, -5, 33, Extra::split(1, -4))
      .finish({.rising = {{62, 273}}, .reached = {{106, 100}, {195, 120}, {255, 140}, {273, 155}}})
      .pin(38, -157, 455, 90)
      .pin(65, 4, 457)
      .pin_rotation(106, 100)
      .pin_rotation(195, 120)
      .pin_rotation(255, 140)
      .pin(261, 1034, 2)
      .pin_rotation(273, 155)
      .pin(280, 1086, -95, 155)
      .pin(282, 1088, -100)
      .pin(315, 1154, -265, 155)
      .pin_length(315);
  return design;
}

// ---- 30018 ---------------------------------------------------------------------------------------------------------

// The course of 30018, records 75 to 312, laid record by record: straight up at 3 units per record, a half step of
// 2 units (once 1) at each listed record, facing 2 while x drifts from 181 to 184, then facing 359 down to 355 while
// x comes back to 175, and 356 from record 310. Only six half steps fit the positions at records 81, 296 and 312:
// one before record 81 and five up to record 296, none after it.
std::vector<TrackPoint> course_30018() {
  struct HalfStep {
    std::int32_t record;
    std::int32_t dy;
  };
  static constexpr HalfStep kHalfSteps[] = {{80, 2}, {113, 2}, {146, 2}, {179, 1}, {212, 2}, {245, 2}};
  // The facing on the way back, by record: 359 down to 355, then 356.
  const auto back_facing = [](std::int32_t k) -> std::int32_t {
    if (k <= 271) return 359;
    if (k <= 276) return 358;
    if (k <= 281) return 357;
    if (k <= 286) return 356;
    if (k <= 309) return 355;
    return 356;
  };
  // x on the way back follows the facing, scaled a little so that it meets 179 at record 296 and is back at 175
  // by record 309, the last facing 355; from 310 on it runs straight up at 356.
  std::vector<double> drift(313, 0.0);
  for (std::size_t k = 270; k <= 309; ++k) {
    const Direction u = direction_of(back_facing(static_cast<std::int32_t>(k)));
    drift[k] = drift[k - 1] + 3.0 * u.dx / u.dy;
  }
  const double first_scale = (179.0 - 184.0) / drift[296];
  const double second_scale = (175.0 - 179.0) / (drift[309] - drift[296]);

  std::vector<TrackPoint> out;
  std::int32_t y = -19;
  for (std::int32_t k = 75; k <= 312; ++k) {
    std::int32_t dy = 3;
    for (const HalfStep& h : kHalfSteps) dy = h.record == k ? h.dy : dy;
    y += dy;
    std::int32_t x = 0, rotation = 2;
    if (k <= 269) {
      x = k < 79 ? 181 : k < 150 ? 182 : k < 215 ? 183 : 184;
    } else {
      const double d = drift[static_cast<std::size_t>(std::min(k, 309))];
      const double exact = k <= 296 ? 184.0 + first_scale * d : 179.0 + second_scale * (d - drift[296]);
      x = round_whole(exact);
      rotation = back_facing(k);
    }
    out.push_back({x, y, rotation, kAux});
  }
  return out;
}

// A straight vertical crossing: it comes up from below the left half, drifts right and back, and leaves upward.
REEF_TRACK_DESIGN(big, 30018) {
  Design lead_in(design.size(), design.id());
  lead_in.start(181, -238, 360).lead_in(0, 3, 73);
  std::vector<TrackPoint> records = lead_in.records();
  const std::vector<TrackPoint> course = course_30018();
  records.insert(records.end(), course.begin(), course.end());
  design.start_with(records)
      .lead_out(0, 3, 67, Extra::repeat())
      .pin(74, 181, -19, 360)
      .pin(75, 181, -16, 2)
      .pin(81, 182, 1, 2)
      .pin(269, 184, 559, 2)
      .pin(270, 184, 562, 359)
      .pin(296, 179, 640)
      .pin(309, 175, 679, 355)
      .pin(310, 175, 682, 356)
      .pin(312, 175, 688, 356)
      .pin(313, 175, 688, 356)
      .pin(380, 175, 889, 356)
      .pin_length(380);
  return design;
}

// ---- 30054 ---------------------------------------------------------------------------------------------------------

// Straight up-right on one line facing 51; the course holds about 6 units per record. Its first step is (+4, +4),
// so that the lead-in ends after its 35th step rather than running on into the course.
REEF_TRACK_DESIGN(big, 30054) {
  design.start(380, -168, 51)
      .lead_in(5, 4, 35)
      .pin(36, 555, -28)
      .line_to(37, 559, -24, /*keep_facing=*/true)
      .line_to(44, 592, 1, true)
      .line_to(161, 1136, 447, true)
      .line_to(165, 1155, 462, true)
      .lead_out(5, 4, 34, Extra::repeat())
      .pin(200, 1325, 598, 51)
      .pin_length(200);
  return design;
}

}  // namespace
}  // namespace reef::authoring
