// Stated facts of the rings: each fish starts on its circle inside the field and runs round it at a nearly
// constant angle per record, facing along the tangent in its sense of travel.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/rings.hpp"
#include "authoring/track_families.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using Found = std::optional<std::string>;

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr std::int32_t kOffTangentDeg = 6;

using rings::Ring;

// Records a revolution takes, about: as stated, or at the stated rate.
double revolution(const Ring& r) { return r.revolution > 0 ? r.revolution : 360.0 / r.rate; }

std::string num(double v) { return std::to_string(std::lround(v)); }

std::string fixed(double v, int decimals) {
  std::string s = std::to_string(v);
  return s.substr(0, s.find('.') + static_cast<std::size_t>(decimals) + 1);
}

std::string pose(const TrackPoint& p, std::size_t k) {
  return "record " + std::to_string(k + 1) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
         ") facing " + std::to_string(p.rotation);
}

// Bearing of a point from the centre, clockwise from up, in degrees.
double bearing(const Ring& r, const TrackPoint& p) { return std::atan2(p.x - r.cx, p.y - r.cy) * kRadToDeg; }

// Signed turn of the bearing from one record to the next, positive clockwise.
double sweep(const Ring& r, const TrackPoint& a, const TrackPoint& b) {
  return shortest_turn_deg(bearing(r, a), bearing(r, b));
}

double off_circle(const Ring& r, const TrackPoint& p) { return std::fabs(std::hypot(p.x - r.cx, p.y - r.cy) - r.radius); }

// The tangent at the record in the ring's sense, in whole degrees.
std::int32_t tangent(const Ring& r, const TrackPoint& p) {
  return static_cast<std::int32_t>(std::lround(bearing(r, p) + (r.sense == Sense::clockwise ? 90.0 : -90.0)));
}

// A record that strays from the circle or from its tangent, among records first to last.
Found strays(const Ring& r, Track t, std::size_t first, std::size_t last) {
  for (std::size_t k = first; k <= last; ++k) {
    if (off_circle(r, t[k]) > r.keep_within + 1e-9) {
      return pose(t[k], k) + ", " + fixed(off_circle(r, t[k]), 2) + " units off the circle";
    }
    if (angle_between_deg(t[k].rotation, tangent(r, t[k])) > kOffTangentDeg) {
      return pose(t[k], k) + " where the tangent is " + std::to_string(normalize_deg(tangent(r, t[k])));
    }
  }
  return std::nullopt;
}

// Record 1 and the length as stated; records 1 to `stated` on the circle, along the tangent, round the centre at the stated mean rate. The rate is
// stated to three decimals; whole-unit positions put record `stated` up to half a unit off the exact circle point,
// which moves the mean by as much again.
Facts& on_ring(Facts& f, const Ring& r) {
  f.record(1, r.x, r.y, r.rotation).length_about(r.about);
  const std::string where = "(" + num(r.cx) + ", " + num(r.cy) + ")";
  const std::string sense = r.sense == Sense::clockwise ? "clockwise" : "counter-clockwise";
  const std::string span = "records 1 to " + std::to_string(r.stated);
  f.holds(span + " within " + num(r.keep_within) + " units of the circle of radius " + num(r.radius) + " about " +
              where + ", facing its tangent within " + std::to_string(kOffTangentDeg) + " degrees",
          [r](Track t) -> Found {
            if (t.size() < static_cast<std::size_t>(r.stated)) return "the track holds only " + std::to_string(t.size());
            return strays(r, t, 0, static_cast<std::size_t>(r.stated - 1));
          });
  const double quantum = 0.5 / r.radius * kRadToDeg / (r.stated - 1);
  f.holds(span + " run " + sense + " at " + fixed(r.rate, 3) + " degrees per record on average",
          [r, quantum](Track t) -> Found {
            if (t.size() < static_cast<std::size_t>(r.stated)) return "the track holds only " + std::to_string(t.size());
            double total = 0;
            for (std::size_t k = 1; k < static_cast<std::size_t>(r.stated); ++k) total += sweep(r, t[k - 1], t[k]);
            const double rate = total / (r.stated - 1) * (r.sense == Sense::clockwise ? 1.0 : -1.0);
            if (std::fabs(rate - r.rate) <= 0.0005 + quantum) return std::nullopt;
            return fixed(rate, 4) + " degrees per record";
          });
  return f;
}

// The fish goes once round the circle, keeping to it and its tangent, in about `revolution` records.
Facts& once_round(Facts& f, const Ring& r) {
  return f.holds("once round the circle in about " + num(revolution(r)) + " records, keeping to it",
                 [r](Track t) -> Found {
                   double total = 0;
                   for (std::size_t k = 1; k < t.size(); ++k) {
                     total += sweep(r, t[k - 1], t[k]);
                     if (std::fabs(total) < 360.0) continue;
                     if (k + 1 < revolution(r) * 0.95 || k + 1 > revolution(r) * 1.05) {
                       return "round by record " + std::to_string(k + 1);
                     }
                     return strays(r, t, 0, k);
                   }
                   return std::string("never once round");
                 });
}

// 40100 and 40101 leave their circles before a revolution: a revolution at their mean rate over the records on
// the circle.
Facts& revolution_by_rate(Facts& f, const Ring& r) {
  return f.holds("a revolution at its rate takes about " + num(revolution(r)) + " records", [r](Track t) -> Found {
    std::size_t k = 1;
    double total = 0;
    while (k < t.size() && off_circle(r, t[k]) <= r.keep_within + 1e-9) total += sweep(r, t[k - 1], t[k]), ++k;
    const double records = 360.0 / (std::fabs(total) / double(k - 1));
    if (records >= revolution(r) * 0.95 && records <= revolution(r) * 1.05) return std::nullopt;
    return num(records) + " records over its first " + std::to_string(k) + " on the circle";
  });
}

// 10105 starts 6 degrees clockwise from the bottom of its circle.
Facts& from_bottom(Facts& f, const Ring& r) {
  return f.holds("record 1 lies 6 degrees clockwise from the bottom of the circle", [r](Track t) -> Found {
    const double from_bottom = bearing(r, t[0]) + 180.0;
    if (std::fabs(from_bottom - 6.0) <= 0.5) return std::nullopt;
    return fixed(from_bottom, 1) + " degrees";
  });
}

// Every ring of the rings' data: on its circle as stated, then once round it in about a revolution; the side rings,
// whose circles touch at (568, 480), 160 units above the centre, leave theirs before a revolution. A row that
// cannot be read is the fact that fails.
Facts ring_facts(Facts f) {
  const Result<Ring> r = rings::ring(f.id());
  if (!r) return row_reads(f, r.error());
  on_ring(f, *r);
  return families::among(families::kSideRings, r->id) ? revolution_by_rate(f, *r) : once_round(f, *r);
}

const bool kRingFacts = (register_facts_of_file(rings::kFile, &ring_facts, __FILE__), true);

REEF_TRACK_FACTS(small, 10105) {
  const Result<Ring> r = rings::ring(facts.id());
  if (!r) return row_reads(facts, r.error());
  return from_bottom(facts, *r);
}

}  // namespace
}  // namespace reef::authoring
