#include "tracks/track_shape.hpp"

#include <algorithm>

#include "tracks/shape_rules.hpp"

namespace reef {
namespace {

using Track = std::span<const TrackPoint>;

// A half step is told from the rounding of a curved course only where the course is fast enough for the rounding
// to stay well short of a halving: at 2 units per record a diagonal step of (1, 1) is an ordinary step.
constexpr double kMinHalfStepSpeed = 2.8;
constexpr double kHalfStepLow = 0.3;
constexpr double kHalfStepHigh = 0.7;
constexpr double kSteadyNeighbours = 0.2;

bool same_place(const TrackPoint& a, const TrackPoint& b) noexcept { return a.x == b.x && a.y == b.y; }

// Runs of one position over which the rotation changes.
std::vector<RecordRange> turns_in_place(Track t) {
  std::vector<RecordRange> turns;
  for (std::size_t a = 0; a < t.size();) {
    std::size_t b = a;
    while (b + 1 < t.size() && same_place(t[b + 1], t[a])) ++b;
    bool turns_here = false;
    for (std::size_t k = a + 1; k <= b; ++k) turns_here = turns_here || t[k].rotation != t[k - 1].rotation;
    if (turns_here) turns.push_back({a + 1, b + 1});
    a = b + 1;
  }
  return turns;
}

// Whether the first `steps` steps are one step at record 1's rotation.
bool straight_for(Track t, std::size_t steps) {
  if (t.size() <= steps) return false;
  const Step s = step_into(t, 2);
  for (std::size_t r = 2; r <= steps + 1; ++r) {
    if (step_into(t, r) != s || t[r - 1].rotation != t[0].rotation) return false;
  }
  return true;
}

// From record 1: every step equal to the first and every record at record 1's rotation. Where the rotation
// changes at record 2 there is no lead-in.
StraightRun lead_in_of(Track t) {
  StraightRun run{1, 1, step_into(t, 2), t[0].rotation};
  if (t[1].rotation != t[0].rotation) return run;
  std::size_t last = 2;
  while (last < t.size() && step_into(t, last + 1) == run.step && t[last].rotation == run.rotation) ++last;
  run.last = last;
  return run;
}

// Back from the last record: every step equal to the last and every record at the last record's rotation, no
// further back than record `floor`.
StraightRun lead_out_of(Track t, std::size_t floor) {
  const std::size_t n = t.size();
  StraightRun run{n - 1, n, step_into(t, n), t.back().rotation};
  if (floor >= n) return {n, n, run.step, run.rotation};
  while (run.first > floor && step_into(t, run.first) == run.step && t[run.first - 1].rotation == run.rotation &&
         t[run.first - 2].rotation == run.rotation) {
    --run.first;
  }
  return run;
}

// The extra record before the lead-out starting at `lead_out_first`: the record it starts from repeating the one
// before, or the two steps before it splitting one lead-out step.
ExtraRecord extra_of(Track t, std::size_t lead_out_first, Step out) {
  const std::size_t f = lead_out_first;
  if (f >= 2 && t[f - 2] == t[f - 1]) return {ExtraRecord::Kind::repeat, {f - 1, f}};
  if (f < 3) return {};
  const Step a = step_into(t, f - 1), b = step_into(t, f);
  const double la = a.length(), lb = b.length(), lo = out.length();
  if (std::abs(a.dx + b.dx - out.dx) <= 1 && std::abs(a.dy + b.dy - out.dy) <= 1 && la < lo && lb < lo && la > 0 &&
      lb > 0) {
    return {ExtraRecord::Kind::split, {f - 2, f}};
  }
  return {};
}

// `lengths[r]` is the length of the step into record r, for r from 2.
std::vector<std::size_t> half_steps_of(const std::vector<double>& lengths) {
  std::vector<std::size_t> half;
  for (std::size_t r = 3; r + 1 < lengths.size(); ++r) {
    const double before = lengths[r - 1], here = lengths[r], after = lengths[r + 1];
    const double mean = (before + after) / 2;
    if (mean < kMinHalfStepSpeed || std::abs(before - after) > kSteadyNeighbours * mean) continue;
    if (here >= kHalfStepLow * mean && here <= kHalfStepHigh * mean) half.push_back(r);
  }
  return half;
}

}  // namespace

bool TrackShape::turning_within(RecordRange range) const noexcept {
  // The turns are in record order and apart: the first that ends at or after `first` is the only candidate.
  const auto turn = std::lower_bound(turns_in_place.begin(), turns_in_place.end(), range.first,
                                     [](const RecordRange& r, std::size_t first) { return r.last < first; });
  return turn != turns_in_place.end() && turn->first <= range.last;
}

TrackShape analyse_track(std::span<const TrackPoint> t) {
  TrackShape shape;
  const std::size_t n = t.size();
  shape.records = n;
  if (n == 0) return shape;
  shape.bounds = {t[0].x, t[0].y, t[0].x, t[0].y};
  std::vector<double> lengths(n + 1);  // each step's length once, for the total and the half steps
  for (std::size_t r = 1; r <= n; ++r) {
    const TrackPoint& p = t[r - 1];
    shape.bounds = {std::min(shape.bounds.min_x, p.x), std::min(shape.bounds.min_y, p.y),
                    std::max(shape.bounds.max_x, p.x), std::max(shape.bounds.max_y, p.y)};
    if (inside_field(p)) {
      if (shape.enters_field == 0) shape.enters_field = r;
      shape.leaves_field = r;
    }
    if (r >= 2) shape.length += lengths[r] = step_into(t, r).length();
  }
  shape.lead_in = shape.lead_out = {1, 1, {}, t[0].rotation};
  shape.course = {1, 1};
  if (n < 2) return shape;

  shape.turns_in_place = turns_in_place(t);
  for (std::size_t r = 2; r <= n; ++r) {
    if (same_place(t[r - 1], t[r - 2]) && !shape.turning_in_place(r)) shape.standing.push_back(r);
  }
  shape.half_steps = half_steps_of(lengths);

  // A ring starts on its circle inside the field and turns from record 1; a track that starts inside and runs
  // straight on one step and one rotation opens with a lead-in in the wrong place.
  if (shape.turning_in_place(1)) {
    shape.opening = Opening::spin;
  } else if (inside_field(t[0]) && !straight_for(t, shape_rules::kMinLeadSteps)) {
    shape.opening = Opening::ring;
  }
  if (shape.opening == Opening::lead_in) shape.lead_in = lead_in_of(t);
  shape.lead_out = lead_out_of(t, shape.lead_in.last);

  shape.extra = extra_of(t, shape.lead_out.first, shape.lead_out.step);
  std::size_t course_last = shape.lead_out.first;
  if (shape.extra.kind != ExtraRecord::Kind::none) course_last = shape.extra.records.first;
  shape.course = {shape.lead_in.last, std::max(course_last, shape.lead_in.last)};
  return shape;
}

}  // namespace reef
