/*
 * Carries a plane map over to points and facings in integer arithmetic. The point version moves
 * the coordinates by kind and hands the facing to the rotation version, which alone decides how
 * straight up is written. The list version maps record by record, keeping their order.
 */
#include "authoring/transform.hpp"

#include <algorithm>

#include "tracks/rotation.hpp"

namespace reef::authoring {

std::int32_t Transform::apply_rotation(std::int32_t rotation_deg, UpAs up) const noexcept {
  // Held in 64 bits so that 360 - r and r + 180 cannot overflow for extreme inputs.
  std::int64_t r = rotation_deg;
  switch (kind) {
    case Kind::mirror_x:
      r = 360 - r;
      break;
    case Kind::mirror_y:
      r = 180 - r;
      break;
    case Kind::half_turn:
      r = r + 180;
      break;
    case Kind::shift:
      // A shift keeps the rotation exactly as written, up included.
      return rotation_deg;
  }
  // Only a facing of 0 needs the choice: mirror_y turns 180 into 0, written as 360 or, with deg0,
  // as 0.
  const std::int32_t n = normalize_deg(r);
  if (n != 0) return n;
  return up == UpAs::deg0 ? 0 : 360;
}

// Nothing is wrapped: mirror_y takes 270 to -90, so reduce the result before comparing facings.
double Transform::apply_heading(double heading_deg) const noexcept {
  switch (kind) {
    case Kind::mirror_x:
      return 360.0 - heading_deg;
    case Kind::mirror_y:
      return 180.0 - heading_deg;
    case Kind::half_turn:
      return heading_deg + 180.0;
    case Kind::shift:
      break;
  }
  return heading_deg;
}

TrackPoint Transform::apply(const TrackPoint& p, UpAs up) const noexcept {
  // Starting from a copy keeps what the map leaves alone. With mirror_x(568), x = 500 becomes 1136
  // - 500 = 636 while y and aux stay.
  TrackPoint q = p;
  switch (kind) {
    case Kind::mirror_x:
      q.x = 2 * a - p.x;
      break;
    case Kind::mirror_y:
      q.y = 2 * a - p.y;
      break;
    case Kind::half_turn:
      q.x = 2 * a - p.x;
      q.y = 2 * b - p.y;
      break;
    case Kind::shift:
      q.x = p.x + a;
      q.y = p.y + b;
      break;
  }
  q.rotation = apply_rotation(p.rotation, up);
  return q;
}

std::vector<TrackPoint> transformed(std::span<const TrackPoint> records, const Transform& t, UpAs up) {
  std::vector<TrackPoint> out;
  out.reserve(records.size());
  for (const TrackPoint& p : records) out.push_back(t.apply(p, up));
  return out;
}

std::vector<TrackPoint> first(std::span<const TrackPoint> records, std::size_t n) {
  // Clamped so that the end iterator stays within the span; an empty span gives an empty vector.
  const std::size_t k = std::min(n, records.size());
  return {records.begin(), records.begin() + static_cast<std::ptrdiff_t>(k)};
}

}  // namespace reef::authoring
