// The stated facts of the diagonal four 10005, 10006, 10007, 10012 and of the cruises 10002 and 10013. The four
// as images of 10005 are stated with the other relations between small tracks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using Found = std::optional<std::string>;

std::string num(std::int64_t v) { return std::to_string(v); }

// The lead-in, as far as the first step repeats at record 1's rotation, covers `lo` to `hi` units of travel.
Facts& lead_in_travel(Facts& f, double lo, double hi) {
  return f.holds("the lead-in covers " + num(std::lround(lo)) + " to " + num(std::lround(hi)) + " units",
                 [=](Track t) -> Found {
                   if (t.size() < 2) return "no lead-in";
                   const std::int32_t dx = t[1].x - t[0].x, dy = t[1].y - t[0].y;
                   std::size_t steps = 0;
                   while (steps + 1 < t.size() && t[steps + 1].x - t[steps].x == dx &&
                          t[steps + 1].y - t[steps].y == dy && t[steps + 1].rotation == t[0].rotation) {
                     ++steps;
                   }
                   const double travel = static_cast<double>(steps) * std::hypot(double(dx), double(dy));
                   if (travel >= lo && travel <= hi) return std::nullopt;
                   return num(static_cast<std::int64_t>(steps)) + " steps, " + num(std::lround(travel)) + " units";
                 });
}

// From record `from` to record `to` the rotation never turns against `sense` and has turned by the end.
Facts& turns_one_way(Facts& f, std::int32_t from, std::int32_t to, Sense sense) {
  const char* way = sense == Sense::clockwise ? "clockwise" : "counter-clockwise";
  return f.holds("records " + num(from) + " to " + num(to) + " turn " + way, [=](Track t) -> Found {
    if (static_cast<std::size_t>(to) > t.size()) return "the track holds only " + num(std::ssize(t));
    const int sign = sense == Sense::clockwise ? 1 : -1;
    for (std::int32_t k = from + 1; k <= to; ++k) {
      const std::int32_t step = turn_deg(t[static_cast<std::size_t>(k - 2)].rotation,
                                         t[static_cast<std::size_t>(k - 1)].rotation);
      if (step * sign < 0) return "record " + num(k) + " turns back by " + num(std::abs(step));
    }
    if (turn_deg(t[static_cast<std::size_t>(from - 1)].rotation, t[static_cast<std::size_t>(to - 1)].rotation) * sign <=
        0) {
      return "no turn from record " + num(from) + " to " + num(to);
    }
    return std::nullopt;
  });
}

// The lead-in's step is the rounded facing at the whole speed `speed`.
Facts& lead_in_at_speed(Facts& f, std::int32_t speed) {
  return f.holds("the lead-in's step is the rounded facing at " + num(speed), [=](Track t) -> Found {
    if (t.size() < 2) return "no lead-in";
    const Direction u = direction_of(t[0].rotation);
    const std::int32_t dx = t[1].x - t[0].x, dy = t[1].y - t[0].y;
    if (round_whole(speed * u.dx) == dx && round_whole(speed * u.dy) == dy) return std::nullopt;
    return "(" + num(dx) + ", " + num(dy) + ") at " + num(t[0].rotation);
  });
}

// Some record of the opening (records 1 to 85) lies inside the field: the track is not one of those whose whole
// opening lies outside it.
Facts& opening_reaches_field(Facts& f) {
  return f.holds("the opening reaches the field", [](Track t) -> Found {
    for (std::size_t k = 0; k < std::min<std::size_t>(85, t.size()); ++k) {
      const TrackPoint& p = t[k];
      if (p.x >= 0 && p.x <= kFieldWidth && p.y >= 0 && p.y <= kFieldHeight) return std::nullopt;
    }
    return "records 1 to 85 all outside";
  });
}

// A member of the four: its start, 81 steps at speed 5, the rotation held until `turn_from` and turning towards
// level (90 or 270) from there.
Facts& diagonal_opening(Facts& f, std::int32_t x, std::int32_t y, std::int32_t rotation, std::int32_t dx,
                        std::int32_t dy, std::int32_t turn_from, Sense towards_level) {
  f.record(1, x, y, rotation).lead_in(dx, dy, 81).mean_speed(2, 82, 5, 0.01);
  lead_in_travel(f, 390, 430);
  lead_in_at_speed(f, 5);
  opening_reaches_field(f);
  f.rotations_within(1, turn_from - 1, rotation, rotation);
  turns_one_way(f, turn_from - 1, turn_from, towards_level);
  const std::int32_t level = rotation < 180 ? 90 : 270;
  return towards_level == Sense::clockwise ? f.rotations_within(turn_from, turn_from, rotation + 1, level)
                                           : f.rotations_within(turn_from, turn_from, level, rotation - 1);
}

// ---- the diagonal four ------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 10005) {
  diagonal_opening(facts, -241, 483, 136, 3, -4, 91, Sense::counter_clockwise).length_about(390);
  facts.mean_speed(83, 110, 5, 0.3);
  return facts;
}

REEF_TRACK_FACTS(small, 10006) {
  diagonal_opening(facts, 1380, 488, 224, -3, -4, 87, Sense::clockwise).length_about(380);
  return facts;
}

REEF_TRACK_FACTS(small, 10007) {
  diagonal_opening(facts, 1383, 157, 316, -3, 4, 86, Sense::counter_clockwise).length_about(390);
  return facts;
}

REEF_TRACK_FACTS(small, 10012) {
  diagonal_opening(facts, -242, 156, 44, 3, 4, 90, Sense::clockwise).length_about(410);
  return facts;
}

// ---- 10002 and 10013 --------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 10002) {
  facts.length_about(560).record(1, 2, 1045, 180).lead_in(0, -5, 82).mean_speed(84, 102, 5, 0.3);
  lead_in_travel(facts, 390, 430);
  lead_in_at_speed(facts, 5);
  opening_reaches_field(facts);
  facts.rotations_within(84, 84, 170, 179).rotation(102, 170);
  turns_one_way(facts, 83, 102, Sense::counter_clockwise);
  return facts;
}

REEF_TRACK_FACTS(small, 10013) {
  facts.length_about(390).record(1, -414, 120, 59).lead_in(5, 3, 67).mean_speed(69, 95, 6, 0.3);
  lead_in_travel(facts, 390, 430);
  lead_in_at_speed(facts, 6);
  opening_reaches_field(facts);
  facts.rotation(95, 88).rotations_within(69, 95, 59, 88);
  turns_one_way(facts, 68, 95, Sense::clockwise);
  return facts;
}

}  // namespace
}  // namespace reef::authoring
