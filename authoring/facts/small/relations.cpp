// Stated relations between small tracks: the school, the diagonal four, the exact and near mirror pairs, the
// U-turns, the spins, the slow rings of one sense and the parallel pair. Each relation reads the other member from
// the same modules as the track itself and, where it breaks, names both tracks and the first record that breaks it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "authoring/conformance.hpp"
#include "authoring/designs/small/crossings.hpp"
#include "authoring/designs/small/crossings_school.hpp"
#include "authoring/designs/small/rings.hpp"
#include "authoring/designs/small/spins.hpp"
#include "authoring/designs/small/uturns.hpp"
#include "authoring/facts/piece_row.hpp"
#include "authoring/image_map.hpp"
#include "authoring/track_relations.hpp"
#include "authoring/transform.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using Found = std::optional<std::string>;

std::string num(std::int64_t v) { return std::to_string(v); }

std::string small_name(std::int32_t id) { return track_name(SizeClass::small, id); }

// The image of another track's record: its transforms applied in order, then the rotation turned by `turn`
// degrees (a start facing a few degrees off the image's).
struct Image {
  std::vector<Transform> transforms;
  std::int32_t turn = 0;

  TrackPoint of(const TrackPoint& p) const {
    TrackPoint q = p;
    for (const Transform& t : transforms) q = t.apply(q);
    if (turn != 0) q.rotation = normalize_deg(q.rotation + turn);
    return q;
  }

  std::string text() const {
    std::string s;
    for (const Transform& t : transforms) s += (s.empty() ? "" : ", then ") + transform_text(t);
    if (turn != 0) s += ", rotations turned by " + num(turn) + " degrees";
    return s;
  }
};

// Records `from` to `to` (to the end of the shorter track when `to` is 0) lie within `units` and `degrees` of the
// image of the other track's records; exactly on it when both are 0.
Facts& follows(Facts& f, std::int32_t other, const Image& image, std::int32_t from, std::int32_t to, double units = 0,
               std::int32_t degrees = 0) {
  const bool exact = units == 0 && degrees == 0;
  const std::string span = "records " + num(from) + " to " + (to > 0 ? num(to) : std::string("the end"));
  const std::int64_t whole_units = std::lround(units);
  const std::string says = span +
                           (exact ? " are "
                                  : " lie within " + num(whole_units) + (whole_units == 1 ? " unit" : " units") +
                                        " and " + num(degrees) + " degrees of ") +
                           small_name(other) + " " + image.text();
  const std::int32_t self = f.id();
  return f.relates(says, [=](Track mine, const TrackSource& others) -> Found {
    const auto theirs = others(SizeClass::small, other);
    if (!theirs) return "no track " + small_name(other);
    const std::size_t shorter = std::min(mine.size(), theirs->size());
    const std::size_t end = to > 0 ? static_cast<std::size_t>(to) : shorter;
    for (std::size_t k = static_cast<std::size_t>(from - 1); k < end; ++k) {
      if (k >= shorter) {
        const bool mine_short = mine.size() <= k;
        return small_name(mine_short ? self : other) + " holds only " +
               num(static_cast<std::int64_t>(mine_short ? mine.size() : theirs->size())) + " records";
      }
      const TrackPoint want = image.of((*theirs)[k]);
      const TrackPoint& got = mine[k];
      if (std::hypot(double(got.x - want.x), double(got.y - want.y)) > units + 1e-9 ||
          angle_between_deg(got.rotation, want.rotation) > degrees) {
        return small_name(self) + " " + pose_text(got) + " against " + pose_text(want) + " from " + small_name(other) +
               " at record " + num(static_cast<std::int64_t>(k + 1));
      }
    }
    return std::nullopt;
  });
}

// ---- the school -------------------------------------------------------------------------------------------------

using school::Member;
using school::kInStep;

