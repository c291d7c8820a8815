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
#include "authoring/designs/small/cruises_pieces.hpp"
#include "authoring/designs/small/cruises_diagonal.hpp"
#include "authoring/facts/piece_row.hpp"
#include "authoring/pieces.hpp"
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

// A member of the four, as its row gives it: its start, 81 steps at speed 5 (10005's step under the member's map),
// the rotation held until the row's `turn_from` and turning towards level (90 or 270) from there (the other way
// round in a mirror image), and its length. A row that cannot be read is the fact that fails.
Facts diagonal_opening(Facts f) {
  const Result<diagonal::Member> row = diagonal::member(f.id());
  if (!row) return row_reads(f, row.error());
  const diagonal::Member& d = *row;
  const TrackPoint origin{0, 0, 0, 0}, step{diagonal::kLeadDx, diagonal::kLeadDy, 0, 0};
  const TrackPoint a = d.imaged ? d.map.apply(origin) : origin, b = d.imaged ? d.map.apply(step) : step;
  const bool mirrored = d.imaged && d.map.kind != Transform::Kind::half_turn;
  const Sense towards_level = mirrored ? Sense::clockwise : Sense::counter_clockwise;
  const std::int32_t rotation = d.start.rotation;
  f.record(1, d.start.x, d.start.y, rotation).lead_in(b.x - a.x, b.y - a.y, diagonal::kLeadSteps)
      .mean_speed(2, diagonal::kLeadSteps + 1, 5, 0.01);
  lead_in_travel(f, 390, 430);
  lead_in_at_speed(f, 5);
  opening_reaches_field(f);
  f.rotations_within(1, d.turn_from - 1, rotation, rotation);
  turns_one_way(f, d.turn_from - 1, d.turn_from, towards_level);
  const std::int32_t level = rotation < 180 ? 90 : 270;
  if (towards_level == Sense::clockwise) {
    f.rotations_within(d.turn_from, d.turn_from, rotation + 1, level);
  } else {
    f.rotations_within(d.turn_from, d.turn_from, level, rotation - 1);
  }
  return f.length_about(d.total);
}

const bool kDiagonalFacts = (register_facts_of_file(diagonal::kFile, &diagonal_opening, __FILE__), true);

// 10005's course goes on at 5 from the record after its lead-in's last.
REEF_TRACK_FACTS(small, 10005) { return facts.mean_speed(diagonal::kLeadSteps + 2, 110, 5, 0.3); }

// ---- 10002 and 10013 --------------------------------------------------------------------------------------------

// Record 1, the lead-in, the facings held and the length as their pieces give them (read from the cruises' data),
// and what the text states beyond them: the lead-in and the course from its end to the last facing held at the
// course's speed, turning one way only, towards that facing, up to it.
Facts bends_off(Facts facts) {
  PieceRow r(piece_cruises::kRows, facts.id());
  const pieces::Opening c = r.opening();
  const double speed = r.nth("speed").number("to");
  if (c.faces.empty()) r.nth("faces");
  if (r.fault()) return r.said(facts);
  const auto [last, facing] = c.faces.back();
  facts.length_about(c.length).record(1, c.x, c.y, c.rotation).lead_in(c.dx, c.dy, c.steps);
  facts.mean_speed(c.steps + 2, last, speed, 0.3);
  lead_in_travel(facts, 390, 430);
  lead_in_at_speed(facts, static_cast<std::int32_t>(speed));
  opening_reaches_field(facts);
  for (const auto& [record, rotation] : c.faces) facts.rotation(record, rotation);
  const Sense sense = facing < c.rotation ? Sense::counter_clockwise : Sense::clockwise;
  if (sense == Sense::counter_clockwise) {
    facts.rotations_within(c.steps + 2, c.steps + 2, facing, c.faces.front().second);
  } else {
    facts.rotations_within(c.steps + 2, last, c.rotation, facing);
  }
  return turns_one_way(facts, c.steps + 1, last, sense);
}

REEF_TRACK_FACTS(small, 10002) { return bends_off(facts); }
REEF_TRACK_FACTS(small, 10013) { return bends_off(facts); }

}  // namespace
}  // namespace reef::authoring
