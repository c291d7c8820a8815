// Stated facts of the big tracks that are rows of a family table: each row's line (record 1, the lead-in, the length,
// a pinned record, where it starts and ends against the field), and the course after the lead-in where the line
// states one. The numbers a row holds are read from it; a course row adds only what the line says beyond its row.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/designs/big/families.hpp"
#include "authoring/facts/big/member_facts.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

using big_facts::course;
using big_facts::holding;
using big_facts::Speed;
using big_facts::turning;
using big_rows::Member;
using big_rows::row;

template <std::size_t... N>
consteval auto joined(const Member (&... tables)[N]) {
  std::array<Member, (N + ...)> all{};
  std::size_t k = 0;
  ((std::copy(std::begin(tables), std::end(tables), all.begin() + k), k += N), ...);
  return all;
}

// Every row of every big family table, those laid out by hand too: each is a line the descriptions state.
constexpr auto kMembers =
    joined(big_rows::kRisingLowerLeft, big_rows::kFallingUpperLeft, big_rows::kBriskLeft, big_rows::kRisingLowerRight,
           big_rows::kRisingBelowRight, big_rows::kFallingAboveRight, big_rows::kSlowCrossings, big_rows::kLevelLeft,
           big_rows::kLevelRight, big_rows::kByHand);

REEF_TRACK_FACTS_ROWS(big, kMembers, &big_facts::member);

// The courses the lines state after their lead-ins.
constexpr big_facts::Course kCourses[] = {
    // Brisk from the left. 10011: beyond the bottom-left corner, 73 steps of (+3, +1), then at 2.8 turning to 73.
    turning(row(10011), Speed::stated),
    // 10012: 75 steps of (+3, 0), then a level course at 3.1 facing 90 to 91.
    holding(row(10012), Speed::stated, {.to = 91, .last = 376}),
    // 10013: 65 steps of (+3, 0), then a course at 3.3 bending upward, turning to 83.
    turning(row(10013), Speed::stated, {.to = 83, .arrive = 92, .last = 211, .speed = 3.3}),
    // 10015: above the top-left corner, 56 steps of (+4, 0), then at 3.8 bending downward, turning to 109.
    turning(row(10015), Speed::stated),

    // Falling from above the right half.
    turning(row(50012), Speed::stated),
    holding(row(50013), Speed::stated),
    holding(row(50016), Speed::stated),
    turning(row(50110), Speed::stated),

    // Falling from the upper left. 10004: left of the field, 86 steps, then a course holding 113.
    holding(row(10004), Speed::unstated),
    holding(row(10005), Speed::stated),
    holding(row(30013), Speed::stated),
    holding(row(30016), Speed::unstated, {.last = 236}),
    // 30022: 88 steps that end just inside the top-left corner, at (9, 634), then a course holding 119.
    holding(row(30022), Speed::unstated),

    // Level from the left. 30056: after exactly 85 steps a level course at 2.5.
    holding(row(30056), Speed::stated, {.last = 340, .speed = 2.5, .tolerance = 0.1}),

    // Rising from below the right half. 50011: beyond the bottom-right corner, 53 steps of (0, +4) facing 353, then
    // at 3.8 bending left to 326.
    turning(row(50011), Speed::stated),
    turning(row(50014), Speed::stated),
    // 50015: below the bottom edge at x 974; the course turns right, through up, to 2.
    turning(row(50015), Speed::stated),

    // Rising from the lower left. 10110: below the bottom edge at x 164, 77 steps, then at 2.7 holding 55.
    holding(row(10110), Speed::stated),
    // 30010: left of the field at height 188, the family's one steep opening: 85 steps of (+1, +2), then 2.4
    // holding 32.
    holding(row(30010), Speed::stated),
    // 30021: 68 steps that end at the bottom-left corner, at (1, 3), then at 3 holding 61.
    holding(row(30021), Speed::stated),
    holding(row(30023), Speed::stated),

    // Rising from the lower right. 50005: 84 steps, then a course holding 311.
    holding(row(50005), Speed::unstated, {.last = 235}),
};

REEF_TRACK_FACTS_ROWS(big, kCourses, &course);

// The slow crossings that face about 30 degrees (28 to 32) away from the direction of their lead-in step.
struct Askew {
  std::int32_t id;
};
constexpr Askew kAskew[] = {{30017}, {40000}, {51001}};

Facts& askew(Facts& facts, const Askew&) {
  return facts.holds(
      "faces about 30 degrees off its lead-in step", [](std::span<const TrackPoint> t) -> std::optional<std::string> {
        if (t.size() < 2) return "no step";
        const double step_deg = std::atan2(double(t[1].x - t[0].x), double(t[1].y - t[0].y)) * 180.0 / 3.14159265358979;
        const double off = std::fabs(shortest_turn_deg(step_deg, t[0].rotation));
        if (off >= 28.0 && off <= 32.0) return std::nullopt;
        return std::to_string(off) + " degrees off";
      });
}

REEF_TRACK_FACTS_ROWS(big, kAskew, &askew);

// 10016, the steep opening: 51 steps of (+2, -2) at 2.83 units, then a course at 4 whose facing swings from 142 up
// to its first turn's facing, 144, and back down to its second's, 135.
REEF_TRACK_FACTS(big, 10016) {
  constexpr const Member& m = row(10016);
  constexpr std::int32_t kFirst = m.lead_steps + 2, kTop = m.turns[0].to, kBack = m.turns[1].to;
  facts.holds("the course's facing swings to " + std::to_string(kTop) + " and back to " + std::to_string(kBack),
              [](std::span<const TrackPoint> t) -> std::optional<std::string> {
                auto k = static_cast<std::size_t>(kFirst - 1);
                std::int32_t top = 0;
                while (k < t.size() && t[k].rotation != kBack) {
                  if (t[k].rotation < kBack || t[k].rotation > kTop) {
                    return "facing " + std::to_string(t[k].rotation) + " at record " + std::to_string(k + 1);
                  }
                  top = std::max(top, t[k].rotation);
                  ++k;
                }
                if (k == t.size()) return "never back to " + std::to_string(kBack);
                if (top != kTop) return "swings only to " + std::to_string(top);
                return std::nullopt;
              });
  return big_facts::course_speed(facts, kFirst, 150, m.speed);
}

}  // namespace
}  // namespace reef::authoring
