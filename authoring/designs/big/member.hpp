// A big track of the families that open with a lead-in and a stated course: one row of named fields, and the one
// function that lays out a row that fills to its length. The rows are data (designs/big/*.toml), read by the
// designs and by the facts while the tool runs.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include <reef/modules/result.hpp>

#include "authoring/design.hpp"
#include "authoring/design_data.hpp"
#include "authoring/image_map.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring::big_rows {

/// The files of the big rows, from the root of the data tree: the families that fill, the slow crossings, the
/// level families (steered through their routes) and the openings the lines of the members laid out by hand state.
inline constexpr std::string_view kFamiliesFile = "designs/big/families.toml";
inline constexpr std::string_view kSlowFile = "designs/big/slow_crossings.toml";
inline constexpr std::string_view kLevelFile = "designs/big/level.toml";
inline constexpr std::string_view kByHandFile = "designs/big/by_hand.toml";
inline constexpr std::string_view kFiles[] = {kFamiliesFile, kSlowFile, kLevelFile, kByHandFile};
/// The files of the big tracks laid piece by piece: those that open as another member's image, and the short
/// crossings; their rows are under `tracks`.
inline constexpr std::string_view kPiecesFile = "designs/big/pieces.toml";
inline constexpr std::string_view kShortCrossingsFile = "designs/big/short_crossings.toml";

/// A record whose position the text states.
struct Pin {
  std::int32_t record = 0, x = 0, y = 0;
};

/// A point of the plane, in design units.
struct Point {
  double x;
  double y;
};

/// A course steered through waypoints (up to six; the places left over stay {0, 0}) that leaves towards `exit`.
struct Route {
  Point through[6] = {};
  Point exit = {};

  constexpr std::span<const Point> waypoints() const {
    std::size_t n = std::size(through);
    while (n > 0 && through[n - 1].x == 0.0 && through[n - 1].y == 0.0) --n;
    return {through, n};
  }
};

/// One turn of the course's opening: to the facing `to` (held exactly after it), or by `by` degrees, over
/// `records`, then `straight` records on.
struct Turn {
  double by = 0.0;
  std::int32_t to = 0;  // 0: turn by `by`
  std::int32_t records = 0;
  std::int32_t straight = 0;
};

/// A turn by `by` degrees over `out` records and back over `back`.
struct Swing {
  double by = 0.0;
  std::int32_t out = 0, back = 0;
};

/// An opening that is another member's: track `of`'s first records under `map`, moved by (dx, dy) and facing `turn`
/// degrees off it (`of` 0: the row's own start and lead-in).
struct Image {
  std::int32_t of = 0;
  Transform map = Transform::shift(0, 0);
  std::int32_t dx = 0, dy = 0, turn = 0;
};

/// One member: record 1 is (x, y) facing `rotation`, the lead-in `lead_steps` steps of (dx, dy), stated exactly or
/// as "at least `at_least`", or those records as another member's `image`; the course runs at `speed` (over its
/// straight at `straight_speed` where that is given) with a half step every `half_every` units (the first at once
/// with `half_first` 0.5, which ends the lead-in where the course would round to its step again), straight for
/// `straight` records, through its turns and its swing, and then wanders to `total` records, about `about` as
/// stated.
struct Member : Opening {
  std::int32_t id = 0;
  std::int32_t at_least = 0;  // 0: the lead-in's length is stated exactly
  std::int32_t about = 0;
  Pin pin = {};
  double speed = 0.0;
  double straight_speed = 0.0;  // 0: `speed`
  double half_every = 50.0;
  double half_first = 0.0;
  std::int32_t straight = 0;
  Turn turns[2] = {};
  Swing swing = {};
  Image image = {};
  std::int32_t total = 0;
  std::uint32_t seed = 1;
  Route route = {};  // the steered course of a row that does not fill
};

/// The row of big track `id`, from whichever of the files holds it, or what keeps it from being read.
Result<Member> member(std::int32_t id);

/// Record 1 and the lead-in: the row's own, or its image's first `lead_steps` + 1 records, record 1 held to the
/// row's.
inline Design& lay_lead_in(Design& d, const Member& m) {
  if (m.image.of == 0) return d.start(m.x, m.y, m.rotation).lead_in(m.dx, m.dy, m.lead_steps);
  const Image& i = m.image;
  d.start_with(image_records(d, i.of, std::size_t(m.lead_steps) + 1, i.map, i.dx, i.dy, i.turn));
  return d.pin(1, m.x, m.y, m.rotation);
}

/// The opening of a row: record 1, the lead-in, the pinned record, and the course's speed and half steps.
inline Design& open(Design& d, const Member& m) {
  lay_lead_in(d, m);
  if (m.pin.record > 0) d.pin(m.pin.record, m.pin.x, m.pin.y);
  return d.speed(m.straight_speed > 0.0 ? m.straight_speed : m.speed).half_steps_every(m.half_every, m.half_first);
}

inline Design lay_out(Design d, const Member& m) {
  open(d, m);
  if (m.straight > 0) d.straight(m.straight);
  for (const Turn& t : m.turns) {
    if (t.records == 0) continue;
    // `face` puts the path on a stated facing exactly: a hair short of it, the records that hold it would settle
    // on the degree beside it.
    if (t.to != 0) {
      d.turn_to(t.to, t.records).face(t.to);
    } else {
      d.turn_by(t.by, t.records);
    }
    if (t.straight > 0) d.straight(t.straight);
  }
  if (m.swing.out > 0) d.swing(m.swing.by, m.swing.out, m.swing.back);
  d.fill(m.total, {.speed = m.speed, .seed = m.seed});
  return d;
}

/// The design of a track whose row `kLayOut` lays out: the row is read while the tool runs, and one that cannot be
/// read fails the design with the place of its fault.
template <auto kLayOut>
Design lay_out_row(Design d) {
  const Result<Member> m = member(d.id());
  if (!m) {
    d.fail(m.error());
    return d;
  }
  return kLayOut(std::move(d), *m);
}

}  // namespace reef::authoring::big_rows
