// Checks shared by the facts of the small crossings: where a track starts and ends relative to the field.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <reef/tracks/track_point.hpp>

#include "authoring/conformance.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring::crossing_facts {

/// Where a start lies beyond the field: past one edge line only, or past two (beyond a corner).
enum class Side { above, left, below, right, top_left, top_right, bottom_left, bottom_right };

inline std::optional<Side> side_of(const TrackPoint& p) {
  const bool left = p.x < 0, right = p.x > kFieldWidth, below = p.y < 0, above = p.y > kFieldHeight;
  if (above && left) return Side::top_left;
  if (above && right) return Side::top_right;
  if (below && left) return Side::bottom_left;
  if (below && right) return Side::bottom_right;
  if (above) return Side::above;
  if (below) return Side::below;
  if (left) return Side::left;
  if (right) return Side::right;
  return std::nullopt;
}

inline const char* side_name(Side s) {
  switch (s) {
    case Side::above: return "above the top edge";
    case Side::left: return "beyond the left edge";
    case Side::below: return "below the bottom edge";
    case Side::right: return "beyond the right edge";
    case Side::top_left: return "beyond the top-left corner";
    case Side::top_right: return "beyond the top-right corner";
    case Side::bottom_left: return "beyond the bottom-left corner";
    case Side::bottom_right: return "beyond the bottom-right corner";
  }
  return "";
}

inline std::string at(const TrackPoint& p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") facing " + std::to_string(p.rotation);
}

/// Record 1 lies on `side` of the field, `lo` to `hi` units beyond it.
inline Facts& starts(Facts& f, Side side, double lo = 67.0, double hi = 528.0) {
  return f.holds(std::string("starts ") + side_name(side) + ", " + number_text(lo) + " to " + number_text(hi) +
                     " units beyond the field",
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   const auto s = side_of(t[0]);
                   const double d = distance_from_field(t[0]);
                   if (s == side && d >= lo - 1e-9 && d <= hi + 1e-9) return std::nullopt;
                   return "record 1 at " + at(t[0]) + ", " + number_text(d) + " units beyond";
                 });
}

/// Every record up to `records` lies outside the field: a fish on the track is not seen before then.
inline Facts& outside_through(Facts& f, std::int32_t records) {
  return f.holds("records 1 to " + std::to_string(records) + " lie outside the field",
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   for (std::int32_t k = 1; k <= records && k <= std::int32_t(t.size()); ++k) {
                     if (inside_field(t[std::size_t(k - 1)])) return "record " + std::to_string(k) + " at " + at(t[std::size_t(k - 1)]);
                   }
                   return std::nullopt;
                 });
}

/// The last record lies outside the field, `lo` to `hi` units past an edge line.
inline Facts& ends_beyond(Facts& f, double lo = 1.0, double hi = 1e9) {
  return f.holds("ends outside the field" + (hi < 1e8 ? ", " + number_text(lo) + " to " + number_text(hi) +
                                                          " units beyond an edge"
                                                    : std::string()),
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   const double d = beyond_edge(t.back().x, t.back().y);
                   if (!inside_field(t.back()) && d >= lo - 1e-9 && d <= hi + 1e-9) return std::nullopt;
                   return "last record at " + at(t.back()) + ", " + number_text(d) + " beyond an edge";
                 });
}

/// The lead-in (the run of record 1's step at record 1's rotation) ends at most `hi` units outside the field.
inline Facts& lead_in_ends_near(Facts& f, double hi = 185.0) {
  return f.holds("the lead-in ends at most " + number_text(hi) + " units outside the field",
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   if (t.size() < 2) return "no lead-in";
                   const std::size_t k = analyse_track(t).lead_in.last;
                   const TrackPoint& end = t[k - 1];
                   if (distance_from_field(end) <= hi) return std::nullopt;
                   return "lead-in ends on record " + std::to_string(k) + " at " + at(end);
                 });
}

/// A crossing's opening: straight at one rotation with the lead-in's step through record 85, all of it outside.
inline Facts& straight_opening_outside(Facts& f, std::int32_t rotation, std::int32_t dx, std::int32_t dy) {
  f.rotation(1, rotation).lead_in_at_least(dx, dy, 84).rotations_within(1, 85, rotation, rotation);
  outside_through(f, 85);
  lead_in_ends_near(f);
  return ends_beyond(f);
}

}  // namespace reef::authoring::crossing_facts
