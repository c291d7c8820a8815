/*
 * Lays the parts of a dash onto a Design, mostly one record at a time, so that turns can be eased
 * and added up. bend and fast_part spread their degrees by weights that are scaled to sum to one.
 * slow_and_out tries many lengths of slow stretch on copies of the design and keeps the one whose
 * lead-out ends nearest its target. smoothed only fills in the finish options, which take effect
 * when the design is built.
 */
#include "authoring/dash_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/rounding.hpp"
#include "authoring/solvers.hpp"
#include "tracks/rotation.hpp"
#include "tracks/shape_rules.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring::dash_shapes {
namespace {

struct Point {
  double x, y;
};

// The limits themselves count as inside, so a margin of 0 accepts a point on the field's edge.
bool inside(double x, double y, double margin) {
  return x >= margin && x <= kFieldWidth - margin && y >= margin && y <= kFieldHeight - margin;
}

// The share of turn `t` taken by the step arriving at `record`.
double turn_share(const Turn& t, std::int32_t record) {
  if (record < t.first || record > t.last) return 0.0;
  const double n = t.last - t.first + 1;
  // A long turn eases over 6 records and a short one over a third of its length, so the two ramps
  // never meet. With 14 records the ramp is 4.67 and the first weight 0.5 / 4.67 = 0.11.
  const double ramp = std::min(6.0, n / 3.0);
  const auto weight = [&](double i) { return std::clamp(std::min(i + 0.5, n - i - 0.5) / ramp, 0.0, 1.0); };
  double sum = 0.0;
  // Dividing by the sum makes the shares add up to one, so the whole turn is laid whatever the
  // ramp takes away.
  for (std::int32_t i = 0; i < t.last - t.first + 1; ++i) sum += weight(i);
  return weight(record - t.first) / sum;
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
    // The twelve points lie 30 degrees apart, counted from the fish's own bearing about the
    // middle, so one pass through the list is a full round.
    const Direction u = direction_of(at + sense * 30.0 * i);
    points.push_back({568.0 + 300.0 * u.dx, 320.0 + 150.0 * u.dy});
  }
  return points;
}

}  // namespace

void bend(Design& d, const Bend& b, std::int32_t from, std::int32_t to) {
  // The binding goes by position, so these names must keep the order of Bend's fields.
  const auto [total_deg, records, centre, width, ramp] = b;
  std::vector<double> weight(static_cast<std::size_t>(records));
  double sum = 0.0;
  for (std::int32_t i = 0; i < records; ++i) {
    const double t = i + 0.5;
    // The weight is 1 on the plateau and falls to 0 across the ramp. With centre 10, width 4 and
    // ramp 2, record middle 10.5 gets 1 and 13.5 gets (4 - 3.5) / 2 = 0.25.
    const double w = std::clamp((width / 2.0 + ramp - std::fabs(t - centre)) / ramp, 0.0, 1.0);
    weight[static_cast<std::size_t>(i)] = w;
    sum += w;
  }
  if (to < 0) to = records;
  for (std::int32_t i = from; i < to; ++i) {
    // The weights cover the whole bend even when only part is laid, so its parts add up to the
    // same turn. If all weights are 0 the turn is spread evenly.
    const double share = sum > 0.0 ? weight[static_cast<std::size_t>(i)] / sum : 1.0 / records;
    d.turn_by(total_deg * share, 1);
  }
}

void fast_part(Design& d, std::int32_t to, std::span<const Pace> paces, std::span<const Turn> turns, double kink) {
  std::vector<Turn> laid(turns.begin(), turns.end());
  if (kink != 0.0) {
    d.face(d.heading() + kink);
  } else if (!laid.empty()) {
    // The bend's first course steps at full speed round to the lead-in's step, so the facing leaves the lead-in's
    // at once, by a whole degree on the first course record, or the lead-in would run on past its steps.
    const double lead = laid.front().deg < 0 ? -0.6 : 0.6;
    d.face(d.heading() + lead);
    laid.front().deg -= lead;
  }
  double pace = 0.0;
  for (std::int32_t k = d.record_count() + 1; k <= to; ++k) {
    double v = pace;
    for (const Pace& q : paces) {
      // The last pace in the list that has begun wins, so the paces must be given in rising order
      // of `from`.
      if (q.from <= k) v = q.speed;
    }
    if (v != pace) {
      // Stating the cadence again at each change of pace restarts its count, with the first half
      // step due after 45 units.
      d.speed(v, Change::abrupt).half_steps_every(85, 45);
      pace = v;
    }
    double turn = 0.0;
    for (const Turn& t : laid) turn += t.deg * turn_share(t, k);
    d.turn_by(turn, 1);
  }
}

std::int32_t slow_and_out(Design& d, double sense, double out_speed, double out_turn, Extra extra,
                          std::int32_t total) {
  // The search steers a copy, so `d` stays as it was unless a length is found or the failure is
  // recorded.
  Design w = d;
  w.speed(2, Change::abrupt).half_steps_every(85);
  const std::vector<Point> route = round_the_middle(w, sense);
  std::size_t next = 0;
  std::optional<Design> best;
  std::int32_t slow_last = 0;
  double best_miss = 1e9;
  const std::int32_t extra_records = extra.kind == Extra::Kind::split ? 2 : 1;
  for (std::int32_t s = 1; s < total; ++s) {
    const Point to = route[next % route.size()];
    steer(w, to, 1.2);
    if (std::hypot(to.x - w.exact_x(), to.y - w.exact_y()) < 110.0) ++next;  // inside the turning circle: on to the next
    if (s < 30 || !inside(w.exact_x(), w.exact_y(), 60.0)) continue;
    Design t = w;
    t.speed(out_speed).half_steps_every(85);
    const Turn turn{1, 14, out_turn};
    for (std::int32_t k = 1; k <= 14; ++k) t.turn_by(turn.deg * turn_share(turn, k), 1);
    for (int guard = 0; guard < 300 && inside(t.exact_x(), t.exact_y(), 0.0); ++guard) t.straight(1);
    const std::int32_t steps = total - t.record_count() - extra_records;
    if (steps < 17) break;
    // Mirrors how lead_out_speed rounds its step from the written facing, so the end predicted
    // here is the end that call will reach.
    const Direction u = direction_of(t.records().back().rotation);
    const std::int32_t sx = round_whole(out_speed * u.dx), sy = round_whole(out_speed * u.dy);
    // A split lays one whole step besides the counted ones, while a repeated record covers no
    // ground.
    const std::int32_t covered = steps + (extra_records - 1);
    const double end = beyond_edge(t.records().back().x + covered * sx, t.records().back().y + covered * sy);
    if (end < 200.0 || end > 400.0) continue;
    if (std::fabs(end - 300.0) < best_miss) {
      best_miss = std::fabs(end - 300.0);
      t.lead_out_speed(out_speed, steps, extra);
      best = t;
      slow_last = w.record_count();
    }
  }
  if (!best) {
    d.fail("no slow stretch gives " + std::to_string(total) + " records with a lead-out ending 200 to 400 beyond");
    return 0;
  }
  d = *best;
  return slow_last;
}

Finish smoothed(std::int32_t first, std::int32_t last, bool settle) {
  return {.settle = settle,
          .standing = Finish::Standing::mended,
          .mend = Records{first, last},
          .agree = Finish::Agree{.over = Records{first, last}, .beyond_deg = 1.5, .at_most_deg = 2, .slow_only = true}};
}

}  // namespace reef::authoring::dash_shapes