// What a named relation says of a member it maps the first member onto. The school's members keep the offsets of
// their starts (11113 stays 31 units right of 11101 and 5 above it), read from the school's rows. Where one map says it all, the member is its
// exact image, or within the stated tolerance of it; otherwise it follows the image moved and turned.
Facts& mapped_facts(Facts& f, const relations::Mapped& m) {
  const Result<relations::Relation>& holds = relations::resolved()[m.relation];
  if (!holds) return row_reads(f, holds.error());
  const relations::Relation& r = *holds;
  const std::int32_t first = r.ids[0];
  if (r.in_step) {
    const Result<Member> lead = school::lead();
    const Result<Member> member = school::member(m.id);
    if (!lead || !member) {
      return f.holds("a member of the school", [e = (!lead ? lead : member).error().to_string()](Track) -> Found {
        return e;
      });
    }
    return f.image_of(SizeClass::small, first, Transform::shift(member->x - lead->x, member->y - lead->y), r.records);
  }
  if (r.dx == 0 && r.dy == 0 && r.turn == 0) {
    if (r.units > 0) return f.near_image_of(SizeClass::small, first, r.map, r.records, r.units, r.degrees);
    return f.image_of(SizeClass::small, first, r.map, r.records, r.up);
  }
  return follows(f, first, {{r.map, Transform::shift(r.dx, r.dy)}, r.turn}, 1, r.records, r.units, r.degrees);
}

REEF_TRACK_FACTS_ROWS(small, relations::kMapped, mapped_facts);

// The school's members are the manifest's: each member but the lead keeps its start's offset from the lead's.
Facts in_step_facts(Facts f) {
  const auto& all = relations::resolved();
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (!all[k] || all[k]->from != relations::Relation::From::school_part || all[k]->ids.empty()) continue;
    if (all[k]->ids[0] == f.id()) return f;
    mapped_facts(f, {f.id(), k, 1});
    return f;
  }
  return f;
}

const bool kInStepFacts = (register_facts_of_file(school::kFile, &in_step_facts, __FILE__), true);

// The group as a whole: 14 members and no 11107, starts within x 585 to 616 and y 917 to 943, each member at
// (0, -2) per record facing 180 over 93 records, at y 733 to 759 after them, no two of the same length, and a
// member stated longer than another is longer.
REEF_TRACK_FACTS(small, 11101) {
  return facts.relates(
      "the 14 members of the school keep in step over 93 records and differ in length",
      [](Track, const TrackSource& others) -> Found {
        const Result<std::vector<Member>> members = school::members();
        if (!members) return members.error().to_string();
        const std::vector<Member>& kSchool = *members;
        if (others(SizeClass::small, 11107)) return "a track " + small_name(11107);
        std::vector<std::size_t> lengths;
        const auto length_of = [&](const Member& m) {
          const auto t = others(SizeClass::small, m.id);
          return t ? t->size() : 0;
        };
        for (const Member& a : kSchool) {
          for (const Member& b : kSchool) {
            if (a.about < b.about && length_of(a) >= length_of(b)) {
              return small_name(a.id) + " holds " + num(std::int64_t(length_of(a))) + " records, " + small_name(b.id) +
                     " " + num(std::int64_t(length_of(b)));
            }
          }
        }
        std::int32_t lo_x = 1 << 20, hi_x = -(1 << 20), lo_y = 1 << 20, hi_y = -(1 << 20);
        std::int32_t lo_end = 1 << 20, hi_end = -(1 << 20);
        for (const Member& m : kSchool) {
          const auto t = others(SizeClass::small, m.id);
          if (!t) return "no track " + small_name(m.id);
          if (t->size() < kInStep) return small_name(m.id) + " holds only " + num(std::int64_t(t->size())) + " records";
          for (std::size_t k = 0; k < kInStep; ++k) {
            const TrackPoint want{m.x, m.y - 2 * static_cast<std::int32_t>(k), 180, kAux};
            if ((*t)[k] != want) {
              return small_name(m.id) + " " + pose_text((*t)[k]) + " against " + pose_text(want) + " at record " +
                     num(std::int64_t(k + 1));
            }
          }
          lo_x = std::min(lo_x, m.x), hi_x = std::max(hi_x, m.x);
          lo_y = std::min(lo_y, m.y), hi_y = std::max(hi_y, m.y);
          lo_end = std::min(lo_end, (*t)[kInStep - 1].y), hi_end = std::max(hi_end, (*t)[kInStep - 1].y);
          if (std::find(lengths.begin(), lengths.end(), t->size()) != lengths.end()) {
            return small_name(m.id) + " holds " + num(std::int64_t(t->size())) + " records, as another member does";
          }
          lengths.push_back(t->size());
        }
        if (lo_x != 585 || hi_x != 616 || lo_y != 917 || hi_y != 943) {
          return "starts within x " + num(lo_x) + " to " + num(hi_x) + ", y " + num(lo_y) + " to " + num(hi_y);
        }
        if (lo_end != 733 || hi_end != 759) return "record 93 at y " + num(lo_end) + " to " + num(hi_end);
        return std::nullopt;
      });
}

