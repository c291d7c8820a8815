// What the family lines say of a big track, as facts: the opening (first record, lead-in, length), where it starts
// and ends against the field, and the opening of its course (a facing held or turned to, at a speed).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/designs/big/families.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring::big_facts {

/// Whether a lead-in's stated length is exact or a least.
enum class Steps { exact, at_least };

/// Every big track starts 136 to 383 units beyond the field's nearest point and ends outside the field.
inline Facts& outside_field(Facts& facts) {
  facts.holds("starts 136 to 383 units beyond the field",
              [](std::span<const TrackPoint> t) -> std::optional<std::string> {
                const double dx = std::max({0.0, -double(t.front().x), double(t.front().x) - 1136.0});
                const double dy = std::max({0.0, -double(t.front().y), double(t.front().y) - 640.0});
                const double d = std::hypot(dx, dy);
                if (d >= 136.0 && d <= 383.0) return std::nullopt;
                return "start " + std::to_string(d) + " units beyond";
              });
  facts.holds("ends outside the field", [](std::span<const TrackPoint> t) -> std::optional<std::string> {
    const TrackPoint& p = t.back();
    if (!inside_field(p)) return std::nullopt;
    return "last record at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
  });
  return facts;
}

/// A member's line: record 1 at (x, y) facing `rotation_deg`, a lead-in of `steps` steps of (dx, dy) (exactly or
/// at least), about `records` records.
inline Facts& member(Facts& facts, std::int32_t x, std::int32_t y, std::int32_t rotation_deg, std::int32_t dx,
                     std::int32_t dy, std::int32_t steps, Steps kind, std::int32_t records) {
  facts.record(1, x, y, rotation_deg).length_about(records);
  if (kind == Steps::exact) {
    facts.lead_in(dx, dy, steps);
  } else {
    facts.lead_in_at_least(dx, dy, steps);
  }
  return outside_field(facts);
}

/// A member's line as its row in the family table states it, and the record the row pins.
inline Facts& member(Facts& facts, const big_rows::Member& m) {
  member(facts, m.x, m.y, m.rotation, m.dx, m.dy, m.at_least > 0 ? m.at_least : m.lead_steps,
         m.at_least > 0 ? Steps::at_least : Steps::exact, m.about);
  return m.pin.record > 0 ? facts.position(m.pin.record, m.pin.x, m.pin.y) : facts;
}

/// "A course at `speed`": the mean step over records `first` to `last` is the speed within 5 percent (half steps
/// included, which shorten it by a percent or two).
inline Facts& course_speed(Facts& facts, std::int32_t first, std::int32_t last, double speed) {
  return facts.mean_speed(first, last, speed, 0.05 * speed);
}

/// "A course holding `lo` (to `hi`)": every record from `first` to `last` faces within that range.
inline Facts& holding(Facts& facts, std::int32_t first, std::int32_t last, std::int32_t lo, std::int32_t hi) {
  return facts.rotations_within(first, last, lo, hi);
}

/// "A course turning to `to`" from the lead-in's facing `from`: over records `first` to `arrive` the facing moves
/// from one to the other without overshooting either, and from `arrive` to `last` it holds `to`.
inline Facts& turning_to(Facts& facts, std::int32_t first, std::int32_t arrive, std::int32_t last, std::int32_t from,
                         std::int32_t to) {
  const std::int32_t turn = turn_deg(from, to);
  const bool clockwise = turn >= 0 && turn < 180;
  facts.rotations_within(first, arrive, clockwise ? from : to, clockwise ? to : from);
  return facts.rotations_within(arrive, last, to, to);
}

}  // namespace reef::authoring::big_facts
