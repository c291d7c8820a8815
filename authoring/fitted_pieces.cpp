#include "authoring/fitted_pieces.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "authoring/designs/small/leaning_turn.hpp"
#include "authoring/number_text.hpp"
#include "authoring/solvers.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring::fitted {
namespace {

std::string point_text(double x, double y) { return "(" + number_text(x) + ", " + number_text(y) + ")"; }

// How far `piece` carries a fish that starts facing `heading_deg` at `speed`, without half steps.
struct Offset {
  double dx, dy;
};
Offset offset_of(SizeClass size, double heading_deg, double speed, const std::function<void(Design&)>& piece) {
  Design t(size, 0);
  t.start(0, 0, 0).face(heading_deg).speed(speed).then(piece);
  return {t.exact_x(), t.exact_y()};
}

// A turn by `deg` over `records` that eases in and out, so the facing never runs far ahead of the path.
void eased_turn(Design& d, double deg, std::int32_t records) {
  const std::int32_t ends = std::max(1, records / 4);
  d.turn_by(deg * 0.15, ends).turn_by(deg * 0.7, records - 2 * ends).turn_by(deg * 0.15, ends);
}

// Bearing of (x, y) seen from (cx, cy), clockwise from up.
double bearing(double cx, double cy, double x, double y) {
  return std::atan2(x - cx, y - cy) * 180.0 / std::numbers::pi;
}

}  // namespace

