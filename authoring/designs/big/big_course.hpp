// Course helpers shared by the big-fish family designs: a course steered through waypoints, an exit with a lead-out
// whose speed is chosen so the track ends well beyond an edge at its exact length, half steps placed where they
// still move a slow fish, and how such a course finishes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "authoring/design.hpp"
#include "authoring/designs/big/member.hpp"
#include "authoring/rounding.hpp"
#include "authoring/solvers.hpp"
#include "tracks/rotation.hpp"
#include "tracks/shape_rules.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring::big_course {

using big_rows::Point;

/// Steers through each waypoint in turn at the design's course speed, turning at most `max_turn` degrees a
/// record with an eased turn rate, so the course bends smoothly. A waypoint counts as passed within `reach`
/// units, or once it lies abeam or behind within a turning circle.
inline void steer(Design& d, std::span<const Point> waypoints, double max_turn = 1.0, double reach = 25.0) {
  EasedTurn turn(max_turn);
  for (const Point& p : waypoints) {
    for (int guard = 0; guard < 4000; ++guard) {
      if (d.failed()) return;
      const double dx = p.x - d.exact_x(), dy = p.y - d.exact_y();
      const double dist = std::hypot(dx, dy);
      const double off = shortest_turn_deg(d.heading(), heading_of(dx, dy));
      const double radius = d.current_speed() / (max_turn * 3.14159265358979 / 180.0);
      if (dist < reach || (std::fabs(off) > 80.0 && dist < 2.0 * radius)) break;
      d.turn_by(turn.next(off), 1);
    }
  }
}

/// Options of `leave`.
struct Leave {
  double max_turn = 1.0;              ///< while turning onto the exit line
  double lead_out_min = 1.0;          ///< lead-out speeds tried, units per record
  double lead_out_max = 6.0;
  double end_min = 190.0;             ///< the last record lies this far beyond an edge line, or further ...
  double end_max = 410.0;             ///< ... and no further
  double out_by = 6.0;                ///< the course ends at least this far outside the field
  Extra extra = Extra::repeat();
};

/// Heads for `exit` (a point outside the field), runs straight on along a whole-degree heading until the fish is
/// outside the field, then lays the extra record and a lead-out of the facing rounded at the speed, of those
/// tried, that lands the last record nearest the middle of the end range, using up exactly `total` records.
inline void leave(Design& d, std::int32_t total, Point exit, const Leave& o = {}) {
  EasedTurn turn(o.max_turn);
  for (int guard = 0; guard < 3000; ++guard) {
    if (d.failed()) return;
    const double off = shortest_turn_deg(d.heading(), heading_of(exit.x - d.exact_x(), exit.y - d.exact_y()));
    if (std::fabs(off) < 0.5 && std::fabs(turn.rate()) < 0.2) break;
    if (d.record_count() >= total) break;
    d.turn_by(turn.next(off), 1);
  }
  d.face(std::round(d.heading()));
  const std::int32_t extra_records = o.extra.kind == Extra::Kind::split ? 2 : (o.extra.kind == Extra::Kind::repeat);
  for (int guard = 0; guard < 2000 && !d.failed(); ++guard) {
    const TrackPoint& last = d.records().back();
    if (beyond_edge(last.x, last.y) >= o.out_by) break;
    if (d.record_count() >= total) break;
    d.straight(1);
  }
  if (d.failed()) return;
  const TrackPoint last = d.records().back();
  const std::int32_t steps = total - d.record_count() - extra_records;
  if (steps < shape_rules::kMinLeadSteps) {
    d.fail("leave: expected room for " + std::to_string(shape_rules::kMinLeadSteps) + " lead-out steps, saw " + std::to_string(steps) + " at record " +
           std::to_string(d.record_count()) + " (" + std::to_string(last.x) + ", " + std::to_string(last.y) + ")");
    return;
  }
  const Direction u = direction_of(last.rotation);
  const double middle = 0.5 * (o.end_min + o.end_max);
  double best_cost = std::numeric_limits<double>::infinity();
  double best_speed = 0.0;
  for (double s = o.lead_out_min; s <= o.lead_out_max + 1e-9; s += 0.01) {
    const std::int32_t dx = round_whole(s * u.dx), dy = round_whole(s * u.dy);
    if (dx == 0 && dy == 0) continue;
    if (Step{dx, dy}.squared() >= shape_rules::kMaxStepSquared) continue;  // keeps short of the longest step
    const std::int32_t covered = steps + (o.extra.kind == Extra::Kind::split ? 1 : 0);
    const double end = beyond_edge(last.x + double(covered) * dx, last.y + double(covered) * dy);
    if (end < o.end_min || end > o.end_max) continue;
    const double cost = std::fabs(end - middle) + 40.0 * std::fabs(s - d.current_speed());
    if (cost < best_cost) {
      best_cost = cost;
      best_speed = s;
    }
  }
  if (best_speed == 0.0) {
    d.fail("leave: expected a lead-out of " + std::to_string(steps) + " steps to end " +
           std::to_string(int(o.end_min)) + " to " + std::to_string(int(o.end_max)) + " beyond an edge from (" +
           std::to_string(last.x) + ", " + std::to_string(last.y) + ") facing " + std::to_string(last.rotation) +
           ", found no speed");
    return;
  }
  d.lead_out_speed(best_speed, steps, o.extra);
}

