// Stated facts of the big tracks that are rows of the big rows' data: each row's line (record 1, the lead-in, the length,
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
#include "authoring/designs/big/member.hpp"
#include "authoring/facts/big/member_facts.hpp"
#include "authoring/track_families.hpp"
#include "authoring/track_manifest.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

using big_facts::Speed;
using big_facts::Stated;
using big_rows::Member;

// A member's line as its row states it, the row read from the big rows' data; a row that cannot be read is the
// fact that fails.
Facts member_line(Facts facts) {
  const Result<Member> m = big_rows::member(facts.id());
  if (!m) return row_reads(facts, m.error());
  return big_facts::member(facts, *m);
}

// Every big track but the short crossings is a row of the big rows' data, those laid out by hand too: each is a
// line the descriptions state.
const bool kMemberLines = (register_facts_of_rows(
                                [](const manifest::Track& t) { return t.size == SizeClass::big && t.family != "short"; },
                                &member_line, __FILE__),
                            true);

// A course a line states after the lead-in: holding the lead-in's facing or turning to another, whether the line
// states its speed, and what the line states that the row does not hold.
struct CourseLine {
  std::int32_t id;
  bool turns;
  Speed speed;
  Stated stated = {};
};

constexpr CourseLine holding(std::int32_t id, Speed speed, Stated s = {}) { return {id, false, speed, s}; }
constexpr CourseLine turning(std::int32_t id, Speed speed, Stated s = {}) { return {id, true, speed, s}; }

// The courses the lines state after their lead-ins.
constexpr CourseLine kCourses[] = {
    // Brisk from the left. 10011: beyond the bottom-left corner, 73 steps of (+3, +1), then at 2.8 turning to 73.
    turning(10011, Speed::stated),
    // 10012: 75 steps of (+3, 0), then a level course at 3.1 facing 90 to 91, as it swings.
    holding(10012, Speed::stated),
    // 10013: 65 steps of (+3, 0), then a course at 3.3 bending upward, turning to 83.
    turning(10013, Speed::stated, {.to = 83, .arrive = 92, .last = 211, .speed = 3.3}),
    // 10015: above the top-left corner, 56 steps of (+4, 0), then at 3.8 bending downward, turning to 109.
    turning(10015, Speed::stated),

    // Falling from above the right half.
    turning(50012, Speed::stated),
    holding(50013, Speed::stated),
    holding(50016, Speed::stated),
    turning(50110, Speed::stated),

    // Falling from the upper left. 10004: left of the field, 86 steps, then a course holding 113.
    holding(10004, Speed::unstated),
    holding(10005, Speed::stated),
    holding(30013, Speed::stated),
    holding(30016, Speed::unstated, {.last = 236}),
    // 30022: 88 steps that end just inside the top-left corner, at (9, 634), then a course holding 119.
    holding(30022, Speed::unstated),

    // Level from the left. 30056: after exactly 85 steps a level course at 2.5.
    holding(30056, Speed::stated, {.tolerance = 0.1}),

    // Rising from below the right half. 50011: beyond the bottom-right corner, 53 steps of (0, +4) facing 353, then
    // at 3.8 bending left to 326.
    turning(50011, Speed::stated),
    turning(50014, Speed::stated),
    // 50015: below the bottom edge at x 974; the course turns right, through up, to 2.
    turning(50015, Speed::stated),

    // Rising from the lower left. 10110: below the bottom edge at x 164, 77 steps, then at 2.7 holding 55.
    holding(10110, Speed::stated),
    // 30010: left of the field at height 188, the family's one steep opening: 85 steps of (+1, +2), then 2.4
    // holding 32.
    holding(30010, Speed::stated),
    // 30021: 68 steps that end at the bottom-left corner, at (1, 3), then at 3 holding 61.
    holding(30021, Speed::stated),
    holding(30023, Speed::stated),

    // Rising from the lower right. 50005: 84 steps, then a course holding 311.
    holding(50005, Speed::unstated),
};

// The course as the row and the line state it together; a row that cannot be read, or a number given by both or by
// neither, is the fact that fails.
Facts& course_line(Facts& facts, const CourseLine& line) {
  const Result<Member> m = big_rows::member(line.id);
  if (!m) return row_reads(facts, m.error());
  const Result<big_facts::Course> c = line.turns ? big_facts::turning(*m, line.speed, line.stated)
                                                 : big_facts::holding(*m, line.speed, line.stated);
  if (!c) return row_reads(facts, c.error());
  return big_facts::course(facts, *c);
}

REEF_TRACK_FACTS_ROWS(big, kCourses, &course_line);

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
  const Result<Member> row = big_rows::member(facts.id());
  if (!row) return row_reads(facts, row.error());
  const Member& m = *row;
  const std::int32_t first = m.lead_steps + 2, top_to = m.turns[0].to, back_to = m.turns[1].to;
  facts.holds("the course's facing swings to " + std::to_string(top_to) + " and back to " + std::to_string(back_to),
              [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                auto k = static_cast<std::size_t>(first - 1);
                std::int32_t top = 0;
                while (k < t.size() && t[k].rotation != back_to) {
                  if (t[k].rotation < back_to || t[k].rotation > top_to) {
                    return "facing " + std::to_string(t[k].rotation) + " at record " + std::to_string(k + 1);
                  }
                  top = std::max(top, t[k].rotation);
                  ++k;
                }
                if (k == t.size()) return "never back to " + std::to_string(back_to);
                if (top != top_to) return "swings only to " + std::to_string(top);
                return std::nullopt;
              });
  return big_facts::course_speed(facts, first, 150, m.speed);
}

}  // namespace
}  // namespace reef::authoring
