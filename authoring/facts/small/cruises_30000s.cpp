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
#include "authoring/facts/small/opening_facts.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using opening_facts::lead_in_travel;
using opening_facts::lead_in_at_speed;
using opening_facts::opening_reaches_field;
using opening_facts::turns_at_most;
using opening_facts::turns_one_way;
using Found = std::optional<std::string>;

std::string num(std::int64_t v) { return std::to_string(v); }

// The open cruises of the row run about 400 to 660 records.
Facts& row_length(Facts& f) { return f.length_between(380, 693); }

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

REEF_TRACK_FACTS(small, 30001) {
  row_length(facts).record(1, 1299, -37, 315).lead_in_at_least(-4, 4, 17).mean_speed(40, 85, 6, 0.4);
  lead_in_travel(facts, 185, 245);
  turns_at_most(facts, 85, 8);
  lead_in_at_speed(facts, 6);
  opening_reaches_field(facts);
  return facts;
}

REEF_TRACK_FACTS(small, 30005) {
  row_length(facts).record(1, -202, -3, 76).lead_in_at_least(6, 1, 17).mean_speed(37, 101, 6, 0.4);
  lead_in_travel(facts, 185, 245);
  facts.rotation(101, 4);
  lead_in_at_speed(facts, 6);
  opening_reaches_field(facts);
  turns_one_way(facts, 36, 101, Sense::counter_clockwise);
  return facts;
}

REEF_TRACK_FACTS(small, 30006) {
  row_length(facts).record(1, -147, -60, 72).lead_in_at_least(3, 1, 17);
  lead_in_travel(facts, 140, 170);
  facts.mean_speed(53, 72, 3, 0.3).mean_speed(75, 101, 4, 0.3).rotation(101, 82).rotations_within(1, 101, 72, 82);
  lead_in_at_speed(facts, 3);
  opening_reaches_field(facts);
  return facts;
}

REEF_TRACK_FACTS(small, 30007) {
  row_length(facts).record(1, 39, 875, 170).lead_in_at_least(1, -4, 17).mean_speed(55, 85, 4, 0.3);
  lead_in_travel(facts, 185, 245);
  turns_at_most(facts, 85, 8);
  lead_in_at_speed(facts, 4);
  opening_reaches_field(facts);
  return facts;
}

REEF_TRACK_FACTS(small, 30017) {
  row_length(facts).record(1, -76, -212, 30).lead_in_at_least(1, 3, 17).mean_speed(71, 85, 3, 0.3);
  lead_in_travel(facts, 185, 245);
  turns_at_most(facts, 85, 8);
  opening_reaches_field(facts);
  return facts;
}

REEF_TRACK_FACTS(small, 30023) {
  row_length(facts).record(1, -144, 633, 131).lead_in(2, -1, 63);
  lead_in_travel(facts, 140, 170);
  facts.rotations_within(1, 95, 131, 131);
  along_heading(facts, 64, 95, 131, 1.0);
  facts.mean_speed(66, 75, 2, 0.2).mean_speed(77, 95, 3, 0.3);
  lead_in_at_speed(facts, 2);
  opening_reaches_field(facts);
  return facts;
}

REEF_TRACK_FACTS(small, 30057) {
  row_length(facts).record(1, 1594, 67, 270).lead_in(-6, 0, 70).rotations_within(72, 72, 271, 300);
  lead_in_travel(facts, 390, 430);
  facts.mean_speed(72, 110, 6, 0.4);
  lead_in_at_speed(facts, 6);
  opening_reaches_field(facts);
  return facts;
}

}  // namespace
}  // namespace reef::authoring
