// Stated relations between small tracks: the school, the exact and near mirror pairs, the U-turns, the spins and
// the parallel pair. Every failure names both tracks and the first record where the relation breaks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "authoring/conformance.hpp"
#include "authoring/registry.hpp"
#include "authoring/transform.hpp"
#include "tracks/rotation.hpp"

namespace reef::authoring {
namespace {

using Track = std::span<const TrackPoint>;
using Found = std::optional<std::string>;

std::string num(std::int64_t v) { return std::to_string(v); }

std::string pose(const TrackPoint& p) { return "(" + num(p.x) + ", " + num(p.y) + ") facing " + num(p.rotation); }

std::string small_name(std::int32_t id) { return "small " + num(id); }

std::string describe(const Transform& t) {
  switch (t.kind) {
    case Transform::Kind::mirror_x: return "mirrored about x = " + num(t.a);
    case Transform::Kind::mirror_y: return "mirrored about y = " + num(t.a);
    case Transform::Kind::half_turn: return "turned half a turn about (" + num(t.a) + ", " + num(t.b) + ")";
    case Transform::Kind::shift: return "moved by (" + num(t.a) + ", " + num(t.b) + ")";
  }
  return "";
}

// The other member's records. Facts see only their own shipped track; the other member comes from its design,
// which a separate test holds byte for byte equal to its shipped module.
std::optional<std::vector<TrackPoint>> other_track(std::int32_t id, std::string& why) {
  auto built = built_track(SizeClass::small, id);
  if (!built) {
    why = built.error().message;
    return std::nullopt;
  }
  return std::move(*built);
}

// Records 1 to n: each step is the image under `t` of the other's step, and the rotation that of the image turned
// by `degrees`; record 1 lies (dx, dy) off the image of the other's record 1.
Facts& steps_image_of(Facts& f, std::int32_t other, const Transform& t, std::int32_t n, std::int32_t dx,
                      std::int32_t dy, std::int32_t degrees) {
  const std::string says = "records 1 to " + num(n) + " step as " + small_name(other) + " " + describe(t) +
                           ", the start (" + num(dx) + ", " + num(dy) + ") off its image" +
                           (degrees ? ", rotations turned by " + num(degrees) + " degrees" : "");
  const std::int32_t self = f.id();
  return f.holds(says, [=](Track mine) -> Found {
    std::string why;
    const auto theirs = other_track(other, why);
    if (!theirs) return why;
    const std::size_t records = std::min({mine.size(), theirs->size(), static_cast<std::size_t>(n)});
    if (records < static_cast<std::size_t>(n)) return "a track shorter than " + num(n) + " records";
    for (std::size_t k = 0; k < records; ++k) {
      TrackPoint want = t.apply((*theirs)[k]);
      want.x += dx;
      want.y += dy;
      want.rotation = normalize_deg(want.rotation + degrees);
      if (mine[k].x != want.x || mine[k].y != want.y || !same_facing(mine[k].rotation, want.rotation)) {
        return small_name(self) + " " + pose(mine[k]) + " against " + pose(want) + " from " + small_name(other) +
               " at record " + num(static_cast<std::int64_t>(k + 1));
      }
    }
    return std::nullopt;
  });
}

// From record `from` to record `to` (or the end of the shorter track) this track lies within `units` and `degrees`
// of the other under `map`.
Facts& near_map_of(Facts& f, std::string says, std::int32_t other, std::int32_t from, std::int32_t to,
                   TrackPoint (*map)(const TrackPoint&), double units, std::int32_t degrees) {
  const std::int32_t self = f.id();
  return f.holds(std::move(says), [=](Track mine) -> Found {
    std::string why;
    const auto theirs = other_track(other, why);
    if (!theirs) return why;
    const std::size_t end = std::min({mine.size(), theirs->size(), static_cast<std::size_t>(to)});
    for (std::size_t k = static_cast<std::size_t>(from - 1); k < end; ++k) {
      const TrackPoint want = map((*theirs)[k]);
      const TrackPoint& got = mine[k];
      if (std::hypot(double(got.x - want.x), double(got.y - want.y)) > units + 1e-9 ||
          angle_between_deg(got.rotation, want.rotation) > degrees) {
        return small_name(self) + " " + pose(got) + " against " + pose(want) + " from " + small_name(other) +
               " at record " + num(static_cast<std::int64_t>(k + 1));
      }
    }
    return std::nullopt;
  });
}

// ---- exact pairs, record for record -------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 10027) {
  return facts.image_of(SizeClass::small, 10023, Transform::mirror_x(568), 97).rotation(1, 90);
}
REEF_TRACK_FACTS(small, 10028) { return facts.image_of(SizeClass::small, 10024, Transform::mirror_x(569), 93); }
REEF_TRACK_FACTS(small, 10029) { return facts.image_of(SizeClass::small, 10026, Transform::mirror_x(569), 93); }
REEF_TRACK_FACTS(small, 40002) { return facts.image_of(SizeClass::small, 40001, Transform::mirror_x(569), 93); }
REEF_TRACK_FACTS(small, 40004) { return facts.image_of(SizeClass::small, 40003, Transform::mirror_x(568), 95); }

// 180 mirrored about y = 321 is up, which 10001 writes as 0.
REEF_TRACK_FACTS(small, 10001) {
  return facts.image_of(SizeClass::small, 10000, Transform::mirror_y(321), 93, UpAs::deg0).rotation(93, 0);
}

// 249 turned half a turn is 69.
REEF_TRACK_FACTS(small, 10016) {
  return facts.image_of(SizeClass::small, 10015, Transform::half_turn(567, 322), 89).rotation(89, 69);
}
REEF_TRACK_FACTS(small, 10022) {
  return facts.image_of(SizeClass::small, 10021, Transform::half_turn(566, 321), 89);
}

// ---- near pairs -------------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 40101) {
  return facts.near_image_of(SizeClass::small, 40100, Transform::mirror_x(568), 93, 1.0, 3);
}

