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

// What the descriptions give of each short crossing alike, as its row holds it: its length, record 1, the lead-in,
// where the fish comes into the field and where it leaves it, every record the row states, the lead-out and the last
// record. Each ends 178 to 428 units beyond an edge, as every track whose length is listed does.
Facts crossing(Facts f) {
  const Result<ShortCrossing> row = big_facts::short_crossing(f.id());
  if (!row) return row_reads(f, row.error());
  const ShortCrossing& c = *row;
  f.length(c.records)
      .record(1, c.x, c.y, c.rotation)
      .lead_in(c.lead_in.dx, c.lead_in.dy, c.lead_in.steps)
      .record(c.lead_in_end.record, c.lead_in_end.x, c.lead_in_end.y, c.rotation)
      .enters_field_at(c.enters.record)
      .leaves_field_after(c.leaves.record);
  for (const big_facts::StatedRecord& s : c.stated) {
    if (s.record == c.records) continue;  // the last record, below
    if (s.placed() && s.rotation >= 0) {
      f.record(s.record, s.x, s.y, s.rotation);
    } else if (s.placed()) {
      f.position(s.record, s.x, s.y);
    } else {
      f.rotation(s.record, s.rotation);
    }
  }
  f.lead_out(c.lead_out.dx, c.lead_out.dy, c.lead_out.steps, c.lead_out_rotation)
      .last_record(c.last_x, c.last_y, c.lead_out_rotation);
  return big_facts::ends_beyond_edge(f, 178, 428);
}

const bool kCrossings = (register_facts_of_rows(
                             [](const manifest::Track& t) { return t.size == SizeClass::big && t.family == "short"; },
                             &crossing, __FILE__),
                         true);

// The record `record` as the row states it; a fact that speaks of it fails where the row states no such record.
const big_facts::StatedRecord& stated(const ShortCrossing& c, std::int32_t record) {
  static const big_facts::StatedRecord kNone{.record = 0};
  for (const big_facts::StatedRecord& s : c.stated) {
    if (s.record == record) return s;
  }
  return kNone;
}

// The last course record: before the extra record (a repeat, or the two parts of a split) and the lead-out steps.
std::int32_t course_end(const ShortCrossing& c) { return c.records - c.lead_out.steps - (c.split ? 2 : 1); }

// 10014: in level from the left at 6 units per record, then a clockwise turn at a growing rate down across the
// bottom edge, its facing held rising and first reaching each stated facing on its record, as its row has them.
REEF_TRACK_FACTS(big, 10014) {
  const Result<ShortCrossing> row = big_facts::short_crossing(facts.id());
  if (!row) return row_reads(facts, row.error());
  const ShortCrossing c = *row;
  const std::int32_t level_from = c.lead_in_end.record;
  if (c.reached.empty() || c.rising_last == 0) return row_reads(facts, Error{ErrorKind::invalid_value, "", {},
      "big 10014: pieces: expected its rising facing and the facings it reaches"});
  const big_facts::StatedRecord& last_reached = c.reached.back();
  std::string reaches;
  for (const big_facts::StatedRecord& r : c.reached) {
    reaches += (reaches.empty() ? "" : ", ") + num(r.rotation) + " at record " + num(r.record);
  }
  facts.mean_speed(level_from, course_end(c) + 2, 5.9, 0.05)
      .rotations_within(level_from + 1, 61, 88, 89)
      .holds("the fish rises 3 units from record " + num(level_from) + " to record 61",
             [=](Track t) -> Found {
               if (auto m = too_short(t, 61)) return m;
               const std::int32_t rise = rec(t, 61).y - rec(t, level_from).y;
               if (rise == 3) return std::nullopt;
               return num(rise) + " units";
             })
      .holds("the course turns clockwise from record " + num(c.rising_first - 1) + " to record " +
                 num(c.rising_last),
             [c](Track t) { return goes_back(t, c.rising_first - 1, c.rising_last, &TrackPoint::rotation, "facing", +1); })
      .holds("the facing first reaches " + reaches,
             [c, level_from](Track t) -> Found {
               if (auto m = too_short(t, c.reached.back().record)) return m;
               for (const big_facts::StatedRecord& r : c.reached) {
                 std::int32_t first = 0;
                 for (std::int32_t k = level_from + 1; k <= r.record && first == 0; ++k) {
                   first = rec(t, k).rotation >= r.rotation ? k : 0;
                 }
                 if (first != r.record) return num(r.rotation) + " first at record " + num(first);
               }
               return std::nullopt;
             })
      .rotations_within(last_reached.record, c.records, last_reached.rotation, last_reached.rotation + 1)
      .holds("the fish leaves across the bottom edge", [after = c.leaves.record + 1](Track t) -> Found {
        if (auto m = too_short(t, after)) return m;
        if (rec(t, after).y < 0 && rec(t, after).x >= 0 && rec(t, after).x <= kFieldWidth) return std::nullopt;
        return "record " + num(after) + " at " + at(rec(t, after));
      });
  half_step_spacing(facts, 40, 278, 14, 26);
  // The split: its first short step, then the rest of one lead-out step.
  step_into(facts, course_end(c) + 1, c.split_dx, c.split_dy);
  return step_into(facts, course_end(c) + 2, c.lead_out.dx - c.split_dx, c.lead_out.dy - c.split_dy);
}

