// Checks shared by the facts of the small cruises: the lead-in as the records show it, and whether the opening
// reaches the field.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_point.hpp"

namespace reef::authoring::opening_facts {

/// The lead-in, as far as the first step repeats at record 1's rotation, covers `lo` to `hi` units of travel.
inline Facts& lead_in_travel(Facts& f, double lo, double hi) {
  const auto units = [](double v) { return std::to_string(std::lround(v)); };
  return f.holds("the lead-in covers " + units(lo) + " to " + units(hi) + " units",
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   if (t.size() < 2) return "no lead-in";
                   const std::int32_t dx = t[1].x - t[0].x, dy = t[1].y - t[0].y;
                   std::size_t steps = 0;
                   while (steps + 1 < t.size() && t[steps + 1].x - t[steps].x == dx &&
                          t[steps + 1].y - t[steps].y == dy && t[steps + 1].rotation == t[0].rotation) {
                     ++steps;
                   }
                   const double travel = static_cast<double>(steps) * std::hypot(double(dx), double(dy));
                   if (travel >= lo && travel <= hi) return std::nullopt;
                   return std::to_string(steps) + " steps, " + units(travel) + " units";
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
      const TrackPoint& p = t[k];
      if (p.x >= 0 && p.x <= kFieldWidth && p.y >= 0 && p.y <= kFieldHeight) return std::nullopt;
    }
    return "records 1 to 85 all outside";
  });
}

}  // namespace reef::authoring::opening_facts
