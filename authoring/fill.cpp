// The filler of long tracks: a wandering course, an exit across an edge and a lead-out, to an exact length.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

#include "authoring/design.hpp"
#include "authoring/number_text.hpp"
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

// The fill's settings, found once from its options: the exits at the lead-out's speed, the records the extra record
// takes, where the lead-out aims to end, and how sharply the fish may turn.
struct FillPlan {
  std::vector<Exit> exits;
  std::int32_t extra_records = 0;  // records the extra record adds before the lead-out's steps
  std::int32_t extra_steps = 0;    // steps of the lead-out it takes the place of
  double target_end = 0;           // how far beyond an edge the exit is planned to end
  bool runs = false;               // a slow fish: straight runs along multiples of 45 degrees
  double max_turn = 0;             // degrees a record
  double lookahead = 0;            // units ahead that must stay within the field and its margin
};

// The exit the records left just cover: its step, the turn onto its facing and the records that takes, and the
// records the whole exit needs from here.
struct ExitChoice {
  const Exit* exit = nullptr;
  double turn = 0.0;
  std::int32_t turn_records = 0;
  std::int32_t need = std::numeric_limits<std::int32_t>::max();
};

}  // namespace

// One fill of a design, step by step: the plan, the course until the exit is in reach, the turn onto the exit and
// the lead-out. A friend of Design: it lays records with the design's own pieces.
class FillRun {
 public:
  FillRun(Design& design, std::int32_t total_records, const Fill& options)
      : d_(design),
        total_(total_records),
        o_(options),
        // The play field's seeded generator: the same seed gives the same course on every build.
        rng_((std::uint64_t{options.seed} << 32) ^ (std::uint64_t(std::uint32_t(design.id_)) << 1) ^
             (design.size_ == SizeClass::big ? 0x5bd1e995ull : 0x1b873593ull)) {}

  // Checks the options and finds the exits; false, with the design failed, when there is no fill to make.
  bool plan() {
    if (!(o_.speed > 0.0) || !(o_.max_turn_deg > 0.0) || o_.min_lead_out_steps < 1 ||
        !(o_.end_beyond_min < o_.end_beyond_max)) {
      d_.fail("fill: expected a positive speed, turn, lead-out and a range of end distances");
      return false;
    }
    d_.speed(o_.speed);
    const double lead_speed = o_.lead_out_speed > 0.0 ? o_.lead_out_speed : o_.speed;
    p_.exits = exits_at(lead_speed, o_.avoid_up);
    if (p_.exits.empty()) {
      d_.fail("fill: expected a lead-out step at speed " + number_text(lead_speed) + ", found none");
      return false;
    }
    p_.extra_records = o_.extra.kind == Extra::Kind::split ? 2 : (o_.extra.kind == Extra::Kind::repeat);
    p_.extra_steps = o_.extra.kind == Extra::Kind::split ? 1 : 0;
    p_.target_end = o_.end_beyond_min + 0.25 * (o_.end_beyond_max - o_.end_beyond_min);
    // A fast fish needs a tighter turn to stay near the field: the turning radius is kept within 260 units.
    // A slow fish runs straight along multiples of 45 degrees, where whole-unit positions stay on the line, and
    // turns between runs briskly so that few records lie in turns.
    p_.runs = o_.speed < 1.8;
    p_.max_turn = std::max({o_.max_turn_deg, o_.speed / 260.0 / kDegToRad, p_.runs ? 4.5 : 0.0});
    p_.lookahead = std::clamp(1.5 * o_.speed / (p_.max_turn * kDegToRad), 60.0, 320.0);
    return true;
  }

  // Lays the course a record at a time until the records left just cover the best exit; false, with the design
  // failed, when the length asked for cannot hold an exit.
  bool course_to_exit() {
    for (bool first_look = true;; first_look = false) {
      const std::int32_t left = total_ - d_.record_count();
      const ExitChoice best = best_exit();
      if (best.exit && left <= best.need + 1) {
        if (first_look && best.need - left > 2) {
          d_.fail("fill: expected at least " + std::to_string(d_.record_count() + best.need) +
                  " records for an exit from record " + std::to_string(d_.record_count()) + ", saw " +
                  std::to_string(total_) + " asked for");
          return false;
        }
        exit_ = best;
        return true;
      }
      if (left <= 0) {
        d_.fail("fill: expected room for an exit in " + std::to_string(total_) + " records, saw none left");
        return false;
      }
      if (p_.runs) {
        run_step();
      } else {
        wander_step();
      }
      if (d_.error_) return false;
    }
  }

