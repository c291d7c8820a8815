#pragma once

/// \file
/// The records of one track, shared and never changed.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include <reef/modules/result.hpp>
#include <reef/modules/value.hpp>
#include <reef/tracks/track_point.hpp>

namespace reef {

/// The records of one track in tick order: never empty, never changed after it is made, shared by every fish on it.
/// The type holds to this itself: its records are shared and const, a copy or a move shares them (so that nothing
/// is left empty behind a move), and a track set cannot be assigned over.
///
/// Threads: a track set, and every copy of it, is read from any number of threads at once, and lives on after the
/// library that found it is gone.
class TrackSet {
 public:
  /// Shares the records; costs a reference count, not a copy of them.
  TrackSet(const TrackSet&) noexcept = default;  // also serves every move: the source keeps its records
  TrackSet& operator=(const TrackSet&) = delete;

  /// Reads the handed-back table of a track module: every list entry a table of exactly four integers
  /// (x, y, rotation, aux) and no keyed fields anywhere. Errors carry the module, line and column.
  static Result<TrackSet> from_table(const ConfigTable& table);
  /// Makes a track set of records already in hand; refuses an empty list.
  static Result<TrackSet> from_points(std::vector<TrackPoint> points);

  /// Number of records, at least 1.
  std::size_t size() const noexcept { return points_->size(); }
  /// All records, first to last.
  std::span<const TrackPoint> points() const noexcept { return *points_; }
  /// Record `number`, counting from 1 as the tracks do.
  const TrackPoint& record(std::size_t number) const noexcept { return (*points_)[number - 1]; }
  /// The first record, where a fish is put on the field.
  const TrackPoint& front() const noexcept { return points_->front(); }
  /// The last record, where a fish leaves the track.
  const TrackPoint& back() const noexcept { return points_->back(); }
  /// Bytes of memory the records hold, with this handle and the list's own.
  std::size_t bytes_held() const noexcept {
    return sizeof(*this) + sizeof(*points_) + points_->capacity() * sizeof(TrackPoint);
  }

 private:
  explicit TrackSet(std::shared_ptr<const std::vector<TrackPoint>> points) noexcept : points_(std::move(points)) {}
  static Result<TrackSet> read_records(const ConfigTable& table);
  static Result<TrackSet> of(std::vector<TrackPoint> points);
  std::shared_ptr<const std::vector<TrackPoint>> points_;  // never null, never empty
};

}  // namespace reef
