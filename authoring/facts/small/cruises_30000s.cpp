// The stated facts of the cruises 30001, 30005, 30006, 30007, 30017, 30023 and 30057.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/cruises_pieces.hpp"
#include "authoring/facts/piece_row.hpp"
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

// What the text states of the opening of one cruise of the row beyond its pieces (record 1, the lead-in and the
// speeds its course is laid at are read from its row): the travel its lead-in covers, whether its step is the
// rounded facing of the course's first speed (an open cruise holds its lead-in's speed), and how little it turns
// within the opening (0: no such statement).
struct Opening {
  std::int32_t id;
  double travel_lo = 185, travel_hi = 245;
  bool step_at_course_speed = true;
  std::int32_t turns_at_most = 0;
};

constexpr Opening kOpenings[] = {
    {.id = 30001, .turns_at_most = 8},
    {.id = 30005},
    {.id = 30006, .travel_lo = 140, .travel_hi = 170},
    {.id = 30007, .turns_at_most = 8},
    // Its stated step (1, 3) at 30 is the rounded facing of no whole speed.
    {.id = 30017, .step_at_course_speed = false, .turns_at_most = 8},
    {.id = 30023, .travel_lo = 140, .travel_hi = 170},
    {.id = 30057, .travel_lo = 390, .travel_hi = 430},
};

// A stretch at one speed keeps to it on average within this part of it: the half steps of every 85 units and the
// rounded positions take a little off.
constexpr double kMeanTolerance = 0.07;

// A cruise's row in the cruises' data, which the facts read the numbers it holds from.
PieceRow cruise(std::int32_t id) { return {piece_cruises::kRows, id}; }

// The open cruises of the row run about 400 to 660 records, and their openings reach the field; each stretch its
// pieces lay at one speed moves at it, and each facing a piece holds the design to is the module's.
Facts& opening(Facts& f, const Opening& o) {
  PieceRow r = cruise(o.id);
  const pieces::Opening c = r.opening();
  const std::vector<PieceRow::Stretch> stretches = r.stretches();
  f.length_between(380, 693).record(1, c.x, c.y, c.rotation).lead_in(c.dx, c.dy, c.steps);
  opening_facts::lead_in_travel(f, o.travel_lo, o.travel_hi);
  for (const PieceRow::Stretch& s : stretches) f.mean_speed(s.first, s.last, s.speed, kMeanTolerance * s.speed);
  if (o.turns_at_most > 0) opening_facts::turns_at_most(f, 85, o.turns_at_most);
  if (o.step_at_course_speed && !stretches.empty()) {
    opening_facts::lead_in_at_speed(f, static_cast<std::int32_t>(std::lround(stretches.front().speed)));
  }
  for (const auto& [record, rotation] : c.faces) f.rotation(record, rotation);
  opening_facts::opening_reaches_field(f);
  f = r.said(std::move(f));
  return f;
}

REEF_TRACK_FACTS_ROWS(small, kOpenings, opening);

// The last facing the pieces hold a cruise to, its record and rotation; without one, the row lacks a faces.
std::pair<std::int32_t, std::int32_t> last_faces(PieceRow& r) {
  const std::vector<std::pair<std::int32_t, std::int32_t>> faces = r.opening().faces;
  if (faces.empty()) {
    r.nth("faces");
    return {1, 0};
  }
  return faces.back();
}

// 30005 turns one way only from the lead-in's end to the record it faces up by; 30006 turns only between its start's
// facing and the one it reaches; 30023 holds its start's facing through the record it is held to, running along it
// from the lead-in's end.
REEF_TRACK_FACTS(small, 30005) {
  PieceRow r = cruise(facts.id());
  opening_facts::turns_one_way(facts, r.opening().steps + 1, last_faces(r).first, Sense::counter_clockwise);
  return r.said(facts);
}

REEF_TRACK_FACTS(small, 30006) {
  PieceRow r = cruise(facts.id());
  const auto [by, rotation] = last_faces(r);
  facts.rotations_within(1, by, r.opening().rotation, rotation);
  return r.said(facts);
}

REEF_TRACK_FACTS(small, 30023) {
  PieceRow r = cruise(facts.id());
  const pieces::Opening c = r.opening();
  const std::int32_t by = last_faces(r).first;
  facts.rotations_within(1, by, c.rotation, c.rotation);
  along_heading(facts, c.steps + 1, by, c.rotation, 1.0);
  return r.said(facts);
}

// 30057 runs straight through its lead-in and then turns clockwise: its first course record faces past its start's
// facing, by at most 30 degrees.
REEF_TRACK_FACTS(small, 30057) {
  PieceRow r = cruise(facts.id());
  const pieces::Opening c = r.opening();
  const std::int32_t first = c.steps + 2;
  facts.rotations_within(first, first, (c.rotation + 1) % 360, (c.rotation + 30) % 360);
  return r.said(facts);
}

}  // namespace
}  // namespace reef::authoring