  // Turns onto the exit's facing.
  void turn_onto_exit() {
    if (exit_.turn_records == 0) return;
    d_.course_steps(exit_.turn_records, exit_.turn);
    d_.heading_ = std::round(d_.heading_);
    if (p_.runs) on_whole_units();
  }

  // Straight on to near the edge, the extra record and the lead-out, to exactly the records asked for.
  void lead_out() {
    const std::int32_t rest = total_ - d_.record_count() - p_.extra_records;
    const std::int32_t straight = straight_records_before_lead_out(rest);
    if (straight < 0) {
      d_.fail("fill: expected to end " + std::to_string(std::lround(o_.end_beyond_min)) + " to " +
              std::to_string(std::lround(o_.end_beyond_max)) + " units beyond an edge in " +
              std::to_string(total_) + " records, saw no way from record " + std::to_string(d_.record_count()) +
              " (try another seed or length)");
      return;
    }
    if (straight > 0) d_.course_steps(straight, 0.0);
    const Exit& e = *exit_.exit;
    const std::int32_t rotation = e.rotation == 360 && d_.up_as_ == UpAs::deg0 ? 0 : e.rotation;
    d_.lead_out_records(e.dx, e.dy, rest - straight, o_.extra, rotation);
  }

 private:
  bool way_ahead_leaves(double heading) const {
    const Direction a = direction_of(heading);
    const double ax = d_.px_ + p_.lookahead * a.dx, ay = d_.py_ + p_.lookahead * a.dy;
    return ax < -o_.margin || ax > kW + o_.margin || ay < -o_.margin || ay > kH + o_.margin;
  }

  double turn_to_centre() const {
    return shortest_turn_deg(d_.heading_, heading_of(kFieldCentreX - d_.px_, kFieldCentreY - d_.py_));
  }

  // The path goes on from the last record's whole units.
  void on_whole_units() {
    d_.px_ = d_.records_.back().x;
    d_.py_ = d_.records_.back().y;
  }

  // The exit that needs the fewest records from here, the smaller turn among equals: turning at the most rate, then
  // straight on to just beyond an edge, the extra record and a lead-out that ends about `target_end` beyond.
  ExitChoice best_exit() const {
    ExitChoice best;
    for (const Exit& e : p_.exits) {
      const double turn = shortest_turn_deg(d_.heading_, e.rotation);
      const std::int32_t t_records =
          std::fabs(turn) < 1e-9 ? 0 : static_cast<std::int32_t>(std::ceil(std::fabs(turn) / p_.max_turn));
      // Where the turn leaves the fish: the chord of a circular arc.
      const double arc_len = o_.speed * t_records;
      const double half = turn * 0.5 * kDegToRad;
      const double chord = std::fabs(half) > 1e-12 ? arc_len * std::sin(half) / half : arc_len;
      const Direction cd = direction_of(d_.heading_ + turn * 0.5);
      const double qx = d_.px_ + chord * cd.dx, qy = d_.py_ + chord * cd.dy;
      const Direction u = direction_of(e.rotation);
      const double to_start = ray_distance_to_beyond(qx, qy, u.dx, u.dy, kLeadOutStartBeyond);
      const double to_end = ray_distance_to_beyond(qx, qy, u.dx, u.dy, p_.target_end);
      if (!std::isfinite(to_end)) continue;
      const std::int32_t x_records = static_cast<std::int32_t>(std::ceil(to_start / o_.speed));
      const std::int32_t s_steps = std::max(
          o_.min_lead_out_steps,
          static_cast<std::int32_t>(std::ceil((to_end - x_records * o_.speed) / e.length)) - p_.extra_steps);
      const std::int32_t need = t_records + x_records + p_.extra_records + s_steps;
      if (need < best.need || (need == best.need && std::fabs(turn) < std::fabs(best.turn))) {
        best = {&e, turn, t_records, need};
      }
    }
    return best;
  }

  // One record of a slow fish: on along its run, or through the turn onto the next run; at a run's end it picks
  // the next run and lays nothing.
  void run_step() {
    if (turn_left_ > 0) {
      d_.course_steps(1, turn_each_);
      if (--turn_left_ == 0) {
        // Back on a 45-degree line through whole units.
        d_.heading_ = std::round(d_.heading_ / 45.0) * 45.0;
        on_whole_units();
      }
    } else if (run_left_ > 0 && !way_ahead_leaves(d_.heading_)) {
      d_.course_steps(1, 0.0);
      --run_left_;
    } else {
      next_run();
    }
  }

