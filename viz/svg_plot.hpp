#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_set.hpp>

namespace reef::viz {

/// One track to draw, named by its size class and ID.
struct PlotTrack {
  SizeClass size = SizeClass::big;
  std::int64_t id = 0;
  std::shared_ptr<const TrackSet> track;
};

/// A range of speeds drawn in one colour: from `from_speed` (included) up to the next band.
struct SpeedBand {
  double from_speed;
  std::string_view colour;
  std::string_view label;
};

/// The speed bands of every plot, slowest first; the first holds only standing still.
std::span<const SpeedBand> speed_bands() noexcept;
/// Index into `speed_bands()` of a speed in design units per record.
std::size_t speed_band(double speed) noexcept;

/// The colour that marks the `index`-th of several overlaid tracks.
std::string_view track_colour(std::size_t index) noexcept;

/// Escapes a text for XML or HTML content and attribute values.
std::string xml_escape(std::string_view text);

/// Writes one SVG picture of `tracks` over the design space at one unit per design unit, y growing upward: the
/// visible field and its centre, each path coloured by speed with its stretches, markers and facing ticks, a
/// caption per track (size class, ID, length, family) and a legend. Each track is drawn in a `<g class="track">`
/// whose `polyline.path` holds one point per record.
void write_plot_svg(std::ostream& out, std::span<const PlotTrack> tracks);

}  // namespace reef::viz
