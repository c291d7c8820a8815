// Stated facts of the three short big-fish crossings, 10014, 30018 and 30054, which are given record by record.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <reef/tracks/track_point.hpp>

#include "authoring/conformance.hpp"
#include "authoring/facts/big/member_facts.hpp"
#include "authoring/facts/big/short_crossings.hpp"
#include "authoring/track_families.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using Found = std::optional<std::string>;

std::string num(std::int64_t v) { return std::to_string(v); }

const TrackPoint& rec(Track t, std::int32_t record) { return t[static_cast<std::size_t>(record - 1)]; }

std::string at(const TrackPoint& p) { return "(" + num(p.x) + ", " + num(p.y) + ")"; }

double step_length(Track t, std::int32_t record) {
  return std::hypot(double(rec(t, record).x - rec(t, record - 1).x), double(rec(t, record).y - rec(t, record - 1).y));
}

Found too_short(Track t, std::int32_t last) {
  if (t.size() < static_cast<std::size_t>(last)) return "only " + num(static_cast<std::int64_t>(t.size())) + " records";
  return std::nullopt;
}

// The step into record `record` is (dx, dy).
Facts& step_into(Facts& f, std::int32_t record, std::int32_t dx, std::int32_t dy) {
  return f.holds("the step into record " + num(record) + " is (" + num(dx) + ", " + num(dy) + ")",
                 [=](Track t) -> Found {
                   if (auto m = too_short(t, record)) return m;
                   const std::int32_t sx = rec(t, record).x - rec(t, record - 1).x;
                   const std::int32_t sy = rec(t, record).y - rec(t, record - 1).y;
                   if (sx == dx && sy == dy) return std::nullopt;
                   return "(" + num(sx) + ", " + num(sy) + ")";
                 });
}

// The records whose arriving step, from `first` to `last`, is shorter than `share` of the mean of the two steps on
// either side of it: the half steps of a course at a steady speed.
std::vector<std::int32_t> half_steps(Track t, std::int32_t first, std::int32_t last, double share) {
  std::vector<std::int32_t> out;
  for (std::int32_t k = first; k <= last; ++k) {
    double around = 0.0;
    for (const std::int32_t j : {k - 2, k - 1, k + 1, k + 2}) around += step_length(t, j);
    if (step_length(t, k) < share * around / 4.0) out.push_back(k);
  }
  return out;
}

// Consecutive half steps of records `first` to `last` come `lo` to `hi` records apart.
Facts& half_step_spacing(Facts& f, std::int32_t first, std::int32_t last, std::int32_t lo, std::int32_t hi) {
  return f.holds("half steps of records " + num(first) + " to " + num(last) + " come every " + num(lo) + " to " +
                     num(hi) + " records",
                 [=](Track t) -> Found {
                   if (auto m = too_short(t, last + 2)) return m;
                   const std::vector<std::int32_t> h = half_steps(t, first, last, 0.75);
                   if (h.size() < 2) return num(static_cast<std::int64_t>(h.size())) + " half steps";
                   for (std::size_t i = 1; i < h.size(); ++i) {
                     const std::int32_t gap = h[i] - h[i - 1];
                     if (gap < lo || gap > hi) return "half steps at records " + num(h[i - 1]) + " and " + num(h[i]);
                   }
                   return std::nullopt;
                 });
}

// The first record from `first` + 1 to `last` where `field` (named `name`) goes back against `way` (+1: it never
// falls, -1: it never rises), as what was found.
Found goes_back(Track t, std::int32_t first, std::int32_t last, std::int32_t TrackPoint::*field, const char* name,
                std::int32_t way) {
  if (auto m = too_short(t, last)) return m;
  for (std::int32_t k = first + 1; k <= last; ++k) {
    if ((rec(t, k).*field - rec(t, k - 1).*field) * way < 0) {
      return std::string(name) + " " + num(rec(t, k - 1).*field) + " then " + num(rec(t, k).*field) + " at record " +
             num(k);
    }
  }
  return std::nullopt;
}

