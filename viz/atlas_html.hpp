#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fish/hit_circle.hpp"
#include "viz/svg_plot.hpp"

namespace reef::viz {

/// A fish kind whose placed hit circles the atlas can draw on the swimming fish.
struct AtlasFishKind {
  std::int32_t kind = 0;
  std::vector<HitCircle> circles;
};

/// Everything one atlas page shows.
struct AtlasContents {
  /// The tracks found, in catalogue order.
  std::vector<PlotTrack> tracks;
  /// Catalogue entries with no module yet, as "big 10001".
  std::vector<std::string> missing;
  /// Catalogue entries whose module could not be read, with the reason.
  std::vector<std::string> problems;
  /// The fish kinds of the toll whose hit circles can be shown.
  std::vector<AtlasFishKind> kinds;
  /// Why `kinds` is empty, when it is.
  std::string kinds_note;
};

/// The bytes of an embedded page asset ("atlas.css", "atlas.js"), empty for an unknown name.
std::string_view atlas_asset(std::string_view name) noexcept;

/// Writes the atlas: one HTML page that needs no network and no other file, with a gallery of every track grouped
/// by size class and family, and a viewer that plays a track one record per tick.
void write_atlas_html(std::ostream& out, const AtlasContents& contents);

}  // namespace reef::viz
