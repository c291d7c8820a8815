// Stated relations between big tracks: near mirror images, level counterparts from either side and parallel
// openings. Each is checked over the records the two tracks are stated to share the shape of, their lead-ins, to
// within the stated offset.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/designs/big/member.hpp"
#include "authoring/facts/big/member_facts.hpp"
#include "authoring/transform.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring {
namespace {

/// Track `id`'s first `records` records lie within `units` and `degrees` of the image of track `of`'s under `t`
/// (exactly, with `exact`); with an `offset`, record 1 lies that far from the image of `of`'s record 1; with an
/// `opens` step, the track's own first step is that where the image's differs.
struct Relation {
  std::int32_t id, of;
  Transform t;
  std::int32_t records;
  double units = 0.0;
  std::int32_t degrees = 0;
  bool exact = false;
  Step offset = {};
  Step opens = {};
};

constexpr Relation kRelations[] = {
    // 30016 mirrors 30014 about the horizontal centre line, 19 units right of and 7 below its image (20.2 units),
    // facing exactly 122, stepping (+2, -1) where 30014 steps (+2, +1): over 30016's 85 lead-in steps.
    {.id = 30016, .of = 30014, .t = Transform::mirror_y(320), .records = 86, .units = 20.3, .offset = {19, -7}},
    // Looser: 30052 starts 15 units from the image of 30019's start about the horizontal centre line, facing 117
    // where the image faces 111; the steps mirror each other over both lead-ins.
    {.id = 30052, .of = 30019, .t = Transform::mirror_y(320), .records = 89, .units = 15.5, .degrees = 6},
    // Loosely again: 50016 starts 32 units from the image of 10016's start about the vertical centre line, facing
    // 217 against the image's 218, but opens with (-1, -2) where the image steps (-2, -2).
    {.id = 50016, .of = 10016, .t = Transform::mirror_x(568), .records = 1, .units = 32.5, .degrees = 1,
     .opens = {-1, -2}},
    // Level counterparts, one from each side: 50027 (height 329) for 20000 (height 302), 50002 (height 175) for
    // 10002 (height 173), each within its start's distance of the other's mirror image over both lead-ins.
    {.id = 50027, .of = 20000, .t = Transform::mirror_x(568), .records = 89, .units = 31.4},
    {.id = 50002, .of = 10002, .t = Transform::mirror_x(568), .records = 89, .units = 28.1},
    // Parallel openings: the same step and starts close together. 10013 runs 11 units from 10012 over its 65
    // lead-in steps, facing 90 like it; then 10012 stays level and 10013 bends upward.
    {.id = 10013, .of = 10012, .t = Transform::shift(0, 0), .records = 66, .units = 11.5},
    // 30015 runs 25 units from 30012 over both lead-ins, facing 54 against 55.
    {.id = 30015, .of = 30012, .t = Transform::shift(0, 0), .records = 95, .units = 25.0, .degrees = 1},
    // 30055 runs 53 units from 30019 over both lead-ins, facing 68 against 69.
    {.id = 30055, .of = 30019, .t = Transform::shift(0, 0), .records = 97, .units = 53.5, .degrees = 1},
};

std::string at(const TrackPoint& p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

Facts& relation(Facts& facts, const Relation& r) {
  if (r.exact) {
    facts.image_of(SizeClass::big, r.of, r.t, r.records);
  } else {
    facts.near_image_of(SizeClass::big, r.of, r.t, r.records, r.units, r.degrees);
  }
  if (!r.opens.still()) facts.lead_in_at_least(r.opens.dx, r.opens.dy, 1);
  if (r.offset.still()) return facts;
  return facts.relates(
      "record 1 lies (" + std::to_string(r.offset.dx) + ", " + std::to_string(r.offset.dy) +
          ") from the image of big " + std::to_string(r.of) + "'s record 1",
      [r](std::span<const TrackPoint> t, const TrackSource& others) -> std::optional<std::string> {
        const auto other = others(SizeClass::big, r.of);
        if (!other || other->empty()) return "no big " + std::to_string(r.of);
        TrackPoint want = r.t.apply(other->front());
        want.x += r.offset.dx;
        want.y += r.offset.dy;
        if (t.front().x == want.x && t.front().y == want.y) return std::nullopt;
        return "record 1 at " + at(t.front()) + " where " + at(want) + " was stated";
      });
}

REEF_TRACK_FACTS_ROWS(big, kRelations, &relation);

// An opening that its row states as another member's image (none: nothing more to say): exactly that image over the row's lead-in (30056's 85
// lead-in steps run parallel to 30020's, 7 units away), or, where the lead-in is stated as at least so many steps,
// near it over those (51001 mirrors 40000 about the vertical centre line, 9 units left of and 5 below its image,
// facing 300 against the image's 299, stepping (-1, 0) where 40000 steps (+1, 0): over both lead-ins, 89 records).
Facts image_row(Facts facts) {
  const Result<big_rows::Member> row = big_rows::member(facts.id());
  if (!row) return row_reads(facts, row.error());
  const big_rows::Member& m = *row;
  const big_rows::Image& i = m.image;
  if (i.of == 0) return facts;
  if (m.at_least == 0) {
    const Transform moved = i.map.kind == Transform::Kind::shift ? Transform::shift(i.map.a + i.dx, i.map.b + i.dy)
                                                                 : i.map;
    return relation(facts, {.id = m.id, .of = i.of, .t = moved, .records = m.lead_steps + 1, .exact = true});
  }
  // Within the offset, to a tenth of a unit above it.
  const double units = std::ceil(std::hypot(double(i.dx), double(i.dy)) * 10.0) / 10.0;
  return relation(facts, {.id = m.id, .of = i.of, .t = i.map, .records = m.at_least + 1, .units = units,
                          .degrees = std::abs(i.turn), .offset = {i.dx, i.dy}});
}

// Every row of the slow and the steered courses may open as an image.
const bool kImageRows = (register_facts_of_rows(
                             [](const manifest::Track& t) {
                               return t.design == big_rows::kSlowFile || t.design == big_rows::kLevelFile;
                             },
                             &image_row, __FILE__),
                         true);

}  // namespace
}  // namespace reef::authoring
