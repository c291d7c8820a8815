// The stated facts of the cruises 30001, 30005, 30006, 30007, 30017, 30023 and 30057.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/cruises_pieces.hpp"
#include "authoring/pieces.hpp"
#include "authoring/facts/small/opening_facts.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using Found = std::optional<std::string>;

std::string num(std::int64_t v) { return std::to_string(v); }

// Records `from` to `to` lie within `units` of the line through record `from` along `heading_deg`: rounded
// positions along the rotation rather than repeats of the lead-in step.
Facts& along_heading(Facts& f, std::int32_t from, std::int32_t to, double heading_deg, double units) {
  return f.holds("records " + num(from) + " to " + num(to) + " run along " + num(std::lround(heading_deg)),
                 [=](Track t) -> Found {
                   if (static_cast<std::size_t>(to) > t.size()) return "the track holds only " + num(std::ssize(t));
                   const double a = heading_deg * std::numbers::pi / 180.0;
                   const double ux = std::sin(a), uy = std::cos(a);
                   const TrackPoint& o = t[static_cast<std::size_t>(from - 1)];
                   for (std::int32_t k = from; k <= to; ++k) {
                     const TrackPoint& p = t[static_cast<std::size_t>(k - 1)];
                     const double off = std::fabs((p.x - o.x) * uy - (p.y - o.y) * ux);
                     if (off > units) return "record " + num(k) + " " + num(std::lround(off)) + " units off";
                   }
                   return std::nullopt;
                 });
}

// A mean speed over a stretch of records, within a tolerance.
struct Mean {
  std::int32_t first = 0, last = 0;  // 0: none
  double speed = 0, tolerance = 0;
};

// What the text states of the opening of one cruise of the row beyond its pieces (record 1 and the lead-in's step
// are read from its start and lead-in): the lead-in's steps (at least `at_least`, or 0: exactly its piece's), the
// travel it covers, the whole speed its step is the rounded facing of (0: none), the mean speeds after it and how
// little it turns by record 85 (0: no such statement).
struct Opening {
  std::int32_t id;
  std::int32_t at_least = 0;
  double travel_lo = 185, travel_hi = 245;
  std::int32_t speed = 0;
  Mean means[2] = {};
  std::int32_t turns_at_most = 0;
};

constexpr Opening kOpenings[] = {
    {.id = 30001, .at_least = 17, .speed = 6, .means = {{40, 85, 6, 0.4}}, .turns_at_most = 8},
    {.id = 30005, .at_least = 17, .speed = 6, .means = {{37, 101, 6, 0.4}}},
    {.id = 30006, .at_least = 17, .travel_lo = 140, .travel_hi = 170, .speed = 3,
     .means = {{53, 72, 3, 0.3}, {75, 101, 4, 0.3}}},
    {.id = 30007, .at_least = 17, .speed = 4, .means = {{55, 85, 4, 0.3}}, .turns_at_most = 8},
    // Its stated step (1, 3) at 30 is the rounded facing of no whole speed.
    {.id = 30017, .at_least = 17, .means = {{71, 85, 3, 0.3}}, .turns_at_most = 8},
    {.id = 30023, .travel_lo = 140, .travel_hi = 170, .speed = 2, .means = {{66, 75, 2, 0.2}, {77, 95, 3, 0.3}}},
    {.id = 30057, .travel_lo = 390, .travel_hi = 430, .speed = 6, .means = {{72, 110, 6, 0.4}}},
};

// What a cruise's pieces say of its opening, read from the cruises' data; a row that cannot be read, or lacks a
// start or a lead-in, is the fault instead.
Result<pieces::Opening> opened(std::int32_t id) {
  const Result<DataRow> row = piece_cruises::row(id);
  if (!row) return row.error();
  return pieces::opening_of(*row, piece_cruises::kFile, SizeClass::small);
}

// The same, for a fact about the last facing the pieces hold the cruise to: without one, what is missing.
Result<pieces::Opening> opened_facing(std::int32_t id) {
  Result<pieces::Opening> o = opened(id);
  if (o && o->faces.empty()) {
    return Error{ErrorKind::invalid_value, "", {}, track_name(SizeClass::small, id) + ": pieces: expected a faces",
                 std::string(piece_cruises::kFile)};
  }
  return o;
}

// The open cruises of the row run about 400 to 660 records, and their openings reach the field; each facing a piece
// holds the design to is the module's.
Facts& opening(Facts& f, const Opening& o) {
  const Result<pieces::Opening> row = opened(o.id);
  if (!row) return row_reads(f, row.error());
  const pieces::Opening& c = *row;
  f.length_between(380, 693).record(1, c.x, c.y, c.rotation);
  if (o.at_least == 0) {
    f.lead_in(c.dx, c.dy, c.steps);
  } else {
    f.lead_in_at_least(c.dx, c.dy, o.at_least);
  }
  opening_facts::lead_in_travel(f, o.travel_lo, o.travel_hi);
  for (const Mean& m : o.means) {
    if (m.last > 0) f.mean_speed(m.first, m.last, m.speed, m.tolerance);
  }
  if (o.turns_at_most > 0) opening_facts::turns_at_most(f, 85, o.turns_at_most);
  if (o.speed > 0) opening_facts::lead_in_at_speed(f, o.speed);
  for (const auto& [record, rotation] : c.faces) f.rotation(record, rotation);
  return opening_facts::opening_reaches_field(f);
}

REEF_TRACK_FACTS_ROWS(small, kOpenings, opening);

// 30005 turns one way only from the lead-in's end to the record it faces up by; 30006 turns only between its start's
// facing and the one it reaches; 30023 holds its start's facing through the record it is held to, running along it
// from the lead-in's end.
REEF_TRACK_FACTS(small, 30005) {
  const Result<pieces::Opening> c = opened_facing(facts.id());
  if (!c) return row_reads(facts, c.error());
  return opening_facts::turns_one_way(facts, c->steps + 1, c->faces.back().first, Sense::counter_clockwise);
}

REEF_TRACK_FACTS(small, 30006) {
  const Result<pieces::Opening> c = opened_facing(facts.id());
  if (!c) return row_reads(facts, c.error());
  return facts.rotations_within(1, c->faces.back().first, c->rotation, c->faces.back().second);
}

REEF_TRACK_FACTS(small, 30023) {
  const Result<pieces::Opening> c = opened_facing(facts.id());
  if (!c) return row_reads(facts, c.error());
  facts.rotations_within(1, c->faces.back().first, c->rotation, c->rotation);
  return along_heading(facts, c->steps + 1, c->faces.back().first, c->rotation, 1.0);
}

// 30057 faces 271 to 300 on the first course record, as stated.
REEF_TRACK_FACTS(small, 30057) { return facts.rotations_within(72, 72, 271, 300); }

}  // namespace
}  // namespace reef::authoring
