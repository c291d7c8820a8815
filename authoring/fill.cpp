// The filler of long tracks: a wandering course, an exit across an edge and a lead-out, to an exact length.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

#include "authoring/design.hpp"
#include "authoring/rounding.hpp"
#include "playfield/random.hpp"
#include "tracks/rotation.hpp"
#include "tracks/shape_rules.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kW = kFieldWidth;
constexpr double kH = kFieldHeight;
constexpr double kLeadOutStartBeyond = 20.0;  // where a lead-out likes to begin: just outside the edge

// Along the ray from (x, y) in direction (ux, uy), the first distance at which the point lies `b` beyond the field.
double ray_distance_to_beyond(double x, double y, double ux, double uy, double b) {
  if (beyond_edge(x, y) >= b) return 0.0;
  const double f0[4] = {-x, x - kW, -y, y - kH};
  const double g[4] = {-ux, ux, -uy, uy};
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 4; ++i) {
    if (g[i] > 1e-12) best = std::min(best, (b - f0[i]) / g[i]);
  }
  return best;
}

// A lead-out step and the rotation it is the rounded facing of.
struct Exit {
  std::int32_t dx, dy, rotation;
  double length;
};

bool is_rounded_facing(std::int32_t dx, std::int32_t dy, std::int32_t rotation) {
  const Direction d = direction_of(rotation);
  for (double s = 0.5; s <= 14.0; s += 0.005) {
    if (round_whole(s * d.dx) == dx && round_whole(s * d.dy) == dy) return true;
  }
  return false;
}

// With `avoid_up` a step straight up leaves facing 1 or 359 instead, whichever the turn onto it prefers: the step
// is the rounded facing of both.
std::vector<Exit> exits_at(double speed, bool avoid_up) {
  std::vector<Exit> exits;
  constexpr std::int32_t kAxis = shape_rules::kMaxAxisStep;
  for (std::int32_t dx = -kAxis; dx <= kAxis; ++dx) {
    for (std::int32_t dy = -kAxis; dy <= kAxis; ++dy) {
      const double len = std::hypot(double(dx), double(dy));
      // The exit keeps short of the longest step, 13.6 units (185 squared).
      if (len < speed * 0.85 || len > speed * 1.2 || Step{dx, dy}.squared() >= shape_rules::kMaxStepSquared ||
          len == 0.0)
        continue;
      std::int32_t r = normalize_deg(round_whole(heading_of(dx, dy)));
      if (r == 0) r = 360;
      if (avoid_up && r == 360) {
        for (const std::int32_t near_up : {1, 359}) {
          if (is_rounded_facing(dx, dy, near_up)) exits.push_back({dx, dy, near_up, len});
        }
        continue;
      }
      if (is_rounded_facing(dx, dy, r)) exits.push_back({dx, dy, r, len});
    }
  }
  return exits;
}

}  // namespace

