// Stated facts of the whole small crossings 30003, 30004 and 30054, and the school.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/crossings_school.hpp"
#include "authoring/designs/small/crossings_whole.hpp"
#include "authoring/pieces.hpp"
#include "authoring/facts/small/crossings_common.hpp"

namespace reef::authoring {
namespace {

using crossing_facts::Side;
using crossing_facts::at;

// Every record from `first` to `last` within `units` of the line through (x0, y0) and (x1, y1).
Facts& on_line(Facts& f, std::int32_t first, std::int32_t last, double x0, double y0, double x1, double y1,
               double units) {
  return f.holds("records " + std::to_string(first) + " to " + std::to_string(last) + " on one straight line",
                 [=](std::span<const TrackPoint> t) -> std::optional<std::string> {
                   const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
                   for (std::int32_t k = first; k <= last && k <= std::int32_t(t.size()); ++k) {
                     const TrackPoint& p = t[std::size_t(k - 1)];
                     const double off = std::fabs((p.x - x0) * dy - (p.y - y0) * dx) / len;
                     if (off > units) return "record " + std::to_string(k) + " at " + at(p) + ", off the line";
                   }
                   return std::nullopt;
                 });
}

// No record stands still: the extra record is a split step.
Facts& never_still(Facts& f) {
  return f.holds("no record repeats its predecessor", [](std::span<const TrackPoint> t) -> std::optional<std::string> {
    for (std::size_t k = 1; k < t.size(); ++k) {
      if (t[k].x == t[k - 1].x && t[k].y == t[k - 1].y) return "record " + std::to_string(k + 1) + " at " + at(t[k]);
    }
    return std::nullopt;
  });
}

// What a whole crossing's pieces hold it to: its length and its last record (the pin on it), and, where its pieces
// lay its own opening, record 1 and the lead-in. A row that cannot be read, or lacks them, is the fault instead.
struct Whole {
  std::int32_t length = 0;
  TrackPoint last{};
  std::optional<pieces::Opening> opening;
};

Result<Whole> whole_of(std::int32_t id) {
  const Result<DataRow> row = whole_crossings::row(id);
  if (!row) return row.error();
  Whole w;
  const std::span<const DataPiece> list = row->pieces("pieces");
  if (const DataPiece* length = pieces::first_of(list, "length")) w.length = length->values.whole("records");
  bool last = false;
  for (const DataPiece& p : list) {
    if (p.name != "pin" || p.values.whole("record") != w.length) continue;
    w.last = {p.values.whole("x"), p.values.whole("y"), p.values.whole("rotation"), 0};
    last = true;
  }
  if (w.length == 0 || !last) {
    return Error{ErrorKind::invalid_value, "", row->at,
                 track_name(SizeClass::small, id) + ": pieces: expected a length and a pin on the last record",
                 std::string(whole_crossings::kFile)};
  }
  if (pieces::first_of(list, "start") != nullptr) {
    Result<pieces::Opening> o = pieces::opening_of(*row, whole_crossings::kFile, SizeClass::small);
    if (!o) return o.error();
    w.opening = *o;
  }
  return w;
}

// One straight line from record 1 to the last, the track's length and last record as its pieces hold it to.
Facts& whole_line(Facts& f, const Whole& w, TrackPoint first) {
  f.length(w.length).record(1, first.x, first.y, first.rotation).last_record(w.last.x, w.last.y, w.last.rotation);
  f.rotations_within(1, w.length, first.rotation, first.rotation);
  on_line(f, 1, w.length, first.x, first.y, w.last.x, w.last.y, 3.0);
  crossing_facts::starts(f, Side::above);
  return crossing_facts::ends_beyond(f, 178, 428);
}

// 30003 opens as an image of 30004: its record 1 and lead-in are the text's; it never stands still.
REEF_TRACK_FACTS(small, 30003) {
  const Result<Whole> w = whole_of(facts.id());
  if (!w) return row_reads(facts, w.error());
  facts.lead_in(-4, -4, 35);
  never_still(facts);
  return whole_line(facts, *w, {570, 775, 225, 0});
}

// 30004 lays its own opening; its records 150 and 151 stand still on the line.
REEF_TRACK_FACTS(small, 30004) {
  const Result<Whole> w = whole_of(facts.id());
  if (!w) return row_reads(facts, w.error());
  if (!w->opening) return row_reads(facts, Error{ErrorKind::invalid_value, "", {}, "small 30004: pieces: expected a start"});
  const pieces::Opening& o = *w->opening;
  facts.lead_in(o.dx, o.dy, o.steps).repeated(150);
  return whole_line(facts, *w, {o.x, o.y, o.rotation, 0});
}

// Starts as the big 30054 does, on the same positions for 37 records, facing 50 where the big one faces 51.
REEF_TRACK_FACTS(small, 30054) {
  facts.length(231)
      .record(1, 380, -168, 50)
      .lead_in_at_least(5, 4, 35)
      .near_image_of(SizeClass::big, 30054, Transform::shift(0, 0), 37, 0.0, 1)
      .position(196, 1291, 588)
      .repeated(196)
      .lead_out(5, 4, 34, 50)
      .last_record(1461, 724, 50)
      .rotations_within(1, 231, 50, 50);
  on_line(facts, 1, 231, 380, -168, 1461, 724, 5.0);  // the course runs a little more steeply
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
  return crossing_facts::ends_beyond(facts, 178, 428);
}

// ---- the school ---------------------------------------------------------------------------------------------------

// A member: 93 records straight down by (0, -2) at 180 from its start, still above the field after them.
Facts& school(Facts& f, const school::Member& m) {
  f.record(1, m.x, m.y, 180)
      .lead_in_at_least(0, -2, school::kInStep - 1)
      .rotations_within(1, school::kInStep, 180, 180)
      .position(school::kInStep, m.x, m.y - 2 * (school::kInStep - 1))
      .length_about(m.about);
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
