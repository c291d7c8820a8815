#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tracks/track_set.hpp"

namespace reef::viz {

/// First and last record of a stretch, both counting from 1 and both included.
struct RecordRange {
  std::size_t first = 0;
  std::size_t last = 0;
  bool operator==(const RecordRange&) const = default;
};

/// The smallest box holding every record of a track, in design units.
struct Bounds {
  std::int32_t min_x = 0;
  std::int32_t min_y = 0;
  std::int32_t max_x = 0;
  std::int32_t max_y = 0;
};

/// What the records of a track show about its shape, as far as a plot of it needs.
struct TrackShape {
  /// The last record of the lead-in; 1 when the track opens without one.
  std::size_t lead_in_end = 1;
  /// The first record of the lead-out; the last record when the track closes without one.
  std::size_t lead_out_start = 1;
  /// Records identical to the record before them where the fish otherwise moves (the held tick before a lead-out).
  std::vector<std::size_t> repeats;
  /// Records reached by a step half as long as the steps on either side of it.
  std::vector<std::size_t> half_steps;
  /// Stretches where the position stays and only the facing changes (or stays for more than one tick).
  std::vector<RecordRange> turns_in_place;
  /// Sum of the step lengths, in design units.
  double length = 0;
  Bounds bounds;
};

/// Length of the step from record `number` to the next one, in design units per record; `number` counts from 1
/// and must be below the track's size.
double step_length(const TrackSet& track, std::size_t number) noexcept;

/// Reads the shape of a track off its records.
TrackShape analyse_track(const TrackSet& track);

}  // namespace reef::viz
