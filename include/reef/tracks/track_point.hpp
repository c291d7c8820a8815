#pragma once

/// \file
/// A track's record, the pose of a fish at one tick, and the design space it stands in.

#include <cstdint>

namespace reef {

/// One record of a track: the pose of a fish at one tick.
struct TrackPoint {
  std::int32_t x = 0;         ///< design units, growing to the right
  std::int32_t y = 0;         ///< design units, growing upward
  std::int32_t rotation = 0;  ///< facing in whole degrees, clockwise from up; 0 and 360 both face up
  std::int32_t aux = 0;       ///< carried along unchanged; -2 in every shipped track

  /// All fields equal.
  bool operator==(const TrackPoint&) const = default;
};

static_assert(sizeof(TrackPoint) == 16, "a track record must stay at 16 bytes");

/// The visible field of the design space: (0, 0) to (1136, 640), y up.
inline constexpr std::int32_t kFieldWidth = 1136;
/// \copydoc kFieldWidth
inline constexpr std::int32_t kFieldHeight = 640;
/// The centre of the visible field.
inline constexpr std::int32_t kFieldCentreX = 568;
/// \copydoc kFieldCentreX
inline constexpr std::int32_t kFieldCentreY = 320;

}  // namespace reef
