#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/design.hpp"
#include "authoring/design_data.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {

/// The words a design file names an image's map by, in the order of `Transform::Kind`.
inline constexpr std::string_view kImageMaps[] = {"mirror_x", "mirror_y", "half_turn", "shift"};

/// The fields of a row's `image` table, an opening that is another track's: the track `of`, the `map` and its `a`
/// and `b`, and the move (dx, dy) after it; `image_map(row.values, "image.")` is its map.
inline constexpr FieldSpec kImageFields[] = {
    whole("image.of", 1, 999999999),
    word("image.map", kImageMaps),
    whole("image.a", -2000, 2000, "units"),
    optional(whole("image.b", -2000, 2000, "units"), 0),
    optional(whole("image.dx", -2000, 2000, "units"), 0),
    optional(whole("image.dy", -2000, 2000, "units"), 0),
};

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

/// An opening that is another track's: the first `records` records of track `of` (of the design's size class)
/// under `map`, then moved by (dx, dy), facing `turn` degrees off it (a parallel opening). When that track cannot be
/// built, `d` fails and the records are none.
inline std::vector<TrackPoint> image_records(Design& d, std::int32_t of, std::size_t records, const Transform& map,
                                             std::int32_t dx, std::int32_t dy, std::int32_t turn) {
  const auto base = built_records(d, d.size(), of);
  if (d.failed()) return {};
  std::vector<TrackPoint> out = transformed(transformed(first(base, records), map), Transform::shift(dx, dy));
  for (TrackPoint& r : out) r.rotation += turn;
  return out;
}

}  // namespace reef::authoring
