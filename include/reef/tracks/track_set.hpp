#pragma once

/// \file
/// The records of one track, shared and never changed.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <reef/modules/reader.hpp>
#include <reef/modules/result.hpp>
#include <reef/modules/value.hpp>
#include <reef/tracks/track_point.hpp>

namespace reef {

class ModuleLoader;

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
  /// Reads the text of a track module as a `TrackLibrary` reads its file: a module of records alone straight into
  /// the track, any other through `read_module` with `limits` and `from_table`, with the same records and errors.
  /// A module in the global-assignment form is refused with `invalid_value`.
  static Result<TrackSet> from_text(std::string_view module_path, std::string_view text, const ReaderLimits& limits = {});
  /// Makes a track set of records already in hand; refuses an empty list.
  static Result<TrackSet> from_points(std::vector<TrackPoint> points);

  /// Number of records, at least 1.
  std::size_t size() const noexcept { return size_; }
  /// All records, first to last.
  std::span<const TrackPoint> points() const noexcept { return {points_.get(), size_}; }
  /// Record `number`, counting from 1 as the tracks do.
  const TrackPoint& record(std::size_t number) const noexcept { return points_.get()[number - 1]; }
  /// The first record, where a fish is put on the field.
  const TrackPoint& front() const noexcept { return points_.get()[0]; }
  /// The last record, where a fish leaves the track.
  const TrackPoint& back() const noexcept { return points_.get()[size_ - 1]; }
  /// Bytes of memory the records hold, with this handle and the list's own.
  std::size_t bytes_held() const noexcept { return sizeof(*this) + held_; }

 private:
  friend class TrackLibrary;  // reads a track module's records straight into a track set

  // The records at `points`, `size` of them, kept alive by what `points` shares; `held` bytes in all.
  TrackSet(std::shared_ptr<const TrackPoint> points, std::size_t size, std::size_t held) noexcept
      : points_(std::move(points)), size_(size), held_(held) {}
  static Result<TrackSet> read_records(const ConfigTable& table);
  static Result<TrackSet> of(std::vector<TrackPoint> points);
  /// The track of a module that is nothing but records of four integers, read by `loader` without a value tree;
  /// nothing for any other module, which `from_table` then reads or refuses.
  static std::optional<TrackSet> read_flat(ModuleLoader& loader, std::string_view module_path);
  /// The track of a module's handed-back table; a module that sets a global is refused.
  static Result<TrackSet> from_module(const ModuleResult& module);
  class FlatRoom;

  std::shared_ptr<const TrackPoint> points_;  // never null; shares the list that holds the records
  std::size_t size_;                          // never 0
  std::size_t held_;                          // the list's bytes: itself and its room
};

}  // namespace reef