using big_facts::ShortCrossing;

// What the descriptions give of each short crossing alike, as its row holds it. Each ends 178 to 428 units beyond
// an edge, as every track whose length is listed does.
Facts crossing(Facts f) {
  const Result<ShortCrossing> row = big_facts::short_crossing(f.id());
  if (!row) return row_reads(f, row.error());
  const ShortCrossing& c = *row;
  f.length(c.records)
      .record(1, c.x, c.y, c.rotation)
      .lead_in(c.lead_in.dx, c.lead_in.dy, c.lead_in.steps)
      .record(c.lead_in_end.record, c.lead_in_end.x, c.lead_in_end.y, c.rotation)
      .enters_field_at(c.enters.record)
      .position(c.enters.record, c.enters.x, c.enters.y)
      .leaves_field_after(c.leaves.record)
      .position(c.leaves.record, c.leaves.x, c.leaves.y)
      .lead_out(c.lead_out.dx, c.lead_out.dy, c.lead_out.steps, c.lead_out_rotation)
      .last_record(c.last_x, c.last_y, c.lead_out_rotation);
  return big_facts::ends_beyond_edge(f, 178, 428);
}

const bool kCrossings = [] {
  for (const std::int32_t id : families::kShortCrossings) {
    FactsRegistration(Facts::Scope::track, SizeClass::big, id, &crossing, __FILE__);
  }
  return true;
}();

// 10014: in level from the left at 6 units per record, then a clockwise turn at a growing rate down across the
// bottom edge.
REEF_TRACK_FACTS(big, 10014) {
  facts.mean_speed(38, 282, 5.9, 0.05)
      .rotations_within(39, 61, 88, 89)
      .holds("the fish rises 3 units from record 38 to record 61",
             [](Track t) -> Found {
               if (auto m = too_short(t, 61)) return m;
               const std::int32_t rise = rec(t, 61).y - rec(t, 38).y;
               if (rise == 3) return std::nullopt;
               return num(rise) + " units";
             })
      .holds("the course turns clockwise from record 61 to record 273",
             [](Track t) { return goes_back(t, 61, 273, &TrackPoint::rotation, "facing", +1); })
      .holds("the facing first reaches 100 at record 106, 120 at 195, 140 at 255 and 155 at 273",
             [](Track t) -> Found {
               if (auto m = too_short(t, 273)) return m;
               for (const auto& [record, facing] : {std::pair{106, 100}, {195, 120}, {255, 140}, {273, 155}}) {
                 std::int32_t first = 0;
                 for (std::int32_t k = 39; k <= 273 && first == 0; ++k) first = rec(t, k).rotation >= facing ? k : 0;
                 if (first != record) return num(facing) + " first at record " + num(first);
               }
               return std::nullopt;
             })
      .rotations_within(273, 315, 155, 156)
      .holds("the fish leaves across the bottom edge", [](Track t) -> Found {
        if (auto m = too_short(t, 262)) return m;
        if (rec(t, 262).y < 0 && rec(t, 262).x >= 0 && rec(t, 262).x <= kFieldWidth) return std::nullopt;
        return "record 262 at " + at(rec(t, 262));
      });
  half_step_spacing(facts, 40, 278, 14, 26);
  step_into(facts, 281, 1, -4);
  step_into(facts, 282, 1, -1);
  return facts.position(282, 1088, -100);
}

