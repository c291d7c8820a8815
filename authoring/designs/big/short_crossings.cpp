// The short big-fish crossing 10014, given record by record in its description; 30018 and 30054 are lists of
// pieces, designs/big/short_crossings.toml.
#include <cmath>
#include <functional>

#include "authoring/registry.hpp"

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

}  // namespace
}  // namespace reef::authoring
