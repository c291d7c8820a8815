#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "modules/result.hpp"

namespace reef {

/// One circle of a fish kind's hit shape, in the fish's own frame: the fish at the origin facing up (+y).
struct HitCircle {
  std::int32_t x = 0;       ///< across the fish, positive to its right
  std::int32_t y = 0;       ///< along the fish, positive ahead
  std::int32_t radius = 0;  ///< not negative

  bool operator==(const HitCircle&) const = default;
};

static_assert(sizeof(HitCircle) == 12, "hit circles are placed by the ten thousand per tick: keep them small");

/// A hit circle placed in the design space.
struct PlacedCircle {
  double x = 0;
  double y = 0;
  std::int32_t radius = 0;

  bool operator==(const PlacedCircle&) const = default;
};

/// Where a fish stands: a position in the design space and a facing in whole degrees, clockwise from up.
struct FishPose {
  double x = 0;
  double y = 0;
  std::int32_t rotation_deg = 0;
};

/// Parses a hit shape: one or more groups joined by '|', each three decimal integers (x, y, radius) joined by ','.
/// A number may begin with '-'; no blank, plus sign or other character stands in the text, and the radius is not
/// negative. The circles come out in the order they are written. An error's position is that of the offending
/// character as if the text stood alone on line 1; its message begins with the group ("group 2: ...").
Result<std::vector<HitCircle>> parse_point_info(std::string_view text);

/// Places `circles` for a fish at `pose`: each offset turned clockwise by the facing and moved to the position.
/// `out` must hold at least `circles.size()` entries; the same order is kept. Exact at 0, 90, 180 and 270 degrees.
void place_hit_shape(std::span<const HitCircle> circles, FishPose pose, std::span<PlacedCircle> out) noexcept;

/// As above, into a new vector.
std::vector<PlacedCircle> place_hit_shape(std::span<const HitCircle> circles, FishPose pose);

}  // namespace reef