// ---- what the pairs state beside their maps ----------------------------------------------------------------------

// Each faces as its row says where the image ends: 10023's 270 mirrored is 90; 180 mirrored about y = 321 is up,
// which 10001 writes as 0; 249 turned half a turn is 69.
REEF_TRACK_FACTS(small, 10027) {
  const Result<rings::Ring> r = rings::ring(facts.id());
  return r ? facts.rotation(1, r->rotation) : row_reads(facts, r.error());
}
REEF_TRACK_FACTS(small, 10001) {
  const Result<crossings::Crossing> c = crossings::crossing(facts.id());
  return c ? facts.rotation(93, c->rotation) : row_reads(facts, c.error());
}
REEF_TRACK_FACTS(small, 10016) {
  const Result<crossings::Crossing> c = crossings::crossing(facts.id());
  return c ? facts.rotation(89, c->rotation) : row_reads(facts, c.error());
}

// A V opening downwards from above the top centre: 30003 down-left, 30004 down-right, step for step up to
// 30004's extra record.
REEF_TRACK_FACTS(small, 30004) {
  return facts.relates("with small 30003 a V opening downwards from above the top centre",
                       [](Track mine, const TrackSource& others) -> Found {
                         const auto left = others(SizeClass::small, 30003);
                         if (!left) return "no track " + small_name(30003);
                         for (const auto& [who, t] : {std::pair{30004, mine}, std::pair{30003, Track(*left)}}) {
                           if (t.size() < 2) return small_name(who) + " holds under 2 records";
                           const bool near_centre = std::abs(t[0].x - kFieldCentreX) < 30;
                           if (t[0].y <= kFieldHeight || !near_centre || t[1].y >= t[0].y) {
                             return small_name(who) + " record 1 at " + pose_text(t[0]);
                           }
                         }
                         if (mine[1].x <= mine[0].x || (*left)[1].x >= (*left)[0].x) return "the arms do not part";
                         return std::nullopt;
                       });
}

// ---- the U-turns ------------------------------------------------------------------------------------------------

// A U-turn's row in the U-turns' data, whose image of another U-turn the relations read.
PieceRow uturn(std::int32_t id) { return {uturns::kRows, id}; }

// 10010 is the image of 10008 its row opens with from where its drift begins, to within 4 units and 8 degrees.
REEF_TRACK_FACTS(small, 10010) {
  PieceRow r = uturn(facts.id());
  const DataValues& image = r.nth("image");
  follows(facts, image.whole("of"), {{image_map(image)}}, image.whole("drift.first"), 0, 4.0, 8);
  return r.said(facts);
}

