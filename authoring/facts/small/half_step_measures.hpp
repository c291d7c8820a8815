// How the statements about half steps find them: on the course, where the speed holds, one by one at 4 units per
// record and more and by the shortfall of the travel at 2 and 3. Header only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "authoring/facts/small/folder_kit.hpp"

namespace reef::authoring::small_folder {

// The course: the records after the lead-in and before the lead-out (the run of equal steps at one rotation that
// ends the track) and its extra record.
struct Course {
  std::size_t first = 0, last = 0;  // record indices, from 0
};

inline Course course_of(std::span<const TrackPoint> t) {
  Course c;
  if (t.size() < 4) return c;
  const TrackShape shape = analyse_track(t);
  c.first = shape.lead_in.last - 1;
  c.last = shape.lead_out.first > shape.lead_in.last + 2 ? shape.lead_out.first - 3 : c.first;
  return c;
}

struct HalfSteps {
  double travel = 0;  // units over the steps measured
  double count = 0;   // half steps among them
  double spacing() const { return count > 0 ? travel / count : 0; }
};

// At 4 units per record and more, a half step stands out from its neighbours one by one: it is at most 0.65 of the
// middle length of the four steps on either side (rounding moves a step by 1.4 units at most).
inline HalfSteps fast_half_steps(std::span<const TrackPoint> t) {
  HalfSteps h;
  const Course c = course_of(t);
  std::vector<double> len;
  for (std::size_t k = 0; k + 1 < t.size(); ++k) len.push_back(step_length(t[k], t[k + 1]));
  for (std::size_t k = c.first + 4; k + 4 < c.last; ++k) {
    std::vector<double> near(len.begin() + std::ptrdiff_t(k - 4), len.begin() + std::ptrdiff_t(k));
    near.insert(near.end(), len.begin() + std::ptrdiff_t(k + 1), len.begin() + std::ptrdiff_t(k + 5));
    std::nth_element(near.begin(), near.begin() + 4, near.end());
    const double middle = near[4];
    if (middle < 3.8) continue;
    h.travel += len[k];
    if (len[k] <= 0.65 * middle) h.count += 1;
  }
  return h;
}

// One course step as the half-step measure sees it: the speed around it is the middle length of the four steps
// before it and of the four after it; the speed holds there when those two agree within a fifth. A step where the
// speed changes is no half step, however short: only where the speed holds does a step well short of it count.
struct HeldStep {
  std::size_t arrives = 0;  // the record it arrives at, from 1
  double length = 0, speed = 0;
  bool held = false, half = false;
};

inline double middle_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2.0;
}

inline std::vector<HeldStep> held_steps(std::span<const TrackPoint> t) {
  std::vector<HeldStep> steps;
  const Course c = course_of(t);
  for (std::size_t k = c.first; k <= c.last && k + 1 < t.size(); ++k) {
    HeldStep s{k + 2, step_length(t[k], t[k + 1])};
    if (k >= c.first + 2 && k + 2 <= c.last) {
      std::vector<double> before, after;
      for (std::size_t j = (k >= c.first + 4 ? k - 4 : c.first); j < k; ++j)
        before.push_back(step_length(t[j], t[j + 1]));
      for (std::size_t j = k + 1; j <= std::min(c.last, k + 4); ++j) after.push_back(step_length(t[j], t[j + 1]));
      const double b = middle_of(before), a = middle_of(after);
      s.speed = (a + b) / 2.0;
      s.held = std::fabs(a - b) <= 0.2 * std::max(a, b);
      // Rounding lengthens a half step and shortens a full one by up to 1.4 units. At 4 a half step may round to
      // 0.71 of the speed and a full step not below it; at 5 a full step keeps above 0.8 of it and a half step
      // (2, 3) is 0.72; from 6 on 0.75 parts them.
      const double parts = s.speed < 4.5 ? 0.72 : s.speed < 5.5 ? 0.78 : 0.75;
      s.half = s.held && s.length <= parts * s.speed;
    }
    steps.push_back(s);
  }
  return steps;
}

// At 4 units per record and more a half step stands out from its neighbours one by one (rounding moves a step by
// 1.4 units at most); below that the windows of `slow_half_steps` count them.
inline constexpr double kFastFrom = 3.8;

// The stretches of at least `units` of travel where the speed holds at 4 or more without a half step: their first
// and last records and their travel. A change of speed adds no travel and ends no stretch; slower steps end it, and
// so do the steps arriving at records `skip_from` to `skip_to`.
struct Gap {
  std::size_t from = 0, to = 0;
  double travel = 0;
};

inline std::vector<Gap> gaps_without_half_steps(std::span<const TrackPoint> t, double units, std::size_t skip_from = 0,
                                         std::size_t skip_to = 0) {
  std::vector<Gap> found;
  Gap g;
  std::size_t last = 0;
  const auto close = [&](std::size_t to) {
    g.to = to;
    if (g.travel >= units) found.push_back(g);
    g = Gap{};
  };
  for (const HeldStep& s : held_steps(t)) {
    last = s.arrives;
    const bool skipped = s.arrives >= skip_from && s.arrives <= skip_to;
    if ((s.speed > 0 && s.speed < kFastFrom) || skipped) {
      if (g.from != 0) close(s.arrives - 1);
      continue;
    }
    if (g.from == 0) g.from = s.arrives - 1;
    if (s.half) {
      close(s.arrives - 1);
      g.from = s.arrives;
    } else if (s.held) {
      g.travel += s.length;
    }
  }
  if (g.from != 0) close(last);
  return found;
}

// At 2 and 3 units per record a half step is lost in the rounding one by one, but not in the travel: over eight
// steps at v with a half step among them the chord is 7.5 v. Windows of eight steps count where seven in a row
// keep to one whole speed; the chords' shortfall gives the half steps.
inline HalfSteps slow_half_steps(std::span<const TrackPoint> t) {
  HalfSteps h;
  const Course c = course_of(t);
  constexpr std::size_t kWindow = 8, kHood = 3;
  std::vector<double> speed;
  for (std::size_t k = c.first; k + kWindow <= c.last; k += kWindow) {
    speed.push_back(step_length(t[k], t[k + kWindow]) / double(kWindow));
  }
  for (std::size_t j = kHood; j + kHood < speed.size(); ++j) {
    const double v = std::round(speed[j]);
    if (v != 2.0 && v != 3.0) continue;
    bool holds = true;
    for (std::size_t i = j - kHood; i <= j + kHood; ++i) holds = holds && std::round(speed[i]) == v;
    if (!holds) continue;
    h.travel += speed[j] * kWindow;
    h.count += 2.0 * (double(kWindow) - speed[j] * kWindow / v);
  }
  return h;
}

}  // namespace reef::authoring::small_folder