Design& Design::fill(std::int32_t total_records, const Fill& o) {
  if (!ready("fill")) return *this;
  if (!(o.speed > 0.0) || !(o.max_turn_deg > 0.0) || o.min_lead_out_steps < 1 ||
      !(o.end_beyond_min < o.end_beyond_max)) {
    fail("fill: expected a positive speed, turn, lead-out and a range of end distances");
    return *this;
  }
  speed(o.speed);
  const double lead_speed = o.lead_out_speed > 0.0 ? o.lead_out_speed : o.speed;
  const std::vector<Exit> exits = exits_at(lead_speed, o.avoid_up);
  if (exits.empty()) {
    fail("fill: expected a lead-out step at speed " + std::to_string(lead_speed) + ", found none");
    return *this;
  }
  const std::int32_t extra_records = o.extra.kind == Extra::Kind::split ? 2 : (o.extra.kind == Extra::Kind::repeat);
  const std::int32_t extra_steps = o.extra.kind == Extra::Kind::split ? 1 : 0;
  const double target_end = o.end_beyond_min + 0.25 * (o.end_beyond_max - o.end_beyond_min);
  // A fast fish needs a tighter turn to stay near the field: the turning radius is kept within 260 units.
  // A slow fish runs straight along multiples of 45 degrees, where whole-unit positions stay on the line, and
  // turns between runs briskly so that few records lie in turns.
  const bool runs = o.speed < 1.8;
  const double max_turn = std::max({o.max_turn_deg, o.speed / 260.0 / kDegToRad, runs ? 4.5 : 0.0});
  const double turn_rad = max_turn * kDegToRad;
  const double lookahead = std::clamp(1.5 * o.speed / turn_rad, 60.0, 320.0);

  // The play field's seeded generator: the same seed gives the same course on every build.
  playfield::SeededRandom rng((std::uint64_t{o.seed} << 32) ^ (std::uint64_t(std::uint32_t(id_)) << 1) ^
                              (size_ == SizeClass::big ? 0x5bd1e995ull : 0x1b873593ull));
  double omega = 0.0, target_omega = 0.0;
  std::int32_t segment_left = 0;
  std::int32_t run_left = 0, turn_left = 0;
  double turn_each = 0.0;
  const auto way_ahead_leaves = [&](double heading) {
    const Direction a = direction_of(heading);
    const double ax = px_ + lookahead * a.dx, ay = py_ + lookahead * a.dy;
    return ax < -o.margin || ax > kW + o.margin || ay < -o.margin || ay > kH + o.margin;
  };

  // The exit the track takes once the records left just cover it.
  const Exit* chosen = nullptr;
  double chosen_turn = 0.0;
  std::int32_t chosen_turn_records = 0;
  bool first_look = true;
  for (;;) {
    const std::int32_t left = total_records - record_count();
    {
      std::int32_t best_need = std::numeric_limits<std::int32_t>::max();
      for (const Exit& e : exits) {
        const double turn = shortest_turn_deg(heading_, e.rotation);
        const std::int32_t t_records =
            std::fabs(turn) < 1e-9 ? 0 : static_cast<std::int32_t>(std::ceil(std::fabs(turn) / max_turn));
        // Where the turn leaves the fish: the chord of a circular arc.
        const double arc_len = o.speed * t_records;
        const double half = turn * 0.5 * kDegToRad;
        const double chord = std::fabs(half) > 1e-12 ? arc_len * std::sin(half) / half : arc_len;
        const Direction cd = direction_of(heading_ + turn * 0.5);
        const double qx = px_ + chord * cd.dx, qy = py_ + chord * cd.dy;
        const Direction u = direction_of(e.rotation);
        const double to_start = ray_distance_to_beyond(qx, qy, u.dx, u.dy, kLeadOutStartBeyond);
        const double to_end = ray_distance_to_beyond(qx, qy, u.dx, u.dy, target_end);
        if (!std::isfinite(to_end)) continue;
        const std::int32_t x_records = static_cast<std::int32_t>(std::ceil(to_start / o.speed));
        const std::int32_t s_steps = std::max(
            o.min_lead_out_steps,
            static_cast<std::int32_t>(std::ceil((to_end - x_records * o.speed) / e.length)) - extra_steps);
        const std::int32_t need = t_records + x_records + extra_records + s_steps;
        if (need < best_need || (need == best_need && std::fabs(turn) < std::fabs(chosen_turn))) {
          best_need = need;
          chosen = &e;
          chosen_turn = turn;
          chosen_turn_records = t_records;
        }
      }
      if (chosen && left <= best_need + 1) {
        if (first_look && best_need - left > 2) {
          fail("fill: expected at least " + std::to_string(record_count() + best_need) +
               " records for an exit from record " + std::to_string(record_count()) + ", saw " +
               std::to_string(total_records) + " asked for");
          return *this;
        }
        break;
      }
      chosen = nullptr;
      first_look = false;
    }
    if (left <= 0) {
      fail("fill: expected room for an exit in " + std::to_string(total_records) + " records, saw none left");
      return *this;
    }
    if (runs) {
      if (turn_left > 0) {
        course_steps(1, turn_each);
        if (--turn_left == 0) {
          // Back on a 45-degree line through whole units.
          heading_ = std::round(heading_ / 45.0) * 45.0;
          px_ = records_.back().x;
          py_ = records_.back().y;
        }
      } else if (run_left > 0 && !way_ahead_leaves(heading_)) {
        course_steps(1, 0.0);
        --run_left;
      } else {
        // The next run: 45 degrees either way (90 where the way ahead leaves), the one nearer the centre when
        // the way ahead leaves the margin, otherwise either at random.
        const double base = std::round(heading_ / 45.0) * 45.0;
        const double to_centre = shortest_turn_deg(heading_, heading_of(kFieldCentreX - px_, kFieldCentreY - py_));
        double turn = base - heading_;
        if (std::fabs(turn) < 1.0) {
          const double side = way_ahead_leaves(heading_) ? (to_centre >= 0 ? 1.0 : -1.0)
                                                         : (rng.next() % 2 == 0 ? 1.0 : -1.0);
          turn = side * (way_ahead_leaves(heading_ + side * 45.0) ? 90.0 : 45.0);
        }
        // A run straight up would write 360 all along it: turn on to the next line instead.
        if (o.avoid_up && std::fabs(shortest_turn_deg(0.0, heading_ + turn)) < 1.0) turn += turn >= 0 ? 45.0 : -45.0;
        turn_left = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::ceil(std::fabs(turn) / max_turn)));
        turn_each = turn / turn_left;
        // Each record of such a turn ends a piece, so one landing exactly on up would be written as held up (360):
        // a turn through up takes one record more, which steps over it.
        const auto lands_on_up = [&] {
          for (std::int32_t k = 1; k <= turn_left; ++k) {
            if (std::fabs(shortest_turn_deg(0.0, heading_ + k * turn_each)) < 1e-9) return true;
          }
          return false;
        };
        while (o.avoid_up && lands_on_up()) turn_each = turn / ++turn_left;
        run_left = 200 + static_cast<std::int32_t>(rng.next() % 250);
        continue;
      }
      if (error_) return *this;
      continue;
    }
    // Wander: a slowly varying turn rate, steered back towards the centre when the way ahead leaves the margin.
    if (segment_left-- <= 0) {
      const double r = rng.unit() * 2.0 - 1.0;
      target_omega = r * std::fabs(r) * max_turn * 0.7;
      segment_left = 20 + static_cast<std::int32_t>(rng.next() % 60);
    }
    double want = target_omega;
    if (way_ahead_leaves(heading_)) {
      const double to_centre = shortest_turn_deg(heading_, heading_of(kFieldCentreX - px_, kFieldCentreY - py_));
      want = std::clamp(to_centre * 0.1, -max_turn, max_turn);
    }
    const double ease = 0.08 * max_turn;
    omega += std::clamp(want - omega, -ease, ease);
    course_steps(1, omega);
    if (error_) return *this;
  }

  // The exit: turn onto the lead-out's facing, straight on to near the edge, the extra record and the lead-out.
  if (chosen_turn_records > 0) {
    course_steps(chosen_turn_records, chosen_turn);
    heading_ = std::round(heading_);
    if (runs) {
      px_ = records_.back().x;
      py_ = records_.back().y;
    }
  }
  const std::int32_t rest = total_records - record_count() - extra_records;
  // The distances that X straight course records would cover, from a trial copy with the same cadence.
  Design trial = *this;
  const std::vector<double> lengths = rest > 0 ? trial.plan_steps(rest) : std::vector<double>{};
  const Direction u = direction_of(chosen->rotation);
  std::int32_t best_x = -1;
  double best_score = std::numeric_limits<double>::infinity();
  double along = 0.0;
  for (std::int32_t x = 0; x <= rest - o.min_lead_out_steps; ++x) {
    if (x > 0) along += lengths[static_cast<std::size_t>(x - 1)];
    const double sx = round_whole(px_ + along * u.dx), sy = round_whole(py_ + along * u.dy);
    const std::int32_t steps = rest - x + extra_steps;
    const double ex = sx + steps * chosen->dx, ey = sy + steps * chosen->dy;
    const double end = beyond_edge(ex, ey);
    if (end < o.end_beyond_min || end > o.end_beyond_max) continue;
    const double score = std::fabs(beyond_edge(sx, sy) - kLeadOutStartBeyond);
    if (score < best_score) {
      best_score = score;
      best_x = x;
    }
  }
  if (best_x < 0) {
    fail("fill: expected to end " + std::to_string(std::lround(o.end_beyond_min)) + " to " +
         std::to_string(std::lround(o.end_beyond_max)) + " units beyond an edge in " + std::to_string(total_records) +
         " records, saw no way from record " + std::to_string(record_count()) + " (try another seed or length)");
    return *this;
  }
  if (best_x > 0) course_steps(best_x, 0.0);
  const std::int32_t rotation = chosen->rotation == 360 && up_as_ == UpAs::deg0 ? 0 : chosen->rotation;
  lead_out_records(chosen->dx, chosen->dy, rest - best_x, o.extra, rotation);
  return *this;
}

}  // namespace reef::authoring