Fitted reach(Design& d, const Aim& aim) {
  if (d.failed()) return std::nullopt;
  const std::int32_t record = aim.record;
  const double speed = aim.speed;
  d.speed(speed, Change::abrupt);
  const std::int32_t n = record - d.record_count();
  if (n < 2) {
    return Miss{"record", "expected at least two records after record " + std::to_string(d.record_count()) +
                              ", saw " + std::to_string(record)};
  }
  const double total = shortest_turn_deg(d.heading(), aim.heading_deg);
  // Rotations are written as the whole degree nearer the path's own direction around the record; landing a
  // hair past the stated value on the side the turn comes from keeps that value.
  const int from = aim.side != 0 ? -aim.side : (total >= 0 ? 1 : -1);
  const double goal = aim.heading_deg + 1e-6 * from;
  const auto trial = [&](double a, std::int32_t m) {
    Design t = d;
    t.turn_by(a, m).arc_to(record, aim.x, aim.y);
    return t;
  };
  // Off by this many degrees at the point; failed trials count as far off.
  const auto miss = [&](double a, std::int32_t m) {
    const Design t = trial(a, m);
    return t.failed() ? std::numeric_limits<double>::quiet_NaN() : shortest_turn_deg(goal, t.heading());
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
                              0.3 * rate / aim.gentle + (rate > aim.gentle ? 2.0 * (rate - aim.gentle) : 0.0);
          if (!t.failed() && std::fabs(shortest_turn_deg(goal, t.heading())) < 1e-8 && cost < best_cost) {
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
    return Miss{"x", "no turn and arc from record " + std::to_string(d.record_count()) + " meets " +
                         point_text(aim.x, aim.y) + " facing " + number_text(aim.heading_deg) + " on record " +
                         std::to_string(record)};
  }
  d.turn_by(best_a, best_m).arc_to(record, aim.x, aim.y);
  return std::nullopt;
}

Fitted corner(Design& d, const Aim& aim, std::int32_t turn_records) {
  if (d.failed()) return std::nullopt;
  d.speed(aim.speed, Change::abrupt);
  const double total = shortest_turn_deg(d.heading(), aim.heading_deg);
  const std::int32_t n = aim.record - d.record_count();
  double best = std::numeric_limits<double>::infinity();
  std::int32_t best_straight = -1;
  for (std::int32_t s = 0; s + turn_records + 4 < n; ++s) {
    Design t = d;
    if (s > 0) t.straight(s);
    t.turn_by(total * 0.8, turn_records);
    if (reach(t, aim) || t.failed()) continue;
    // One way round: a bend back costs more than any speed.
    double back = 0.0;
    for (std::size_t k = static_cast<std::size_t>(d.record_count()); k < t.records().size(); ++k) {
      const double step =
          shortest_turn_deg(t.records()[k - 1].rotation, t.records()[k].rotation) * (total < 0 ? -1 : 1);
      if (step < -1.0) back += -step;
    }
    const double cost = std::fabs(t.current_speed() - aim.speed) + back;
    if (cost < best) {
      best = cost;
      best_straight = s;
    }
  }
  if (best_straight < 0) {
    return Miss{"x", "no straight, turn of " + std::to_string(turn_records) + " records and arc from record " +
                         std::to_string(d.record_count()) + " meets " + point_text(aim.x, aim.y) + " on record " +
                         std::to_string(aim.record)};
  }
  if (best_straight > 0) d.straight(best_straight);
  d.turn_by(total * 0.8, turn_records);
  return reach(d, aim);
}

Fitted ease_onto(Design& d, const Aim& aim, double by_deg, std::int32_t turn_records, std::int32_t run) {
  if (d.failed()) return std::nullopt;
  const auto turn = [&](Design& t) { eased_turn(t, by_deg, turn_records); };
  const Offset o = offset_of(d.size(), aim.heading_deg, aim.speed, [&](Design& t) {
    turn(t);
    t.straight(run);
  });
  Aim before = aim;
  before.record = aim.record - run - turn_records;
  before.x = static_cast<std::int32_t>(std::lround(aim.x - o.dx));
  before.y = static_cast<std::int32_t>(std::lround(aim.y - o.dy));
  if (Fitted miss = reach(d, before)) {
    miss->what += ", where the turn onto " + point_text(aim.x, aim.y) + " starts";
    return miss;
  }
  d.speed(aim.speed, Change::abrupt).no_half_steps().then(turn);
  d.line_to(aim.record, aim.x, aim.y, true);
  return std::nullopt;
}

Fitted lean_to(Design& d, double by_deg, std::int32_t records, double x, double y) {
  if (d.failed()) return std::nullopt;
  const double x0 = d.exact_x(), y0 = d.exact_y();
  const double want = std::hypot(x - x0, y - y0);
  const auto turned = [&](double ends, double lean) {
    Design t = d;
    leaning_turn(t, by_deg, records, ends, lean);
    return t;
  };
  // How far the turn gathers towards its ends (below 0: its middle) so that it ends `want` away ...
  const auto ends_for = [&](double lean) {
    return solve(-0.6, 0.3, [&](double e) {
      const Design t = turned(e, lean);
      return std::hypot(t.exact_x() - x0, t.exact_y() - y0) - want;
    });
  };
  // ... and which way it leans so that it ends on the line to the point rather than beside it.
  const auto lean = solve(-0.8, 0.4, [&](double l) {
    const Design t = turned(ends_for(l).value_or(-0.4), l);
    return (x - x0) * (t.exact_y() - y0) - (y - y0) * (t.exact_x() - x0);
  });
  const auto ends = lean ? ends_for(*lean) : std::nullopt;
  if (!ends) {
    return Miss{"x", "no turn by " + number_text(by_deg) + " over " + std::to_string(records) +
                         " records, however it leans, ends on " + point_text(x, y)};
  }
  d = turned(*ends, *lean);
  return std::nullopt;
}

Fitted round_to(Design& d, double cx, double cy, Sense sense, std::int32_t record, double x, double y,
                double slowest, double fastest) {
  if (d.failed()) return std::nullopt;
  const std::int32_t n = record - d.record_count();
  if (n < 1) {
    return Miss{"record", "expected a record after " + std::to_string(d.record_count()) + ", saw " +
                              std::to_string(record)};
  }
  const double target = bearing(cx, cy, x, y);
  const auto rate = solve(slowest, fastest, [&](double r) {
    Design trial = d;
    trial.arc(cx, cy, sense, r, n);
    return bearing(cx, cy, trial.exact_x(), trial.exact_y()) - target;
  });
  if (!rate) {
    return Miss{"x", "no rate from " + number_text(slowest) + " to " + number_text(fastest) +
                         " degrees a record reaches " + point_text(x, y) + " on record " + std::to_string(record)};
  }
  d.arc(cx, cy, sense, *rate, n);
  return std::nullopt;
}

}  // namespace reef::authoring::fitted
