#pragma once

#include <cmath>
#include <cstdint>

namespace reef {

/// A facing brought into [0, 360); 360 and 0 both become 0.
constexpr std::int32_t normalize_deg(std::int64_t deg) noexcept {
  const std::int64_t r = deg % 360;
  return static_cast<std::int32_t>(r < 0 ? r + 360 : r);
}

/// The signed turn from `from` to `to` the shorter way round, in (-180, 180]: positive is clockwise.
/// 3 to 354 is -9 (a turn of 9 degrees to the left); 356 to 7 is +11.
constexpr std::int32_t turn_deg(std::int64_t from, std::int64_t to) noexcept {
  const std::int32_t d = normalize_deg(to - from);
  return d > 180 ? d - 360 : d;
}

/// The angle between two facings the shorter way round, in [0, 180].
constexpr std::int32_t angle_between_deg(std::int64_t a, std::int64_t b) noexcept {
  if (const std::int64_t d = b - a; d >= -360 && d <= 360) {  // any two facings from 0 to 360, without a division
    const auto m = static_cast<std::int32_t>(d < 0 ? -d : d);
    return m > 180 ? 360 - m : m;
  }
  const std::int32_t t = turn_deg(a, b);
  return t < 0 ? -t : t;
}

/// The signed turn from `from` to `to` the shorter way round, in (-180, 180], for real-valued headings: positive
/// is clockwise.
inline double shortest_turn_deg(double from, double to) noexcept {
  double d = std::fmod(to - from, 360.0);
  if (d <= -180.0) d += 360.0;
  if (d > 180.0) d -= 360.0;
  return d;
}

/// Whether two facings are the same direction (0 equals 360).
constexpr bool same_facing(std::int64_t a, std::int64_t b) noexcept { return normalize_deg(a) == normalize_deg(b); }

}  // namespace reef
