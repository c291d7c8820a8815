// Checks shared by the facts of the small cruises: the lead-in as the records show it, whether the opening
// reaches the field, and how the opening turns.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <reef/tracks/track_point.hpp>

#include "authoring/conformance.hpp"
#include "authoring/design.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring::opening_facts {

/// The speed of the steps arriving at records `first` to `last` (those the track holds): their mean without the half
/// steps, those under 70 percent of the middle length; 0 where there is no such step.
inline double pace(std::span<const TrackPoint> t, std::int32_t first, std::int32_t last) {
  std::vector<double> s;
  for (std::int32_t k = std::max(2, first); k <= std::min<std::int32_t>(last, std::int32_t(t.size())); ++k) {
    s.push_back(step_into(t, static_cast<std::size_t>(k)).length());
  }
  if (s.empty()) return 0.0;
  std::vector<double> sorted = s;
  std::sort(sorted.begin(), sorted.end());
  const double middle = sorted[sorted.size() / 2];
  double sum = 0.0;
  std::int32_t n = 0;
  for (const double v : s) {
    if (v >= 0.7 * middle) sum += v, ++n;
  }
  return sum / n;
}

/// The lead-in, as far as the first step repeats at record 1's rotation, covers `lo` to `hi` units of travel.
inline Facts& lead_in_travel(Facts& f, double lo, double hi) {
  const auto units = [](double v) { return std::to_string(std::lround(v)); };
  return f.holds("the lead-in covers " + units(lo) + " to " + units(hi) + " units",
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   if (t.size() < 2) return "no lead-in";
                   const StraightRun in = analyse_track(t).lead_in;
                   if (in.travel() >= lo && in.travel() <= hi) return std::nullopt;
                   return std::to_string(in.steps()) + " steps, " + units(in.travel()) + " units";
                 });
}

/// The lead-in's step is the rounded facing at the whole speed `speed`.
inline Facts& lead_in_at_speed(Facts& f, std::int32_t speed) {
  return f.holds("the lead-in's step is the rounded facing at " + std::to_string(speed),
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   if (t.size() < 2) return "no lead-in";
                   const Direction u = direction_of(t[0].rotation);
                   const std::int32_t dx = t[1].x - t[0].x, dy = t[1].y - t[0].y;
                   if (round_whole(speed * u.dx) == dx && round_whole(speed * u.dy) == dy) return std::nullopt;
                   return "(" + std::to_string(dx) + ", " + std::to_string(dy) + ") at " +
                          std::to_string(t[0].rotation);
                 });
}

/// Some record of the opening (records 1 to 85) lies inside the field: the track is not one of those whose whole
/// opening lies outside it.
inline Facts& opening_reaches_field(Facts& f) {
  return f.holds("the opening reaches the field", [](std::span<const TrackPoint> t) -> std::optional<std::string> {
    for (std::size_t k = 0; k < std::min<std::size_t>(85, t.size()); ++k) {
      if (inside_field(t[k])) return std::nullopt;
    }
    return "records 1 to 85 all outside";
  });
}

/// Over records 1 to `last` the rotation keeps within `deg` of record 1's.
inline Facts& turns_at_most(Facts& f, std::int32_t last, std::int32_t deg) {
  const auto num = [](std::int64_t v) { return std::to_string(v); };
  return f.holds("turns by at most " + num(deg) + " degrees by record " + num(last),
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   if (static_cast<std::size_t>(last) > t.size()) return "the track holds only " + num(std::ssize(t));
                   for (std::size_t k = 1; k < static_cast<std::size_t>(last); ++k) {
                     const std::int32_t off = angle_between_deg(t[0].rotation, t[k].rotation);
                     if (off > deg)
                       return "record " + num(static_cast<std::int64_t>(k + 1)) + " " + num(off) + " degrees off";
                   }
                   return std::nullopt;
                 });
}

/// From record `from` to record `to` the rotation never turns against `sense` and has turned by the end.
inline Facts& turns_one_way(Facts& f, std::int32_t from, std::int32_t to, Sense sense) {
  const auto num = [](std::int64_t v) { return std::to_string(v); };
  const char* way = sense == Sense::clockwise ? "clockwise" : "counter-clockwise";
  return f.holds("records " + num(from) + " to " + num(to) + " turn " + way,
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   if (static_cast<std::size_t>(to) > t.size()) return "the track holds only " + num(std::ssize(t));
                   const auto rotation = [&](std::int32_t k) { return t[static_cast<std::size_t>(k - 1)].rotation; };
                   const int sign = sense == Sense::clockwise ? 1 : -1;
                   for (std::int32_t k = from + 1; k <= to; ++k) {
                     const std::int32_t step = turn_deg(rotation(k - 1), rotation(k));
                     if (step * sign < 0) return "record " + num(k) + " turns back by " + num(std::abs(step));
                   }
                   if (turn_deg(rotation(from), rotation(to)) * sign <= 0) {
                     return "no turn from record " + num(from) + " to " + num(to);
                   }
                   return std::nullopt;
                 });
}

}  // namespace reef::authoring::opening_facts