// 10009 and 10011: positions exactly on the images of 10010 their rows open with over the first 89 records; their
// rotations, which their rows hold to a facing of their own, are a few degrees off the images'.
Facts image_of_uturn(Facts facts) {
  PieceRow r = uturn(facts.id());
  const DataValues& image = r.nth("image");
  PieceRow of = uturn(image.whole("of"));
  const pieces::Opening o = of.opening();
  const Transform map = image_map(image), move = Transform::shift(image.whole("dx"), image.whole("dy"));
  const std::int32_t facing = image.whole("facing.rotation");
  const std::int32_t imaged = move.apply(map.apply({o.x, o.y, o.rotation, 0})).rotation;
  follows(facts, image.whole("of"), {{map, move}, turn_deg(imaged, facing)}, 1, 89).rotation(1, facing);
  return of.said(r.said(facts));
}

REEF_TRACK_FACTS(small, 10009) { return image_of_uturn(facts); }
REEF_TRACK_FACTS(small, 10011) { return image_of_uturn(facts); }

// ---- the spins --------------------------------------------------------------------------------------------------

// 10104 opens as the spin its row takes its opening from, over the records it takes.
REEF_TRACK_FACTS(small, 10104) {
  const Result<spins::Spin> row = spins::spin(facts.id());
  if (!row) return row_reads(facts, row.error());
  return facts.same_start_as(SizeClass::small, row->opening_of, row->opening_records);
}

// While both turn in place at the centre, 10102's record k + 1 faces 360 minus 10101's record k, as written: 10101's
// 360 at record 1 gives 10102's 0 at record 2. 10102's 98-record opening lies within that.
REEF_TRACK_FACTS(small, 10102) {
  return facts.relates(
      "record k + 1 faces 360 minus small 10101's record k while both turn in place",
      [](Track mine, const TrackSource& others) -> Found {
        const auto theirs = others(SizeClass::small, 10101);
        if (!theirs) return "no track " + small_name(10101);
        const auto at_centre = [](const TrackPoint& p) { return p.x == kFieldCentreX && p.y == kFieldCentreY; };
        std::size_t k = 0;
        for (; k + 1 < mine.size() && k < theirs->size(); ++k) {
          if (!at_centre(mine[k + 1]) || !at_centre((*theirs)[k])) break;
          if (mine[k + 1].rotation != 360 - (*theirs)[k].rotation) {
            return "small 10102 record " + num(static_cast<std::int64_t>(k + 2)) + " " + pose_text(mine[k + 1]) +
                   " against small 10101 record " + num(static_cast<std::int64_t>(k + 1)) + " " + pose_text((*theirs)[k]);
          }
        }
        if (k < 97) return "both turn in place only to record " + num(static_cast<std::int64_t>(k + 1));
        return std::nullopt;
      });
}

// ---- the slow rings about the centre ------------------------------------------------------------------------------

// Tracks of one sense on the three slow circles, started on the same tick, stay within 2 degrees of one radius
// over the records both are stated for: their bearings from their centres differ by at most 2 degrees.
using SlowRing = rings::Ring;
constexpr std::int32_t kClockwise[] = {10023, 10028, 10026};
constexpr std::int32_t kCounterClockwise[] = {10027, 10024, 10029};
constexpr double kOneRadiusDeg = 2.0;

// The rows of the rings `ids`, read from the rings' data; or the first that cannot be read.
Result<std::vector<SlowRing>> slow_rings(std::span<const std::int32_t> ids) {
  std::vector<SlowRing> group;
  for (const std::int32_t id : ids) {
    Result<SlowRing> r = rings::ring(id);
    if (!r) return r.error();
    group.push_back(*r);
  }
  return group;
}

double bearing_deg(double cx, double cy, const TrackPoint& p) {
  return std::atan2(p.x - cx, p.y - cy) * 180.0 / std::numbers::pi;
}