// 30018: straight up at 3 units per record with half steps of 2 units (once 1), drifting right and back.
REEF_TRACK_FACTS(big, 30018) {
  facts.holds("the course runs straight up at 3 units per record, with half steps of 2 units and one of 1",
              [](Track t) -> Found {
                if (auto m = too_short(t, 312)) return m;
                std::int32_t ones = 0;
                for (std::int32_t k = 75; k <= 312; ++k) {
                  const std::int32_t dx = rec(t, k).x - rec(t, k - 1).x, dy = rec(t, k).y - rec(t, k - 1).y;
                  if (std::abs(dx) > 1 || dy < 1 || dy > 3) return "step (" + num(dx) + ", " + num(dy) + ") into record " + num(k);
                  ones += dy == 1;
                }
                if (ones == 1) return std::nullopt;
                return num(ones) + " half steps of 1 unit";
              })
      .rotations_within(75, 269, 2, 2)
      .position(75, 181, -16)
      .position(269, 184, 559)
      .holds("x drifts from 181 to 184 over records 75 to 269, never back",
             [](Track t) { return goes_back(t, 75, 269, &TrackPoint::x, "x", +1); })
      .rotation(270, 359)
      .rotations_within(270, 309, 355, 359)
      .holds("the facing falls from 359 to 355, then holds 355 up to record 309, while x comes back to 175 by then",
             [](Track t) -> Found {
               if (auto m = goes_back(t, 270, 309, &TrackPoint::rotation, "facing", -1)) return m;
               if (rec(t, 309).rotation != 355) return "facing " + num(rec(t, 309).rotation) + " at record 309";
               if (auto m = goes_back(t, 270, 312, &TrackPoint::x, "x", -1)) return m;
               if (rec(t, 309).x != 175) return "x " + num(rec(t, 309).x) + " at record 309";
               return std::nullopt;
             })
      .rotations_within(310, 380, 356, 356)
      .record(312, 175, 688, 356)
      .repeated(312);
  // Only six half steps fit the stated positions (one before record 81, five up to record 296, none after it): the
  // spacing holds between them, not over the last stretch.
  return facts.holds("six half steps, 22 to 33 records apart", [](Track t) -> Found {
    if (auto m = too_short(t, 312)) return m;
    std::vector<std::int32_t> h;
    for (std::int32_t k = 75; k <= 312; ++k) {
      if (rec(t, k).y - rec(t, k - 1).y < 3) h.push_back(k);
    }
    if (h.size() != 6) return num(static_cast<std::int64_t>(h.size())) + " half steps";
    for (std::size_t i = 1; i < h.size(); ++i) {
      if (h[i] - h[i - 1] < 22 || h[i] - h[i - 1] > 33) {
        return "half steps at records " + num(h[i - 1]) + " and " + num(h[i]);
      }
    }
    return std::nullopt;
  });
}

// 30054: one straight line up to the right facing 51, leaving just past the right edge; it opens as the small
// 30054 does.
REEF_TRACK_FACTS(big, 30054) {
  return facts.rotations_within(1, 200, 51, 51)
      .holds("the course mixes steps of (+5, +4), (+4, +4), (+5, +3) and (+4, +3) on one line",
             [](Track t) -> Found {
               if (auto m = too_short(t, 165)) return m;
               const TrackPoint& a = rec(t, 36);
               const TrackPoint& b = rec(t, 165);
               const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
               for (std::int32_t k = 37; k <= 165; ++k) {
                 const std::int32_t sx = rec(t, k).x - rec(t, k - 1).x, sy = rec(t, k).y - rec(t, k - 1).y;
                 if (sx < 4 || sx > 5 || sy < 3 || sy > 4) {
                   return "step (" + num(sx) + ", " + num(sy) + ") into record " + num(k);
                 }
                 const double off = std::fabs((rec(t, k).x - a.x) * dy - (rec(t, k).y - a.y) * dx) / len;
                 if (off > 2.0) return "record " + num(k) + " at " + at(rec(t, k)) + " off the line";
               }
               return std::nullopt;
             })
      .mean_speed(36, 165, 6.0, 0.2)
      .position(165, 1155, 462)
      .repeated(165)
      .near_image_of(SizeClass::small, 30054, Transform::shift(0, 0), 36, 0.0, 1);
}

}  // namespace
}  // namespace reef::authoring
