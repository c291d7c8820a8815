#pragma once

/// \file
/// Hit shapes: circles in a fish's own frame, parsed from `POINT_INFO` and placed at a fish's pose.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <reef/modules/result.hpp>

namespace reef {

/// One circle of a fish kind's hit shape, in the fish's own frame: the fish at the origin facing up (+y).
struct HitCircle {
  std::int32_t x = 0;       ///< across the fish, positive to its right
  std::int32_t y = 0;       ///< along the fish, positive ahead
  std::int32_t radius = 0;  ///< not negative

  /// All fields equal.
  bool operator==(const HitCircle&) const = default;
};

static_assert(sizeof(HitCircle) == 12, "hit circles are placed by the ten thousand per tick: keep them small");

/// A hit circle placed in the design space.
struct PlacedCircle {
  double x = 0;             ///< design units, growing to the right
  double y = 0;             ///< design units, growing upward
  std::int32_t radius = 0;  ///< the circle's radius, unchanged by placing

  /// All fields equal.
  bool operator==(const PlacedCircle&) const = default;
};

/// Where a fish stands: a position in the design space and a facing in whole degrees, clockwise from up.
struct FishPose {
  double x = 0;                   ///< design units, growing to the right
  double y = 0;                   ///< design units, growing upward
  std::int32_t rotation_deg = 0;  ///< whole degrees clockwise from up; any value, brought into 0 to 359
};

/// Parses a hit shape: one or more groups joined by '|', each three decimal integers (x, y, radius) joined by ','.
/// A number may begin with '-'; no blank, plus sign or other character stands in the text, and the radius is not
/// negative. The circles come out in the order they are written. An error's position is that of the offending
/// character as if the text stood alone on line 1; its message begins with the group ("group 2: ...").
Result<std::vector<HitCircle>> parse_point_info(std::string_view text);

namespace detail {

struct SinCos {
  double sin, cos;
};

// sin and cos of x in [0, pi/4] by their series, for a table that needs no start-up code. Terms to x^27 leave an
// error far below a double's last bit.
constexpr long double sin_series(long double x) noexcept {
  long double term = x, sum = x;
  for (int k = 1; k <= 13; ++k) {
    term *= -x * x / static_cast<long double>((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}
constexpr long double cos_series(long double x) noexcept {
  long double term = 1, sum = 1;
  for (int k = 1; k <= 13; ++k) {
    term *= -x * x / static_cast<long double>((2 * k - 1) * (2 * k));
    sum += term;
  }
  return sum;
}

// Whole degrees 0 to 360, built by symmetry from the first octant: 90, 180 and 270 are exactly 0 and +-1 (not 6e-17
// off), 30 and 150 exactly 0.5, mirrored angles agree to the last bit, and 360 repeats 0.
constexpr std::array<SinCos, 361> make_sin_cos() noexcept {
  constexpr long double kRadPerDeg = 3.14159265358979323846264338327950288L / 180;
  std::array<double, 360> s{};
  const auto radians = [&](std::size_t degrees) { return static_cast<long double>(degrees) * kRadPerDeg; };
  for (std::size_t d = 0; d <= 45; ++d) s[d] = static_cast<double>(sin_series(radians(d)));
  for (std::size_t d = 46; d <= 90; ++d) s[d] = static_cast<double>(cos_series(radians(90 - d)));
  s[0] = 0.0;
  s[30] = 0.5;
  s[90] = 1.0;
  for (std::size_t d = 91; d <= 180; ++d) s[d] = s[180 - d];
  for (std::size_t d = 181; d < 360; ++d) s[d] = -s[d - 180];
  std::array<SinCos, 361> t{};
  for (std::size_t d = 0; d <= 360; ++d) t[d] = {s[d % 360], s[(d + 90) % 360]};
  return t;
}

inline constexpr std::array<SinCos, 361> kSinCos = make_sin_cos();

// Track rotations lie in 0..360 and index the table directly; any other whole degree is brought into range.
inline std::size_t sin_cos_index(std::int32_t rotation_deg) noexcept {
  if (static_cast<std::uint32_t>(rotation_deg) <= 360u) return static_cast<std::size_t>(rotation_deg);
  const std::int32_t r = rotation_deg % 360;
  return static_cast<std::size_t>(r + (360 & -static_cast<std::int32_t>(r < 0)));
}

}  // namespace detail

/// Places `circles` for a fish at `pose`: each offset turned clockwise by the facing and moved to the position.
/// Like every function here it touches nothing but its arguments, so any number of threads place shapes at once.
/// `out` must hold at least `circles.size()` entries; the same order is kept. Exact at 0, 90, 180 and 270 degrees.
inline void place_hit_shape(std::span<const HitCircle> circles, FishPose pose, std::span<PlacedCircle> out) noexcept {
  // Facing grows clockwise from +y, y up: turning (x, y) clockwise by a gives (x cos a + y sin a, -x sin a + y cos a).
  const detail::SinCos t = detail::kSinCos[detail::sin_cos_index(pose.rotation_deg)];
  const HitCircle* in = circles.data();
  PlacedCircle* to = out.data();
  for (std::size_t i = 0, n = circles.size(); i < n; ++i) {
    const double ox = in[i].x;
    const double oy = in[i].y;
    to[i] = {pose.x + ox * t.cos + oy * t.sin, pose.y - ox * t.sin + oy * t.cos, in[i].radius};
  }
}

/// Places one hit shape for many fish of a kind: the circles of fish `k` go to `out[k * circles.size()]` onward.
/// `out` must hold at least `circles.size() * poses.size()` entries.
inline void place_hit_shapes(std::span<const HitCircle> circles, std::span<const FishPose> poses,
                             std::span<PlacedCircle> out) noexcept {
  const std::size_t n = circles.size();
  for (std::size_t k = 0; k < poses.size(); ++k) place_hit_shape(circles, poses[k], out.subspan(k * n, n));
}

/// As `place_hit_shape` above, into a new vector (which costs an allocation per call: a game places into its own
/// buffer with the overload above).
std::vector<PlacedCircle> place_hit_shape(std::span<const HitCircle> circles, FishPose pose);

}  // namespace reef
