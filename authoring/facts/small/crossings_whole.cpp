// Stated facts of the whole small crossings 30003, 30004 and 30054, and the school; the numbers their rows hold are
// read from the rows (designs/small/whole_crossings.toml, school.toml).
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/crossings_school.hpp"
#include "authoring/designs/small/crossings_whole.hpp"
#include "authoring/facts/piece_row.hpp"
#include "authoring/facts/small/crossings_common.hpp"
#include "authoring/image_map.hpp"
#include "authoring/pieces.hpp"

namespace reef::authoring {
namespace {

using crossing_facts::Side;
using crossing_facts::at;

// Every record from `first` to `last` within `units` of the line through (x0, y0) and (x1, y1).
Facts& on_line(Facts& f, std::int32_t first, std::int32_t last, double x0, double y0, double x1, double y1,
               double units) {
  return f.holds("records " + std::to_string(first) + " to " + std::to_string(last) + " on one straight line",
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   // The two points must differ, since the distance below is divided by len.
                   const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
                   // The loop also stops at the end of the track, so a short track is not reported
                   // here; the tracks that use this check state their length beside it.
                   for (std::int32_t k = first; k <= last && k <= std::int32_t(t.size()); ++k) {
                     const TrackPoint& p = t[std::size_t(k - 1)];
                     // The cross product over the line's length is the distance at right angles to
                     // the line. For 30003 the line runs by (-833, -834); record 36, after 35
                     // steps of (-4, -4), gives 140 / 1178.7, about 0.12 units.
                     const double off = std::fabs((p.x - x0) * dy - (p.y - y0) * dx) / len;
                     if (off > units) return "record " + std::to_string(k) + " at " + at(p) + ", off the line";
                   }
                   return std::nullopt;
                 });
}

// No record stands still: the extra record is a split step.
Facts& never_still(Facts& f) {
  return f.holds("no record repeats its predecessor", [](std::span<const TrackPoint> t) -> std::optional<std::string> {
    // Index k is record k + 1, so the first pair compared is records 1 and 2. Only positions
    // count: a turn on the spot is still a repeat.
    for (std::size_t k = 1; k < t.size(); ++k) {
      if (t[k].x == t[k - 1].x && t[k].y == t[k - 1].y) return "record " + std::to_string(k + 1) + " at " + at(t[k]);
    }
    return std::nullopt;
  });
}

// A whole crossing's row in the crossings' data, which the facts read the numbers it holds from.
PieceRow crossing(std::int32_t id) { return {whole_crossings::kRows, id}; }

// One straight line from record 1 to the last, the track's length and last record as its pieces hold it to.
Facts& whole_line(Facts& f, PieceRow& r, TrackPoint first) {
  const TrackPoint last = r.pin(r.length());
  f.length(r.length()).record(1, first.x, first.y, first.rotation).last_record(last.x, last.y, last.rotation);
  f.rotations_within(1, r.length(), first.rotation, first.rotation);
  on_line(f, 1, r.length(), first.x, first.y, last.x, last.y, 3.0);
  crossing_facts::starts(f, Side::above);
  return crossing_facts::ends_beyond(f, 178, 428);
}

// 30003 opens as an image of 30004: its record 1 and lead-in are the text's; it never stands still.
REEF_TRACK_FACTS(small, 30003) {
  PieceRow r = crossing(facts.id());
  facts.lead_in(-4, -4, 35);
  never_still(facts);
  whole_line(facts, r, {570, 775, 225, 0});
  return r.said(facts);
}

// 30004 lays its own opening; the record its line runs to and the next stand still on the line.
REEF_TRACK_FACTS(small, 30004) {
  PieceRow r = crossing(facts.id());
  const pieces::Opening o = r.opening();
  facts.lead_in(o.dx, o.dy, o.steps).repeated(r.nth("line_to", 1).whole("record"));
  whole_line(facts, r, {o.x, o.y, o.rotation, 0});
  return r.said(facts);
}

// Starts as the big 30054 does, on the same positions over the records its image takes, facing where the big one
// faces a degree more; on along the line to the record that stands twice, and out as its pieces lead it.
REEF_TRACK_FACTS(small, 30054) {
  PieceRow r = crossing(facts.id());
  const DataValues& opening = r.nth("image");
  const DataValues& line = r.nth("line_to");
  const DataValues& out = r.nth("lead_out");
  const std::int32_t facing = opening.whole("facing.rotation");
  const TrackPoint last = r.pin(r.length());
  facts.length(r.length())
      .record(1, 380, -168, facing)
      .lead_in_at_least(5, 4, 35)
      .near_image_of(SizeClass::big, opening.whole("of"), image_map(opening), opening.whole("records"), 0.0, 1)
      .position(line.whole("record"), line.whole("x"), line.whole("y"))
      .repeated(line.whole("record"))
      .lead_out(out.whole("dx"), out.whole("dy"), out.whole("steps"), facing)
      .last_record(last.x, last.y, facing)
      .rotations_within(1, r.length(), facing, facing);
  on_line(facts, 1, r.length(), 380, -168, last.x, last.y, 5.0);  // the course runs a little more steeply
  // Within 20 units of the big track's line (from its record 36 at (555, -28) to 165 at (1155, 462)) in the field.
  facts.holds("within 20 units of the big 30054's line across the field",
              [](std::span<const TrackPoint> t) -> std::optional<std::string> {
                const double x0 = 555, y0 = -28, dx = 600, dy = 490, len = std::hypot(dx, dy);
                for (std::size_t k = 0; k < t.size(); ++k) {
                  if (!inside_field(t[k])) continue;
                  const double off = std::fabs((t[k].x - x0) * dy - (t[k].y - y0) * dx) / len;
                  if (off > 20.0) return "record " + std::to_string(k + 1) + " at " + at(t[k]);
                }
                return std::nullopt;
              });
  crossing_facts::starts(facts, Side::below);
  crossing_facts::ends_beyond(facts, 178, 428);
  return r.said(facts);
}

// ---- the school ---------------------------------------------------------------------------------------------------

// A member: 93 records straight down by (0, -2) at 180 from its start, still above the field after them.
Facts& school(Facts& f, const school::Member& m) {
  // kInStep records make kInStep - 1 steps, hence the subtraction in both the lead-in and the
  // position. With 93 records, 92 steps of -2 bring the member down by 184 units.
  f.record(1, m.x, m.y, 180)
      .lead_in_at_least(0, -2, school::kInStep - 1)
      .rotations_within(1, school::kInStep, 180, 180)
      .position(school::kInStep, m.x, m.y - 2 * (school::kInStep - 1))
      .length_about(m.about);
  // x does not change on the way down, so a member starting above the field needs roughly the
  // whole 184 units of height beyond the edge to be still outside on its last record in step. The
  // default limit of lead_in_ends_near then keeps the lead-in from ending too far out.
  crossing_facts::outside_through(f, school::kInStep);
  crossing_facts::starts(f, Side::above);
  crossing_facts::lead_in_ends_near(f);
  return crossing_facts::ends_beyond(f);
}

// The member's row, read from the school's data; a row that cannot be read is the fact that fails.
Facts school_member(Facts f) {
  const Result<school::Member> m = school::member(f.id());
  if (!m) return row_reads(f, m.error());
  return school(f, *m);
}

// Every track the manifest files under the school's data.
const bool kSchoolFacts = (register_facts_of_file(school::kFile, &school_member, __FILE__), true);

}  // namespace
}  // namespace reef::authoring
