#pragma once

#include <cstddef>

#include <reef/tracks/track_set.hpp>

#include "tracks/track_shape.hpp"

// The pictures read a track's shape from the one analysis the lint checks.
namespace reef::viz {

using reef::Bounds;
using reef::RecordRange;
using reef::TrackShape;

/// Length of the step from record `number` to the next one, in design units per record; `number` counts from 1
/// and must be below the track's size.
inline double step_length(const TrackSet& track, std::size_t number) noexcept {
  return step_into(track.points(), number + 1).length();
}

inline TrackShape analyse_track(const TrackSet& track) { return reef::analyse_track(track.points()); }

}  // namespace reef::viz
