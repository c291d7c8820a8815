#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <reef/tracks/track_point.hpp>

namespace reef {

/// The change of position from one record to the next, in whole units.
struct Step {
  std::int32_t dx = 0;
  std::int32_t dy = 0;

  bool operator==(const Step&) const = default;
  bool still() const noexcept { return dx == 0 && dy == 0; }
  std::int32_t squared() const noexcept { return dx * dx + dy * dy; }
  double length() const noexcept { return std::hypot(double(dx), double(dy)); }
};

/// The step arriving at `record` (counting from 1, at least 2, at most the track's size).
inline Step step_into(std::span<const TrackPoint> track, std::size_t record) noexcept {
  const TrackPoint& a = track[record - 2];
  const TrackPoint& b = track[record - 1];
  return {b.x - a.x, b.y - a.y};
}

/// Whether a position lies inside the visible field, its edges included.
constexpr bool inside_field(const TrackPoint& p) noexcept {
  return p.x >= 0 && p.x <= kFieldWidth && p.y >= 0 && p.y <= kFieldHeight;
}

/// How far a position lies beyond the edge line it is furthest past (a point beyond a corner counts by the larger of
/// its two distances); negative inside the field, by the distance to the nearest edge.
constexpr double beyond_edge(double x, double y) noexcept {
  double d = -x;
  if (x - kFieldWidth > d) d = x - kFieldWidth;
  if (-y > d) d = -y;
  if (y - kFieldHeight > d) d = y - kFieldHeight;
  return d;
}

/// Records `first` to `last`, both counting from 1 and both included.
struct RecordRange {
  std::size_t first = 0;
  std::size_t last = 0;

  bool operator==(const RecordRange&) const = default;
  bool contains(std::size_t record) const noexcept { return record >= first && record <= last; }
};

/// A straight stretch: from record `first` to record `last` every step is `step` and every record faces `rotation`
/// as written (360 is not 0 here: a lead-in keeps one value). `first == last` when it takes no step.
struct StraightRun {
  std::size_t first = 0;
  std::size_t last = 0;
  Step step;
  std::int32_t rotation = 0;

  bool operator==(const StraightRun&) const = default;
  std::size_t steps() const noexcept { return last - first; }
  /// Units covered from `first` to `last`.
  double travel() const noexcept { return double(steps()) * step.length(); }
};

/// How a track opens.
enum class Opening {
  lead_in,  ///< a straight lead-in from record 1 (or, where that breaks at once, nothing but the course)
  spin,     ///< a turn in place from record 1
  ring,     ///< on a circle inside the field, moving and turning from record 1
};

/// The one record more than the distance needs where the course hands over to the lead-out.
struct ExtraRecord {
  enum class Kind {
    none,    ///< not found
    repeat,  ///< the last course record stands twice: `records` are it and its repeat
    split,   ///< one lead-out step split in two shorter ones: `records` are the three around the two parts
  };
  Kind kind = Kind::none;
  RecordRange records;
};

/// The smallest box holding every record of a track, in design units.
struct Bounds {
  std::int32_t min_x = 0;
  std::int32_t min_y = 0;
  std::int32_t max_x = 0;
  std::int32_t max_y = 0;
};

/// What a track's records show of its shape: the stretches it is made of and the irregular steps on the way. The lint
/// checks the shape rules over it; the pictures, `reef track`, the facts and the designs read it.
struct TrackShape {
  std::size_t records = 0;
  Opening opening = Opening::lead_in;
  /// From record 1; no steps for spins and rings, or where the rotation changes at record 2.
  StraightRun lead_in;
  /// From the lead-in's last record to the last course record before the extra record.
  RecordRange course;
  ExtraRecord extra;
  /// To the last record; it starts no earlier than the lead-in's last record.
  StraightRun lead_out;
  /// Runs of one position over which the rotation changes.
  std::vector<RecordRange> turns_in_place;
  /// Records that stand where the record before them stands, outside the turns in place (the extra record's
  /// repeat among them).
  std::vector<std::size_t> standing;
  /// Records reached by a step about half as long as the steady steps on either side of it.
  std::vector<std::size_t> half_steps;
  /// The first and the last record inside the field; 0 when no record is.
  std::size_t enters_field = 0;
  std::size_t leaves_field = 0;
  /// Sum of the step lengths, in design units.
  double length = 0;
  Bounds bounds;

  /// Whether `record` belongs to a turn in place.
  bool turning_in_place(std::size_t record) const noexcept { return turning_within({record, record}); }
  /// Whether any record of `range` belongs to a turn in place.
  bool turning_within(RecordRange range) const noexcept;
  /// Whether `record` is the extra record's repeat, the one record allowed to stand outside a turn in place.
  bool extra_repeat(std::size_t record) const noexcept {
    return extra.kind == ExtraRecord::Kind::repeat && record == extra.records.last;
  }
};

/// Reads the shape of a track off its records. An empty track gives an empty shape.
TrackShape analyse_track(std::span<const TrackPoint> records);

}  // namespace reef
