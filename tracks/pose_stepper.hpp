#pragma once

#include <cstddef>

#include "tracks/track_point.hpp"
#include "tracks/track_set.hpp"

namespace reef {

/// Moves one fish along a track one record per tick. Refers to the track without copying it; the track must
/// outlive the stepper. Any number of steppers may share one track.
class PoseStepper {
 public:
  /// What an advance did.
  enum class Step { moved, finished };

  /// How far along the track the fish is.
  struct Progress {
    std::size_t record;   ///< the current record, counting from 1
    std::size_t records;  ///< records in the track
    bool finished;
    bool operator==(const Progress&) const = default;
  };

  /// Starts on record 1, whose pose the fish takes on the tick it is put on the field.
  explicit PoseStepper(const TrackSet& track) noexcept
      : current_(track.points().data()), last_(current_ + track.size() - 1), first_(current_) {}

  /// Called once per tick after the first: moves to the next record, or reports that the track is finished and
  /// stays on the last record. A finished stepper stays finished.
  Step advance() noexcept {
    if (current_ != last_) {
      ++current_;
      return Step::moved;
    }
    finished_ = true;
    return Step::finished;
  }

  /// The current record: position, facing (the stored rotation, never a computed direction) and aux.
  const TrackPoint& pose() const noexcept { return *current_; }
  /// The current record's number, the track's length, and whether the track is finished.
  Progress progress() const noexcept {
    return {static_cast<std::size_t>(current_ - first_) + 1, static_cast<std::size_t>(last_ - first_) + 1, finished_};
  }
  bool finished() const noexcept { return finished_; }

 private:
  const TrackPoint* current_;
  const TrackPoint* last_;
  const TrackPoint* first_;
  bool finished_ = false;
};

}  // namespace reef
