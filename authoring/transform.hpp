#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <reef/tracks/track_point.hpp>

namespace reef::authoring {

/// How a rotation that faces straight up is written where the track holds that facing.
enum class UpAs { deg360, deg0 };

/// A map of the plane that takes whole tracks to whole tracks, with its mapping of rotations:
/// mirror about x = c: (2c - x, y, 360 - r); mirror about y = c: (x, 2c - y, 180 - r);
/// half turn about (a, b): (2a - x, 2b - y, r + 180); shift: (x + dx, y + dy, r).
/// Rotations are taken modulo 360; a result facing up is written as `up` says (360 unless asked otherwise).
struct Transform {
  enum class Kind { mirror_x, mirror_y, half_turn, shift };
  Kind kind;
  std::int32_t a = 0;
  std::int32_t b = 0;

  /// Mirror about the vertical line x = c.
  static constexpr Transform mirror_x(std::int32_t c) { return {Kind::mirror_x, c, 0}; }
  /// Mirror about the horizontal line y = c.
  static constexpr Transform mirror_y(std::int32_t c) { return {Kind::mirror_y, c, 0}; }
  /// Half turn about (a, b).
  static constexpr Transform half_turn(std::int32_t a, std::int32_t b) { return {Kind::half_turn, a, b}; }
  /// Shift by (dx, dy).
  static constexpr Transform shift(std::int32_t dx, std::int32_t dy) { return {Kind::shift, dx, dy}; }

  /// The image of one record; `aux` is carried over.
  TrackPoint apply(const TrackPoint& p, UpAs up = UpAs::deg360) const noexcept;
  /// The image of a rotation alone, in 1 to 360 (or 0 to 359 with `UpAs::deg0`).
  std::int32_t apply_rotation(std::int32_t rotation_deg, UpAs up = UpAs::deg360) const noexcept;
  /// The image of the real-valued facing `heading_deg`, not brought into range.
  double apply_heading(double heading_deg) const noexcept;
};

/// The image of every record of `records`.
std::vector<TrackPoint> transformed(std::span<const TrackPoint> records, const Transform& t, UpAs up = UpAs::deg360);
/// The first `n` records (all of them when there are fewer).
std::vector<TrackPoint> first(std::span<const TrackPoint> records, std::size_t n);

}  // namespace reef::authoring