Facts& on_one_radius(Facts& f, std::span<const std::int32_t> ids) {
  const Result<std::vector<SlowRing>> rows = slow_rings(ids);
  if (!rows) return row_reads(f, rows.error());
  const std::vector<SlowRing>& group = *rows;
  const auto self = std::find_if(group.begin(), group.end(), [&](const SlowRing& r) { return r.id == f.id(); });
  for (auto other = group.begin(); other != self; ++other) {
    const SlowRing mine = *self, theirs = *other;
    const std::int32_t records = std::min(mine.stated, theirs.stated);
    f.relates("records 1 to " + num(records) + " within 2 degrees of small " + num(theirs.id) + "'s radius",
              [=](Track t, const TrackSource& others) -> Found {
                const auto o = others(SizeClass::small, theirs.id);
                if (!o) return "no track " + small_name(theirs.id);
                if (t.size() < std::size_t(records) || o->size() < std::size_t(records)) return "a shorter track";
                for (std::size_t k = 0; k < std::size_t(records); ++k) {
                  double d = std::fmod(bearing_deg(mine.cx, mine.cy, t[k]) -
                                           bearing_deg(theirs.cx, theirs.cy, (*o)[k]) + 540.0,
                                       360.0) -
                             180.0;
                  if (std::fabs(d) > kOneRadiusDeg) {
                    return small_name(mine.id) + " " + pose_text(t[k]) + " against " + small_name(theirs.id) + " " +
                           pose_text((*o)[k]) + ", " + num(std::lround(d)) + " degrees apart at record " +
                           num(static_cast<std::int64_t>(k + 1));
                  }
                }
                return std::nullopt;
              });
  }
  return f;
}

// All six run at the same angle per record to within 5 percent over their stated records.
Facts& one_pace(Facts& f) {
  return f.relates(
      "the six tracks on the slow circles run at one angle per record within 5 percent",
      [](Track, const TrackSource& others) -> Found {
        double lo = 1e9, hi = 0;
        std::int32_t slowest = 0, fastest = 0;
        for (const auto ids : {std::span<const std::int32_t>(kClockwise), std::span<const std::int32_t>(kCounterClockwise)}) {
          const Result<std::vector<SlowRing>> group = slow_rings(ids);
          if (!group) return group.error().to_string();
          for (const SlowRing& r : *group) {
            const auto t = others(SizeClass::small, r.id);
            if (!t || t->size() < std::size_t(r.stated))
              return "no " + num(r.stated) + " records of " + small_name(r.id);
            double total = 0;
            for (std::size_t k = 1; k < std::size_t(r.stated); ++k) {
              total += shortest_turn_deg(bearing_deg(r.cx, r.cy, (*t)[k - 1]), bearing_deg(r.cx, r.cy, (*t)[k]));
            }
            const double rate = std::fabs(total) / (r.stated - 1);
            if (rate < lo) lo = rate, slowest = r.id;
            if (rate > hi) hi = rate, fastest = r.id;
          }
        }
        if (hi <= lo * 1.05) return std::nullopt;
        return small_name(fastest) + " " + num(std::lround(hi * 1000)) + " millidegrees per record, " +
               small_name(slowest) + " " + num(std::lround(lo * 1000));
      });
}

REEF_TRACK_FACTS(small, 10023) { return one_pace(facts); }

REEF_TRACK_FACTS(small, 10028) { return on_one_radius(facts, kClockwise); }
REEF_TRACK_FACTS(small, 10029) { return on_one_radius(facts, kCounterClockwise); }
REEF_TRACK_FACTS(small, 10026) { return on_one_radius(facts, kClockwise); }
REEF_TRACK_FACTS(small, 10024) { return on_one_radius(facts, kCounterClockwise); }

// ---- the parallel pair ------------------------------------------------------------------------------------------

// 30061 is 30060 moved 159 units down over the opening: the same x, rotation 54 and step (2, 1).
REEF_TRACK_FACTS(small, 30061) {
  const Result<crossings::Crossing> c = crossings::crossing(facts.id());
  return c ? facts.record(1, c->x, c->y, c->rotation) : row_reads(facts, c.error());
}

}  // namespace
}  // namespace reef::authoring
