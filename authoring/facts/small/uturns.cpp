// Stated facts of the U-turns 10008 to 10011.
#include <cmath>
#include <cstdlib>
#include <string>

#include "authoring/conformance.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using Found = std::optional<std::string>;

std::string num(double v) { return std::to_string(std::lround(v)); }

// Records first to last keep within `tolerance` of one circle of radius about `radius` about (cx, cy) and run
// round it in `sense`.
Facts& on_circle(Facts& facts, std::int32_t first, std::int32_t last, double cx, double cy, double radius,
                 double tolerance, Sense sense) {
  const std::string says = "records " + std::to_string(first) + " to " + std::to_string(last) +
                           " on a circle of radius about " + num(radius) + " about (" + num(cx) + ", " + num(cy) +
                           ")";
  return facts.holds(says, [=](Track t) -> Found {
    if (static_cast<std::size_t>(last) > t.size()) return "the track holds only " + std::to_string(t.size());
    double prev = 0;
    for (std::int32_t k = first; k <= last; ++k) {
      const TrackPoint& p = t[static_cast<std::size_t>(k - 1)];
      const double d = std::hypot(p.x - cx, p.y - cy);
      if (std::fabs(d - radius) > tolerance) return "record " + std::to_string(k) + " at radius " + num(d);
      const double b = std::atan2(p.x - cx, p.y - cy) * 180.0 / 3.14159265358979;
      if (k > first) {
        double db = shortest_turn_deg(prev, b);
        if (sense == Sense::counter_clockwise) db = -db;
        if (db < 0) return "record " + std::to_string(k) + " runs against the sense";
      }
      prev = b;
    }
    return std::nullopt;
  });
}

// Half steps on records first to last: a step under 0.7 of both neighbours; one every `lo` to `hi` units.
Facts& half_step_spacing(Facts& facts, std::int32_t first, std::int32_t last, double lo, double hi) {
  return facts.holds("a half step every " + num(lo) + " to " + num(hi) + " units on records " +
                         std::to_string(first) + " to " + std::to_string(last),
                     [=](Track t) -> Found {
                       const auto len = [&](std::int32_t k) {
                         const TrackPoint& a = t[static_cast<std::size_t>(k - 2)];
                         const TrackPoint& b = t[static_cast<std::size_t>(k - 1)];
                         return std::hypot(double(b.x - a.x), double(b.y - a.y));
                       };
                       double travel = 0;
                       int halves = 0;
                       for (std::int32_t k = first + 1; k <= last; ++k) {
                         travel += len(k);
                         if (k > first + 1 && k < last && len(k) < 0.7 * len(k - 1) && len(k) < 0.7 * len(k + 1)) {
                           ++halves;
                         }
                       }
                       const double every = halves ? travel / halves : 1e9;
                       if (every < lo || every > hi) return std::to_string(halves) + " in " + num(travel) + " units";
                       return std::nullopt;
                     });
}

// The whole track's turn from lead-in facing to lead-out facing, `deg` clockwise (negative: counter-clockwise).
Facts& turns_by(Facts& facts, std::int32_t deg) {
  return facts.holds("turns by " + std::to_string(deg) + " degrees from lead-in to lead-out", [=](Track t) -> Found {
    const std::int32_t got = turn_deg(t.front().rotation, t.back().rotation);
    if (got != deg) return "turns by " + std::to_string(got);
    return std::nullopt;
  });
}

// From record `first`, facing `from_deg`, to record `last` the facing turns one way only, by `by_deg` (positive
// clockwise), and never past the facing it reaches.
Facts& turns_round(Facts& facts, std::int32_t first, std::int32_t last, std::int32_t from_deg, std::int32_t by_deg) {
  const std::string says = "records " + std::to_string(first) + " to " + std::to_string(last) + " turn " +
                           (by_deg > 0 ? "clockwise " : "counter-clockwise ") + std::to_string(std::abs(by_deg)) +
                           " degrees from " + std::to_string(from_deg) + ", one way, without overshooting";
  return facts.holds(says, [=](Track t) -> Found {
    if (static_cast<std::size_t>(last) > t.size()) return "the track holds only " + std::to_string(t.size());
    const auto rot = [&](std::int32_t k) { return t[static_cast<std::size_t>(k - 1)].rotation; };
    if (rot(first) % 360 != from_deg % 360)
      return "record " + std::to_string(first) + " faces " + std::to_string(rot(first));
    std::int32_t turned = 0;
    for (std::int32_t k = first + 1; k <= last; ++k) {
      const std::int32_t d = turn_deg(rot(k - 1), rot(k));
      turned += d;
      if (d * by_deg < 0) return "turns back at record " + std::to_string(k);
      if (std::abs(turned) > std::abs(by_deg))
        return "turns past, by " + std::to_string(turned) + " at record " + std::to_string(k);
    }
    if (turned != by_deg) return "turns by " + std::to_string(turned);
    return std::nullopt;
  });
}

// Whole track of 373 records.
REEF_TRACK_FACTS(small, 10008) {
  facts.length(373)
      .record(1, -200, 117, 54)
      .lead_in(2, 2, 101)
      .position(102, 2, 319)
      .position(104, 9, 324)
      .repeated(270)
      .record(271, 286, 4, 223)
      .lead_out(-3, -3, 102, 223)
      .last_record(-20, -302, 223)
      .speed_at(2, 2.83, 0.01);
  on_circle(facts, 104, 268, 144, 161, 210, 5, Sense::clockwise);
  half_step_spacing(facts, 103, 270, 40, 50);
  turns_by(facts, 169);
  turns_round(facts, 104, 268, 54, 169);
  facts.rotations_within(268, 373, 223, 223);
  return facts;
}

// Whole track of 373 records.
REEF_TRACK_FACTS(small, 10010) {
  facts.length(373)
      .record(1, -301, 524, 125)
      .lead_in(3, -2, 101)
      .position(102, 2, 322)
      .position(104, 9, 317)
      .repeated(270)
      .record(271, 284, 635, 315)
      .lead_out(-3, 3, 102, 315)
      .last_record(-22, 941, 315);
  on_circle(facts, 104, 268, 143, 479, 210, 5, Sense::counter_clockwise);
  half_step_spacing(facts, 103, 270, 40, 50);
  turns_by(facts, -170);
  turns_round(facts, 104, 268, 125, -170);
  facts.rotations_within(268, 373, 315, 315);
  return facts;
}

REEF_TRACK_FACTS(small, 10009) {
  facts.length_about(360).record(1, 1441, 521, 234).lead_in_at_least(-3, -2, 88);
  facts.holds("outside the field over its opening", [](Track t) -> Found {
    for (std::size_t k = 0; k < 85 && k < t.size(); ++k) {
      if (t[k].x >= 0 && t[k].x <= 1136 && t[k].y >= 0 && t[k].y <= 640) return "record " + std::to_string(k + 1);
    }
    return std::nullopt;
  });
  return facts;
}

REEF_TRACK_FACTS(small, 10011) {
  facts.length_about(370).record(1, 1442, 118, 308).lead_in_at_least(-3, 2, 88);
  facts.holds("outside the field over its opening", [](Track t) -> Found {
    for (std::size_t k = 0; k < 85 && k < t.size(); ++k) {
      if (t[k].x >= 0 && t[k].x <= 1136 && t[k].y >= 0 && t[k].y <= 640) return "record " + std::to_string(k + 1);
    }
    return std::nullopt;
  });
  return facts;
}

}  // namespace
}  // namespace reef::authoring