  // The next run: 45 degrees either way (90 where the way ahead leaves), the one nearer the centre when the way
  // ahead leaves the margin, otherwise either at random.
  void next_run() {
    const double base = std::round(d_.heading_ / 45.0) * 45.0;
    double turn = base - d_.heading_;
    if (std::fabs(turn) < 1.0) {
      const double side = way_ahead_leaves(d_.heading_) ? (turn_to_centre() >= 0 ? 1.0 : -1.0)
                                                        : (rng_.next() % 2 == 0 ? 1.0 : -1.0);
      turn = side * (way_ahead_leaves(d_.heading_ + side * 45.0) ? 90.0 : 45.0);
    }
    // A run straight up would write 360 all along it: turn on to the next line instead.
    if (o_.avoid_up && std::fabs(shortest_turn_deg(0.0, d_.heading_ + turn)) < 1.0) turn += turn >= 0 ? 45.0 : -45.0;
    turn_left_ = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::ceil(std::fabs(turn) / p_.max_turn)));
    turn_each_ = turn / turn_left_;
    // Each record of such a turn ends a piece, so one landing exactly on up would be written as held up (360):
    // a turn through up takes one record more, which steps over it.
    const auto lands_on_up = [&] {
      for (std::int32_t k = 1; k <= turn_left_; ++k) {
        if (std::fabs(shortest_turn_deg(0.0, d_.heading_ + k * turn_each_)) < 1e-9) return true;
      }
      return false;
    };
    while (o_.avoid_up && lands_on_up()) turn_each_ = turn / ++turn_left_;
    run_left_ = 200 + static_cast<std::int32_t>(rng_.next() % 250);
  }

  // One record of the wander: a slowly varying turn rate, steered back towards the centre when the way ahead
  // leaves the margin.
  void wander_step() {
    if (segment_left_-- <= 0) {
      const double r = rng_.unit() * 2.0 - 1.0;
      target_omega_ = r * std::fabs(r) * p_.max_turn * 0.7;
      segment_left_ = 20 + static_cast<std::int32_t>(rng_.next() % 60);
    }
    double want = target_omega_;
    if (way_ahead_leaves(d_.heading_)) want = std::clamp(turn_to_centre() * 0.1, -p_.max_turn, p_.max_turn);
    const double ease = 0.08 * p_.max_turn;
    omega_ += std::clamp(want - omega_, -ease, ease);
    d_.course_steps(1, omega_);
  }

  // How many straight course records to lay before the extra record so that the lead-out starts nearest just
  // beyond an edge and ends within the range asked for; -1 when no number does.
  std::int32_t straight_records_before_lead_out(std::int32_t rest) const {
    // The distances that X straight course records would cover, from a trial copy with the same cadence.
    Design trial = d_;
    const std::vector<double> lengths = rest > 0 ? trial.plan_steps(rest) : std::vector<double>{};
    const Exit& e = *exit_.exit;
    const Direction u = direction_of(e.rotation);
    std::int32_t best_x = -1;
    double best_score = std::numeric_limits<double>::infinity();
    double along = 0.0;
    for (std::int32_t x = 0; x <= rest - o_.min_lead_out_steps; ++x) {
      if (x > 0) along += lengths[static_cast<std::size_t>(x - 1)];
      const double sx = round_whole(d_.px_ + along * u.dx), sy = round_whole(d_.py_ + along * u.dy);
      const std::int32_t steps = rest - x + p_.extra_steps;
      const double ex = sx + steps * e.dx, ey = sy + steps * e.dy;
      const double end = beyond_edge(ex, ey);
      if (end < o_.end_beyond_min || end > o_.end_beyond_max) continue;
      const double score = std::fabs(beyond_edge(sx, sy) - kLeadOutStartBeyond);
      if (score < best_score) {
        best_score = score;
        best_x = x;
      }
    }
    return best_x;
  }

  Design& d_;
  const std::int32_t total_;
  const Fill& o_;
  playfield::SeededRandom rng_;
  FillPlan p_;
  ExitChoice exit_;
  // The wander's turn rate, the rate it eases towards and the records until it picks another.
  double omega_ = 0.0, target_omega_ = 0.0;
  std::int32_t segment_left_ = 0;
  // A slow fish's records left on its run, and in the turn onto the next one at `turn_each_` degrees a record.
  std::int32_t run_left_ = 0, turn_left_ = 0;
  double turn_each_ = 0.0;
};

Design& Design::fill(std::int32_t total_records, const Fill& o) {
  if (!ready("fill")) return *this;
  FillRun run(*this, total_records, o);
  if (!run.plan() || !run.course_to_exit()) return *this;
  run.turn_onto_exit();
  run.lead_out();
  return *this;
}

}  // namespace reef::authoring
