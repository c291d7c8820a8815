#pragma once

#include <cmath>
#include <cstdint>

namespace reef::authoring {

/// Rounds to the nearest whole number, halves away from zero. Values within 1e-9 of a half count as the half, so
/// that 3 sin 30 (1.4999999999999998 in doubles) rounds like 1.5 on every compiler and in every build.
inline std::int32_t round_whole(double v) noexcept {
  constexpr double kSlack = 1e-9;
  const double m = std::floor(std::fabs(v) + 0.5 + kSlack);
  return static_cast<std::int32_t>(v < 0 ? -m : m);
}

/// sin and cos of a facing in degrees (clockwise from up): the x and y parts of a unit step along it. Multiples of
/// 90 degrees are exact.
struct Direction {
  double dx;
  double dy;
};
Direction direction_of(double heading_deg) noexcept;

/// The direction of travel of a move (dx, dy) as a facing in [0, 360); 0 for no move.
double heading_of(double dx, double dy) noexcept;

}  // namespace reef::authoring