// The steps of the openings are exact images; the starts lie a few units off the image.
REEF_TRACK_FACTS(small, 10018) { return steps_image_of(facts, 10017, Transform::mirror_y(320), 85, -16, 18, -5); }
REEF_TRACK_FACTS(small, 20002) { return steps_image_of(facts, 20001, Transform::mirror_y(320), 85, -21, -14, 0); }
REEF_TRACK_FACTS(small, 4007) { return steps_image_of(facts, 4004, Transform::half_turn(568, 320), 85, 11, -2, 5); }

// A V opening downwards from above the top centre: 30003 down-left, 30004 down-right, step for step up to
// 30004's extra record.
REEF_TRACK_FACTS(small, 30004) {
  steps_image_of(facts, 30003, Transform::mirror_x(568), 150, -12, 7, 0);
  return facts.holds("the V opens downwards from above the top centre", [](Track t) -> Found {
    if (t[0].y > kFieldHeight && t[0].x > kFieldCentreX - 30 && t[0].x < kFieldCentreX + 30 && t[1].y < t[0].y) {
      return std::nullopt;
    }
    return "record 1 at " + pose(t[0]);
  });
}

// ---- the U-turns ------------------------------------------------------------------------------------------------

TrackPoint mirror_y_320(const TrackPoint& p) { return Transform::mirror_y(320).apply(p); }
TrackPoint mirror_x_568_moved(const TrackPoint& p) {
  TrackPoint q = Transform::mirror_x(568).apply(p);
  q.x += 4;
  q.y -= 3;
  return q;
}
TrackPoint half_turn_moved(const TrackPoint& p) {
  TrackPoint q = Transform::half_turn(568, 320).apply(p);
  q.x += 5;
  q.y += 2;
  return q;
}

REEF_TRACK_FACTS(small, 10010) {
  return near_map_of(facts, "from record 104 on 10008 mirrored about y = 320 within 4 units and 8 degrees", 10008, 104,
                     373, mirror_y_320, 4, 8);
}

// Positions exact over the first 89 records; the rotations 234 and 308 are 1 and 3 degrees off the images'.
REEF_TRACK_FACTS(small, 10009) {
  return near_map_of(facts, "records 1 to 89 at 10010's positions mirrored about x = 568 and moved by (4, -3)", 10010,
                     1, 89, mirror_x_568_moved, 0, 1)
      .rotation(1, 234);
}
REEF_TRACK_FACTS(small, 10011) {
  return near_map_of(facts, "records 1 to 89 at 10010's positions turned half a turn about the centre and moved by (5, 2)",
                     10010, 1, 89, half_turn_moved, 0, 3)
      .rotation(1, 308);
}

// ---- the spins --------------------------------------------------------------------------------------------------

REEF_TRACK_FACTS(small, 10104) { return facts.same_start_as(SizeClass::small, 10101, 93); }

