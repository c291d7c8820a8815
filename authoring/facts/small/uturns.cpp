// Stated facts of the U-turns 10008 to 10011; the numbers their rows of pieces hold are read from the rows
// (designs/small/uturns.toml).
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/uturns.hpp"
#include "authoring/facts/piece_row.hpp"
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

// The U-turn's row in the U-turns' data, which the facts read the numbers it holds from.
PieceRow uturn(std::int32_t id) { return {uturns::kRows, id}; }

// A whole U-turn: record 1 and its lead-in, the records the row pins on the way in, on round a circle of radius about
// 210 from record 104 to 268 turning as its faces_round holds it, a repeated record 270, then steps out facing the
// last record's rotation to the last record. `out` is the lead-out's step where the row lays none of its own (an
// image of another U-turn).
struct WholeUTurn {
  std::int32_t id;
  std::optional<std::pair<std::int32_t, std::int32_t>> out = {};
};

constexpr WholeUTurn kWholeUTurns[] = {{.id = 10008}, {.id = 10010, .out = std::pair(-3, 3)}};

Facts& whole_uturn(Facts& f, const WholeUTurn& u) {
  PieceRow r = uturn(u.id);
  const pieces::Opening o = r.opening();
  const DataValues& round = r.nth("faces_round");
  const DataPoint centre = round.points.count("centre") ? round.points.at("centre").front() : DataPoint{};
  const Sense sense = round.whole("sense") == 0 ? Sense::clockwise : Sense::counter_clockwise;
  const std::int32_t turn = sense == Sense::clockwise ? round.whole("turn") : -round.whole("turn");
  const TrackPoint at102 = r.pin(102), at104 = r.pin(104), at270 = r.pin(270), last = r.pin(r.length());
  const auto [out_dx, out_dy] = u.out ? *u.out : std::pair(r.nth("lead_out").whole("dx"), r.nth("lead_out").whole("dy"));
  const std::int32_t out_steps = r.length() - 271;
  f.length(r.length())
      .record(1, o.x, o.y, o.rotation)
      .lead_in(o.dx, o.dy, o.steps)
      .position(102, at102.x, at102.y)
      .position(104, at104.x, at104.y)
      .repeated(270)
      .record(271, at270.x, at270.y, last.rotation)
      .lead_out(out_dx, out_dy, out_steps, last.rotation)
      .last_record(last.x, last.y, last.rotation);
  on_circle(f, 104, 268, centre.x, centre.y, 210, 5, sense);
  half_step_spacing(f, 103, 270, 40, 50);
  turns_by(f, turn);
  turns_round(f, 104, 268, o.rotation, turn);
  f.rotations_within(268, r.length(), last.rotation, last.rotation);
  f = r.said(f);
  return f;
}

REEF_TRACK_FACTS_ROWS(small, kWholeUTurns, whole_uturn);

// Added to the row's facts: a lead-in step of (2, 2) is 2.828 units long.
REEF_TRACK_FACTS(small, 10008) { return facts.speed_at(2, 2.83, 0.01); }

// 10009 and 10011, images of 10010 over their openings: record 1 as the row pins it, the lead-in's step (the image
// of 10010's) and the stated length.
struct ImageUTurn {
  std::int32_t id;
  std::int32_t about;
  std::int32_t dx, dy;
};

constexpr ImageUTurn kImageUTurns[] = {
    {10009, 360, -3, -2},
    {10011, 370, -3, 2},
};

Facts& image_uturn(Facts& f, const ImageUTurn& u) {
  PieceRow r = uturn(u.id);
  const TrackPoint first = r.pin(1);
  f.length_about(u.about).record(1, first.x, first.y, first.rotation).lead_in_at_least(u.dx, u.dy, 88);
  f.holds("outside the field over its opening", [](Track t) -> Found {
    for (std::size_t k = 0; k < 85 && k < t.size(); ++k) {
      if (inside_field(t[k])) return "record " + std::to_string(k + 1);
    }
    return std::nullopt;
  });
  f = r.said(f);
  return f;
}

REEF_TRACK_FACTS_ROWS(small, kImageUTurns, image_uturn);

}  // namespace
}  // namespace reef::authoring
