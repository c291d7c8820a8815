#include "viz/track_shape.hpp"

#include <algorithm>
#include <cmath>

#include "tracks/rotation.hpp"

namespace reef::viz {

namespace {

// Lead-ins and lead-outs run for at least 17 steps; a shorter constant run is part of the course.
constexpr std::size_t kMinStraightSteps = 8;
// A half step is told from the rounding of a curved course only where the course is fast enough for the rounding
// to stay well short of a halving: at 2 units per record a diagonal step of (1, 1) is an ordinary step.
constexpr double kMinHalfStepSpeed = 2.8;
constexpr double kHalfStepLow = 0.3;
constexpr double kHalfStepHigh = 0.7;
constexpr double kSteadyNeighbours = 0.2;

bool same_place(const TrackPoint& a, const TrackPoint& b) noexcept { return a.x == b.x && a.y == b.y; }

bool same_step(const TrackPoint& a0, const TrackPoint& a1, const TrackPoint& b0, const TrackPoint& b1) noexcept {
  return a1.x - a0.x == b1.x - b0.x && a1.y - a0.y == b1.y - b0.y;
}

// Steps from the first record that repeat its step and keep its facing; 0 when the first step stands still.
std::size_t constant_steps(std::span<const TrackPoint> p, bool from_end) noexcept {
  const std::size_t n = p.size();
  auto at = [&](std::size_t i) -> const TrackPoint& { return from_end ? p[n - 1 - i] : p[i]; };
  if (n < 2 || same_place(at(0), at(1))) return 0;
  std::size_t k = 1;
  while (k + 1 < n && same_step(at(0), at(1), at(k), at(k + 1)) && same_facing(at(k + 1).rotation, at(0).rotation))
    ++k;
  // The step before the one that broke the run only counts when the facing held too.
  return same_facing(at(1).rotation, at(0).rotation) ? k : 0;
}

}  // namespace

double step_length(const TrackSet& track, std::size_t number) noexcept {
  const TrackPoint& a = track.record(number);
  const TrackPoint& b = track.record(number + 1);
  return std::hypot(double(b.x - a.x), double(b.y - a.y));
}

TrackShape analyse_track(const TrackSet& track) {
  const std::span<const TrackPoint> p = track.points();
  const std::size_t n = p.size();
  TrackShape shape;
  shape.bounds = {p[0].x, p[0].y, p[0].x, p[0].y};
  for (const TrackPoint& q : p) {
    shape.bounds.min_x = std::min(shape.bounds.min_x, q.x);
    shape.bounds.min_y = std::min(shape.bounds.min_y, q.y);
    shape.bounds.max_x = std::max(shape.bounds.max_x, q.x);
    shape.bounds.max_y = std::max(shape.bounds.max_y, q.y);
  }

  const std::size_t in_steps = constant_steps(p, false);
  const std::size_t out_steps = constant_steps(p, true);
  shape.lead_in_end = in_steps >= kMinStraightSteps ? in_steps + 1 : 1;
  shape.lead_out_start = out_steps >= kMinStraightSteps ? n - out_steps : n;
  // A track that is one straight run from end to end has no course between the two.
  shape.lead_out_start = std::max(shape.lead_out_start, shape.lead_in_end);

  std::vector<double> steps(n > 0 ? n - 1 : 0);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    steps[i] = step_length(track, i + 1);
    shape.length += steps[i];
  }

  // Runs of steps that do not move: one identical record is the held tick, anything else a turn in place.
  for (std::size_t i = 0; i < steps.size();) {
    if (steps[i] != 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j + 1 < steps.size() && steps[j + 1] == 0) ++j;
    if (j == i && p[i] == p[i + 1]) {
      shape.repeats.push_back(i + 2);
    } else {
      shape.turns_in_place.push_back({i + 1, j + 2});
    }
    i = j + 1;
  }

  for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
    const double before = steps[i - 1];
    const double after = steps[i + 1];
    const double mean = (before + after) / 2;
    if (mean < kMinHalfStepSpeed || std::abs(before - after) > kSteadyNeighbours * mean) continue;
    if (steps[i] >= kHalfStepLow * mean && steps[i] <= kHalfStepHigh * mean) shape.half_steps.push_back(i + 2);
  }
  return shape;
}

}  // namespace reef::viz