/// Steers through `waypoints` and leaves towards `exit` (see `leave`) at `speed`, or, where that cannot meet the
/// length or leaves the fish standing still somewhere, at a speed a few percent off it.
inline void route(Design& d, std::int32_t total, std::span<const Point> waypoints, Point exit, double speed,
                  const Leave& o = {}, double max_turn = 1.0);
inline void route(Design& d, std::int32_t total, std::initializer_list<Point> waypoints, Point exit, double speed) {
  route(d, total, std::span<const Point>(waypoints.begin(), waypoints.size()), exit, speed);
}

/// Records in which the fish stands where it stood the record before, apart from the extra record's repeat.
inline std::vector<std::int32_t> still_records(std::span<const TrackPoint> r) {
  const TrackShape shape = analyse_track(r);
  std::vector<std::int32_t> out;
  for (std::size_t k = 2; k <= r.size(); ++k) {
    if (step_into(r, k).still() && !shape.extra_repeat(k)) out.push_back(static_cast<std::int32_t>(k));
  }
  return out;
}

inline void route(Design& d, std::int32_t total, std::span<const Point> waypoints, Point exit, double speed,
                  const Leave& o, double max_turn) {
  static constexpr double kScales[] = {1.0, 0.98, 1.02, 0.96, 1.04, 0.94, 1.06, 0.92, 1.08, 0.9, 1.1};
  std::string first_error;
  std::optional<Design> best;
  double best_cost = std::numeric_limits<double>::infinity();
  for (const double m : kScales) {
    Design t = d;
    t.speed(speed * m);
    steer(t, waypoints, max_turn);
    leave(t, total, exit, o);
    if (t.failed()) {
      if (first_error.empty()) first_error = t.build().error().message;
      continue;
    }
    const auto& r = t.records();
    const auto still = still_records(r);
    if (!still.empty()) {
      if (first_error.empty()) first_error = "route: stands still at record " + std::to_string(still.front());
      continue;
    }
    // Prefer a lead-out at the course speed, then a course speed near the one asked for.
    const double out_len = std::hypot(double(r.back().x - r[r.size() - 2].x), double(r.back().y - r[r.size() - 2].y));
    const double cost = std::fabs(out_len - speed * m) / speed + 0.5 * std::fabs(m - 1.0);
    if (cost < best_cost) {
      best_cost = cost;
      best = t;
    }
  }
  if (best) {
    d = *best;
    return;
  }
  d.fail(first_error);
}

/// Records from `from` to `to` about `every` records apart, the intervals varying by a few records.
inline std::vector<std::int32_t> varied_cadence(std::int32_t from, std::int32_t to, std::int32_t every) {
  static constexpr std::int32_t kVary[] = {0, 4, -3, 2, -4, 3, -1};
  std::vector<std::int32_t> out;
  for (std::int32_t k = from + every, i = 0; k <= to; ++i, k += every + kVary[i % 7]) out.push_back(k);
  return out;
}

/// The design that `make` lays out with a half step at each record of `half_steps`, each half step that would
/// leave the fish where it stands moved on by a record until none does. A slow fish's half step is shorter than
/// a unit, so whether the rounded position changes depends on where along the unit the fish is; its full steps
/// (over 1.42 units) always move it. Fails if the fish stands still anywhere else but at the extra record.
inline Design moving_half_steps(const std::function<Design(const std::vector<std::int32_t>&)>& make,
                                std::vector<std::int32_t> half_steps) {
  for (int round = 0; round < 3000; ++round) {
    Design d = make(half_steps);
    const auto built = d.build();
    if (!built) return d;
    const auto still = still_records(*built);
    if (still.empty()) return d;
    const auto it = std::find(half_steps.begin(), half_steps.end(), still.front());
    if (it == half_steps.end()) {
      d.fail(d.name() + ": expected standing still only at a half step, saw it at record " +
             std::to_string(still.front()));
      return d;
    }
    *it += 1;
    // Keep the list rising: a half step pushed onto the next one takes its place.
    if (std::next(it) != half_steps.end() && *std::next(it) <= *it) half_steps.erase(std::next(it));
  }
  Design d = make(half_steps);
  d.fail(d.name() + ": expected half steps that move the fish, saw no settled list");
  return d;
}

/// How the big courses finish: each course record whose rotation strays more than 2 degrees from the direction of
/// its window on the course turns to a degree short of that direction, but in the stretches `kept`, whose rotations
/// are stated; the build fails if the fish stands still anywhere but at the extra record, or if the lead-in does not
/// run exactly `lead_in_steps` steps (0: unchecked).
inline Finish finished(std::int32_t lead_in_steps = 0, std::vector<Records> kept = {}) {
  return {.standing = Finish::Standing::refused, .agree = Finish::Agree{.kept = std::move(kept)},
          .lead_in_steps = lead_in_steps};
}

/// A row whose course, after its straight, is steered through its route rather than filled, at the row's speed,
/// and finished as the big courses are: a lead-in stated exactly is held to its length, and the straight, whose
/// facing is the stated one, keeps its rotations.
inline Design lay_route(Design d, const big_rows::Member& m) {
  big_rows::open(d, m);
  std::vector<Records> kept;
  if (m.straight > 0) {
    d.straight(m.straight);
    kept.push_back({m.lead_steps + 2, m.lead_steps + 1 + m.straight});
  }
  route(d, m.total, m.route.waypoints(), m.route.exit, m.speed);
  return d.finish(finished(m.at_least == 0 ? m.lead_steps : 0, std::move(kept)));
}

}  // namespace reef::authoring::big_course