// While both turn in place at the centre, 10102's record k + 1 faces 360 minus 10101's record k.
REEF_TRACK_FACTS(small, 10102) {
  return facts.holds("record k + 1 faces 360 minus small 10101's record k while both turn in place", [](Track mine) -> Found {
    std::string why;
    const auto theirs = other_track(10101, why);
    if (!theirs) return why;
    const auto at_centre = [](const TrackPoint& p) { return p.x == kFieldCentreX && p.y == kFieldCentreY; };
    std::size_t k = 0;
    for (; k + 1 < mine.size() && k < theirs->size(); ++k) {
      if (!at_centre(mine[k + 1]) || !at_centre((*theirs)[k])) break;
      if (!same_facing(mine[k + 1].rotation, 360 - (*theirs)[k].rotation)) {
        return "small 10102 record " + num(static_cast<std::int64_t>(k + 2)) + " " + pose(mine[k + 1]) +
               " against small 10101 record " + num(static_cast<std::int64_t>(k + 1)) + " " + pose((*theirs)[k]);
      }
    }
    if (k < 93) return "both turn in place only to record " + num(static_cast<std::int64_t>(k + 1));
    return std::nullopt;
  });
}

// ---- the parallel pair ------------------------------------------------------------------------------------------

// 30061 is 30060 moved 159 units down over the opening: the same x, rotation 54 and step (2, 1).
REEF_TRACK_FACTS(small, 30061) {
  return facts.image_of(SizeClass::small, 30060, Transform::shift(0, -159), 85).record(1, -365, -9, 54);
}

// ---- the school -------------------------------------------------------------------------------------------------

struct Member {
  std::int32_t id, x, y;
};
constexpr Member kSchool[] = {{11101, 585, 926}, {11102, 597, 923}, {11103, 602, 943}, {11104, 601, 939},
                              {11105, 599, 935}, {11106, 588, 936}, {11108, 596, 925}, {11109, 590, 917},
                              {11110, 599, 924}, {11111, 597, 922}, {11112, 609, 939}, {11113, 616, 931},
                              {11114, 601, 937}, {11115, 599, 940}};

// Every member over its first 93 records is 11101's moved by the difference of their starts, so the offsets
// between any two members hold: 11113 stays 31 units right of 11101 and 5 above it.
REEF_TRACK_FACTS(small, 11113) {
  return near_map_of(facts, "records 1 to 93 are 11101's moved by (31, 5)", 11101, 1, 93,
                     [](const TrackPoint& p) { return TrackPoint{p.x + 31, p.y + 5, p.rotation, p.aux}; }, 0, 0);
}

// The group as a whole: starts within x 585 to 616 and y 917 to 943, each member at (0, -2) per record facing 180
// over 93 records, at y 733 to 759 after them, and no two members of the same length.
REEF_TRACK_FACTS(small, 11101) {
  return facts.holds("the 14 members of the school keep in step over 93 records and differ in length",
                     [](Track) -> Found {
                       std::vector<std::size_t> lengths;
                       std::int32_t lo_x = 1 << 20, hi_x = -(1 << 20), lo_y = 1 << 20, hi_y = -(1 << 20);
                       std::int32_t lo93 = 1 << 20, hi93 = -(1 << 20);
                       for (const Member& m : kSchool) {
                         std::string why;
                         const auto t = other_track(m.id, why);
                         if (!t) return why;
                         if (t->size() < 93) return small_name(m.id) + " holds only " + num(std::int64_t(t->size()));
                         for (std::size_t k = 0; k < 93; ++k) {
                           const TrackPoint want{m.x, m.y - 2 * static_cast<std::int32_t>(k), 180, kAux};
                           if ((*t)[k] != want) {
                             return small_name(m.id) + " " + pose((*t)[k]) + " against " + pose(want) +
                                    " at record " + num(std::int64_t(k + 1));
                           }
                         }
                         lo_x = std::min(lo_x, m.x), hi_x = std::max(hi_x, m.x);
                         lo_y = std::min(lo_y, m.y), hi_y = std::max(hi_y, m.y);
                         lo93 = std::min(lo93, (*t)[92].y), hi93 = std::max(hi93, (*t)[92].y);
                         if (std::find(lengths.begin(), lengths.end(), t->size()) != lengths.end()) {
                           return small_name(m.id) + " holds " + num(std::int64_t(t->size())) +
                                  " records, as another member does";
                         }
                         lengths.push_back(t->size());
                       }
                       if (lo_x != 585 || hi_x != 616 || lo_y != 917 || hi_y != 943) {
                         return "starts within x " + num(lo_x) + " to " + num(hi_x) + ", y " + num(lo_y) + " to " +
                                num(hi_y);
                       }
                       if (lo93 != 733 || hi93 != 759) return "record 93 at y " + num(lo93) + " to " + num(hi93);
                       return std::nullopt;
                     });
}

}  // namespace
}  // namespace reef::authoring
