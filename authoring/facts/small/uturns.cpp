// Stated facts of the U-turns 10008 to 10011.
#include <cmath>
#include <cstdlib>
#include <string>

#include "authoring/conformance.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using Found = std::optional<std::string>;

// Rounds to the nearest whole number, for messages only. The checks compare the unrounded values,
// so a distance of 215.3 that fails a limit of 215 is reported as 215.
std::string num(double v) { return std::to_string(std::lround(v)); }

// Records first to last keep within `tolerance` of one circle of radius about `radius` about (cx, cy) and run
// round it in `sense`.
Facts& on_circle(Facts& facts, std::int32_t first, std::int32_t last, double cx, double cy, double radius,
                 double tolerance, Sense sense) {
  // The text carries radius and centre but neither the tolerance nor the sense, though the check
  // below holds the track to both.
  const std::string says = "records " + std::to_string(first) + " to " + std::to_string(last) +
                           " on a circle of radius about " + num(radius) + " about (" + num(cx) + ", " + num(cy) +
                           ")";
  return facts.holds(says, [=](Track t) -> Found {
    // Records are numbered from 1 and the span from 0, so record `last` is t[last - 1]. This test
    // keeps every index in the loop within the track.
    if (static_cast<std::size_t>(last) > t.size()) return "the track holds only " + std::to_string(t.size());
    double prev = 0;
    for (std::int32_t k = first; k <= last; ++k) {
      const TrackPoint& p = t[static_cast<std::size_t>(k - 1)];
      const double d = std::hypot(p.x - cx, p.y - cy);
      if (std::fabs(d - radius) > tolerance) return "record " + std::to_string(k) + " at radius " + num(d);
      // With x given first, atan2 measures from straight up and grows clockwise, so a positive
      // change of `b` is clockwise travel.
      const double b = std::atan2(p.x - cx, p.y - cy) * 180.0 / 3.14159265358979;
      if (k > first) {
        // The shortest turn carries the bearing across the jump from 180 to -180: from 179 to -179
        // counts as 2 degrees, not -358.
        double db = shortest_turn_deg(prev, b);
        if (sense == Sense::counter_clockwise) db = -db;
        // Only a negative change fails. Two records at the same bearing give 0 and pass.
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
                       // Length of the step that arrives at record k, from record k - 1, so k must
                       // be at least 2.
                       const auto len = [&](std::int32_t k) {
                         const TrackPoint& a = t[static_cast<std::size_t>(k - 2)];
                         const TrackPoint& b = t[static_cast<std::size_t>(k - 1)];
                         return std::hypot(double(b.x - a.x), double(b.y - a.y));
                       };
                       double travel = 0;
                       int halves = 0;
                       for (std::int32_t k = first + 1; k <= last; ++k) {
                         travel += len(k);
                         // Both neighbours must lie in the range, so its first and last steps add
                         // to the travel but are never counted as halves. Steps of 3, 1.5 and 3
                         // units count one half, since 1.5 is under 2.1. Requiring both sides
                         // keeps a lasting change of speed from counting.
                         if (k > first + 1 && k < last && len(k) < 0.7 * len(k - 1) && len(k) < 0.7 * len(k + 1)) {
                           ++halves;
                         }
                       }
                       // Mean spacing, not each gap: 720 units with 16 halves gives 45. With no
                       // half step, 1e9 avoids dividing by zero and lands above `hi`, so the fact
                       // fails.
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
    // The remainder makes 0 and 360, two ways to write up, compare equal.
    if (rot(first) % 360 != from_deg % 360)
      return "record " + std::to_string(first) + " faces " + std::to_string(rot(first));
    std::int32_t turned = 0;
    for (std::int32_t k = first + 1; k <= last; ++k) {
      // Summing the signed turn of each record follows the path taken, where comparing the end
      // facings alone would miss a swing out and back.
      const std::int32_t d = turn_deg(rot(k - 1), rot(k));
      turned += d;
      // The product is negative only when the two signs differ, so records that hold their facing
      // pass.
      if (d * by_deg < 0) return "turns back at record " + std::to_string(k);
      if (std::abs(turned) > std::abs(by_deg))
        return "turns past, by " + std::to_string(turned) + " at record " + std::to_string(k);
    }
    if (turned != by_deg) return "turns by " + std::to_string(turned);
    return std::nullopt;
  });
}

// A whole U-turn of 373 records: record 1 and a 101-step lead-in, on round a circle of radius 210 from record 104
// to 268, a repeated record 270, then 102 steps out facing the lead-out's rotation to the last record.
struct Point {
  std::int32_t x, y;
};

struct WholeUTurn {
  std::int32_t id;
  std::int32_t x, y, rotation, dx, dy;
  Point at102, at104;
  Point centre;
  Sense sense;
  std::int32_t turn;
  Point at271;
  std::int32_t out_dx, out_dy, out_rotation;
  Point last;
};

// The rows agree with themselves: for 10008, 101 steps of (2, 2) from (-200, 117) reach (2, 319)
// at record 102, and 102 steps of (-3, -3) from (286, 4) reach (-20, -302) at record 373. A change
// to a step or a point must keep these sums. `turn` is signed: 125 to 315 is 190 clockwise, hence
// -170 for 10010.
constexpr WholeUTurn kWholeUTurns[] = {
    {.id = 10008, .x = -200, .y = 117, .rotation = 54, .dx = 2, .dy = 2, .at102 = {2, 319}, .at104 = {9, 324},
     .centre = {144, 161}, .sense = Sense::clockwise, .turn = 169, .at271 = {286, 4}, .out_dx = -3, .out_dy = -3,
     .out_rotation = 223, .last = {-20, -302}},
    {.id = 10010, .x = -301, .y = 524, .rotation = 125, .dx = 3, .dy = -2, .at102 = {2, 322}, .at104 = {9, 317},
     .centre = {143, 479}, .sense = Sense::counter_clockwise, .turn = -170, .at271 = {284, 635}, .out_dx = -3,
     .out_dy = 3, .out_rotation = 315, .last = {-22, 941}},
};

Facts& whole_uturn(Facts& f, const WholeUTurn& u) {
  f.length(373)
      .record(1, u.x, u.y, u.rotation)
      .lead_in(u.dx, u.dy, 101)
      .position(102, u.at102.x, u.at102.y)
      .position(104, u.at104.x, u.at104.y)
      .repeated(270)
      .record(271, u.at271.x, u.at271.y, u.out_rotation)
      .lead_out(u.out_dx, u.out_dy, 102, u.out_rotation)
      .last_record(u.last.x, u.last.y, u.out_rotation);
  on_circle(f, 104, 268, u.centre.x, u.centre.y, 210, 5, u.sense);
  half_step_spacing(f, 103, 270, 40, 50);
  turns_by(f, u.turn);
  // The whole turn must be done by record 268, before the lead-out starts at 271.
  turns_round(f, 104, 268, u.rotation, u.turn);
  // Equal bounds pin the facing to one value from the end of the arc to the last record.
  return f.rotations_within(268, 373, u.out_rotation, u.out_rotation);
}

REEF_TRACK_FACTS_ROWS(small, kWholeUTurns, whole_uturn);

// Added to the row's facts: a lead-in step of (2, 2) is 2.828 units long.
REEF_TRACK_FACTS(small, 10008) { return facts.speed_at(2, 2.83, 0.01); }

// 10009 and 10011, images of 10010 over their openings: record 1, the lead-in and the stated length.
struct ImageUTurn {
  std::int32_t id;
  std::int32_t about;
  std::int32_t x, y, rotation, dx, dy;
};

// The values are stated, not computed from 10010: an exact left-right mirror of its facing 125
// would be 235, while 10009 has 234.
constexpr ImageUTurn kImageUTurns[] = {
    {10009, 360, 1441, 521, 234, -3, -2},
    {10011, 370, 1442, 118, 308, -3, 2},
};

Facts& image_uturn(Facts& f, const ImageUTurn& u) {
  f.length_about(u.about).record(1, u.x, u.y, u.rotation).lead_in_at_least(u.dx, u.dy, 88);
  return f.holds("outside the field over its opening", [](Track t) -> Found {
    // Covers records 1 to 85, within the 88 lead-in steps required above. On that lead-in, 10009
    // is at x = 1441 - 84 * 3 = 1189 by record 85.
    for (std::size_t k = 0; k < 85 && k < t.size(); ++k) {
      if (inside_field(t[k])) return "record " + std::to_string(k + 1);
    }
    return std::nullopt;
  });
}

REEF_TRACK_FACTS_ROWS(small, kImageUTurns, image_uturn);

}  // namespace
}  // namespace reef::authoring
