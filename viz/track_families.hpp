#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tracks/catalogue.hpp"

namespace reef::viz {

/// A family of tracks of one size class, or a named part of one (the school among the small crossings).
/// The tracks themselves carry no family; this is how their designers sort them, so that a gallery can too.
struct TrackGroup {
  SizeClass size;
  /// Short key of the family, fit for an HTML id: "level-left", "crossing", "ring".
  std::string_view family;
  /// The family's heading: "Level from the left", "Crossings".
  std::string_view title;
  /// The part of the family, e.g. "the school"; empty where the family is not divided or for its other members.
  std::string_view part;
  /// Track IDs in ascending order.
  std::span<const std::int32_t> ids;
};

/// Every group: big before small, families in their usual order, the parts of a family one after another.
std::span<const TrackGroup> track_groups() noexcept;

/// The group of a catalogue track, or nullptr for a pair the table does not list.
const TrackGroup* track_group(SizeClass size, std::int64_t id) noexcept;

}  // namespace reef::viz
