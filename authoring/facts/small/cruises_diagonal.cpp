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
#include "authoring/facts/small/opening_facts.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using opening_facts::lead_in_travel;
using opening_facts::lead_in_at_speed;
using opening_facts::opening_reaches_field;
using opening_facts::turns_one_way;
using Found = std::optional<std::string>;

// ---- the diagonal four ------------------------------------------------------------------------------------------

// A member of the four: its start, 81 steps at speed 5, the rotation held until `turn_from` and turning towards
// level (90 or 270) from there, and its stated length.
struct Diagonal {
  std::int32_t id;
  std::int32_t x, y, rotation, dx, dy;
  std::int32_t turn_from;
  Sense towards_level;
  std::int32_t about;
};

constexpr Diagonal kFour[] = {
    {10005, -241, 483, 136, 3, -4, 91, Sense::counter_clockwise, 390},
    {10006, 1380, 488, 224, -3, -4, 87, Sense::clockwise, 380},
    {10007, 1383, 157, 316, -3, 4, 86, Sense::counter_clockwise, 390},
    {10012, -242, 156, 44, 3, 4, 90, Sense::clockwise, 410},
};

Facts& diagonal_opening(Facts& f, const Diagonal& d) {
  f.record(1, d.x, d.y, d.rotation).lead_in(d.dx, d.dy, 81).mean_speed(2, 82, 5, 0.01);
  lead_in_travel(f, 390, 430);
  lead_in_at_speed(f, 5);
  opening_reaches_field(f);
  f.rotations_within(1, d.turn_from - 1, d.rotation, d.rotation);
  turns_one_way(f, d.turn_from - 1, d.turn_from, d.towards_level);
  const std::int32_t level = d.rotation < 180 ? 90 : 270;
  if (d.towards_level == Sense::clockwise) {
    f.rotations_within(d.turn_from, d.turn_from, d.rotation + 1, level);
  } else {
    f.rotations_within(d.turn_from, d.turn_from, level, d.rotation - 1);
  }
  return f.length_about(d.about);
}

REEF_TRACK_FACTS_ROWS(small, kFour, diagonal_opening);

REEF_TRACK_FACTS(small, 10005) { return facts.mean_speed(83, 110, 5, 0.3); }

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
