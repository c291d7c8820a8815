#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "authoring/design_data.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {

/// The words a design file names an image's map by, in the order of `Transform::Kind`.
inline constexpr std::string_view kImageMaps[] = {"mirror_x", "mirror_y", "half_turn", "shift"};

/// The map of the fields `<prefix>map`, `<prefix>a` and `<prefix>b` of `v`: a mirror about a, a half turn about
/// (a, b) or a shift by (a, b).
inline Transform image_map(const DataValues& v, std::string_view prefix = {}) {
  const auto field = [&](std::string_view name) { return std::string(prefix).append(name); };
  const std::int32_t a = v.whole(field("a")), b = v.whole(field("b"));
  switch (v.whole(field("map"))) {
    case 0:
      return Transform::mirror_x(a);
    case 1:
      return Transform::mirror_y(a);
    case 2:
      return Transform::half_turn(a, b);
    default:
      return Transform::shift(a, b);
  }
}

}  // namespace reef::authoring
