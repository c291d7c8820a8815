#pragma once

/// \file
/// One fish's walk along a track, one record per tick, in sixteen bytes.

#include <cstddef>
#include <cstdint>

#include <reef/tracks/track_point.hpp>
#include <reef/tracks/track_set.hpp>

namespace reef {

/// Moves one fish along a track one record per tick. Refers to the track without copying it; the track must
/// outlive the stepper and hold fewer than 2^28 records. Any number of steppers may share one track.
///
/// Threads: a stepper is used by one thread at a time; steppers on one track run on any threads at once.
class PoseStepper {
 public:
  /// What an advance did.
  enum class Step { moved, finished };

  /// How far along the track the fish is.
  struct Progress {
    std::size_t record;   ///< the current record, counting from 1
    std::size_t records;  ///< records in the track
    bool finished;        ///< whether an advance has met the end of the track
    /// All fields equal.
    bool operator==(const Progress&) const = default;
  };

  /// Starts on record 1, whose pose the fish takes on the tick it is put on the field.
  explicit PoseStepper(const TrackSet& track) noexcept
      : current_(track.points().data()),
        last_(low_bits(current_ + (track.size() - 1))),
        records_(static_cast<std::uint32_t>(track.size())) {}

  /// Called once per tick after the first: moves to the next record, or reports that the track is finished and
  /// stays on the last record. A finished stepper stays finished.
  Step advance() noexcept {
    if (low_bits(current_) != last_) {
      ++current_;
      return Step::moved;
    }
    records_ |= kFinished;
    return Step::finished;
  }

  /// The current record: position, facing (the stored rotation, never a computed direction) and aux.
  const TrackPoint& pose() const noexcept { return *current_; }
  /// The current record's number, the track's length, and whether the track is finished.
  Progress progress() const noexcept {
    const std::uint32_t records = records_ & ~kFinished;
    const auto after = static_cast<std::uint32_t>((last_ - low_bits(current_)) / sizeof(TrackPoint));
    return {records - after, records, finished()};
  }
  /// Whether an advance has met the end of the track; the stepper then stays on the last record.
  bool finished() const noexcept { return (records_ & kFinished) != 0; }

 private:
  // A field steps thousands of fish every tick, so a stepper is kept to a pointer and two 32-bit words (sixteen
  // bytes on a 64-bit processor, twelve on a 32-bit one) and an advance to one comparison and one store. The
  // current record is compared with the last by the low 32 bits of their addresses, which tell records of one
  // track apart as long as the track is below 4 GB; on a 32-bit processor they are the whole address.
  static std::uint32_t low_bits(const TrackPoint* p) noexcept {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
  }
  static constexpr std::uint32_t kFinished = 0x8000'0000;

  const TrackPoint* current_;
  std::uint32_t last_;     // the low 32 bits of the last record's address
  std::uint32_t records_;  // the track's length, with kFinished set once it is finished
};

static_assert(sizeof(void*) == 8 ? sizeof(PoseStepper) == 16 : sizeof(PoseStepper) == 12,
              "a field steps thousands of these per tick: keep them small");

}  // namespace reef