// 30018: straight up at 3 units per record with half steps of 2 units (once 1), facing as its row pins it while x
// drifts right and back.
REEF_TRACK_FACTS(big, 30018) {
  const Result<ShortCrossing> row = big_facts::short_crossing(facts.id());
  if (!row) return row_reads(facts, row.error());
  const ShortCrossing c = *row;
  const std::int32_t first = c.lead_in_end.record + 1, last = course_end(c);
  const big_facts::StatedRecord &out = stated(c, 269), &back = stated(c, 270), &home = stated(c, 309);
  const std::int32_t drift = stated(c, first).rotation;
  facts.holds("the course runs straight up at 3 units per record, with half steps of 2 units and one of 1",
              [=](Track t) -> Found {
                if (auto m = too_short(t, last)) return m;
                std::int32_t ones = 0;
                for (std::int32_t k = first; k <= last; ++k) {
                  const std::int32_t dx = rec(t, k).x - rec(t, k - 1).x, dy = rec(t, k).y - rec(t, k - 1).y;
                  if (std::abs(dx) > 1 || dy < 1 || dy > 3) return "step (" + num(dx) + ", " + num(dy) + ") into record " + num(k);
                  ones += dy == 1;
                }
                if (ones == 1) return std::nullopt;
                return num(ones) + " half steps of 1 unit";
              })
      .rotations_within(first, out.record, drift, drift)
      .holds("x drifts from " + num(c.lead_in_end.x) + " to " + num(out.x) + " over records " + num(first) + " to " +
                 num(out.record) + ", never back",
             [=](Track t) { return goes_back(t, first, out.record, &TrackPoint::x, "x", +1); })
      .rotations_within(back.record, home.record, home.rotation, back.rotation)
      .holds("the facing falls from " + num(back.rotation) + " to " + num(home.rotation) + ", then holds " +
                 num(home.rotation) + " up to record " + num(home.record) + ", while x comes back to " +
                 num(home.x) + " by then",
             [=](Track t) -> Found {
               if (auto m = goes_back(t, back.record, home.record, &TrackPoint::rotation, "facing", -1)) return m;
               const TrackPoint& h = rec(t, home.record);
               if (h.rotation != home.rotation) return "facing " + num(h.rotation) + " at record " + num(home.record);
               if (auto m = goes_back(t, back.record, last, &TrackPoint::x, "x", -1)) return m;
               if (h.x != home.x) return "x " + num(h.x) + " at record " + num(home.record);
               return std::nullopt;
             })
      .rotations_within(home.record + 1, c.records, c.lead_out_rotation, c.lead_out_rotation)
      .repeated(last);
  // Only six half steps fit the stated positions (one before record 81, five up to record 296, none after it): the
  // spacing holds between them, not over the last stretch.
  return facts.holds("six half steps, 22 to 33 records apart", [=](Track t) -> Found {
    if (auto m = too_short(t, last)) return m;
    std::vector<std::int32_t> h;
    for (std::int32_t k = first; k <= last; ++k) {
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

// 30054: one straight line up to the right, facing as it starts, leaving just past the right edge; it opens as the
// small 30054 does.
REEF_TRACK_FACTS(big, 30054) {
  const Result<ShortCrossing> row = big_facts::short_crossing(facts.id());
  if (!row) return row_reads(facts, row.error());
  const ShortCrossing c = *row;
  const std::int32_t from = c.lead_in_end.record, last = course_end(c);
  return facts.rotations_within(1, c.records, c.rotation, c.rotation)
      .holds("the course mixes steps of (+5, +4), (+4, +4), (+5, +3) and (+4, +3) on one line",
             [=](Track t) -> Found {
               if (auto m = too_short(t, last)) return m;
               const TrackPoint& a = rec(t, from);
               const TrackPoint& b = rec(t, last);
               const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
               for (std::int32_t k = from + 1; k <= last; ++k) {
                 const std::int32_t sx = rec(t, k).x - rec(t, k - 1).x, sy = rec(t, k).y - rec(t, k - 1).y;
                 if (sx < 4 || sx > 5 || sy < 3 || sy > 4) {
                   return "step (" + num(sx) + ", " + num(sy) + ") into record " + num(k);
                 }
                 const double off = std::fabs((rec(t, k).x - a.x) * dy - (rec(t, k).y - a.y) * dx) / len;
                 if (off > 2.0) return "record " + num(k) + " at " + at(rec(t, k)) + " off the line";
               }
               return std::nullopt;
             })
      .mean_speed(from, last, 6.0, 0.2)
      .repeated(last)
      .near_image_of(SizeClass::small, 30054, Transform::shift(0, 0), from, 0.0, 1);
}

}  // namespace
}  // namespace reef::authoring
