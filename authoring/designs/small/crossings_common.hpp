// Helpers shared by the designs of the small crossings.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "authoring/design.hpp"
#include "authoring/rounding.hpp"
#include "tracks/rotation.hpp"
#include "tracks/track_point.hpp"
#include "tracks/shape_rules.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring::crossing_design {

inline bool same_place(const TrackPoint& a, const TrackPoint& b) { return a.x == b.x && a.y == b.y; }

// Rounded positions wander about the exact path by up to half a unit, which at 1 or 2 units per record is enough
// to make a short step round to no move at all, and to turn the direction of travel seen over eight records
// several degrees off the exact heading. This gives such a standing record the middle of its neighbours and
// writes a course record's rotation as that eight-record direction wherever the two part by more than 2 degrees.
// The lead-in, the extra record and the lead-out are left as laid, and so are the rotations of the first
// `keep_through` records, which the opening fixes.
inline Design settled(Design d, std::size_t keep_through = 85) {
  const auto built = d.build();
  if (!built) return d;
  std::vector<TrackPoint> t = *built;
  const std::size_t n = t.size();
  if (n < 12) return d;
  // Indices from 0: the first course record and the first record of the lead-out's run.
  const TrackShape shape = analyse_track(t);
  const std::size_t first = shape.lead_in.last;
  const std::size_t out = shape.lead_out.first - 1;
  // Leave the extra record (one repeat, or the two parts of a split step) before the lead-out alone.
  const std::size_t last = out >= first + 3 ? out - 2 : first;
  for (std::size_t i = first; i < last; ++i) {
    if (!same_place(t[i], t[i - 1])) continue;
    const std::int32_t dx = t[i + 1].x - t[i - 1].x, dy = t[i + 1].y - t[i - 1].y;
    TrackPoint mid = t[i - 1];
    mid.x += round_whole(dx / 2.0);
    mid.y += round_whole(dy / 2.0);
    // With no room between the neighbours the record takes its successor's place, which passes the fault on.
    t[i] = same_place(mid, t[i - 1]) || same_place(mid, t[i + 1]) ? TrackPoint{t[i + 1].x, t[i + 1].y, t[i].rotation, t[i].aux}
                                                                     : TrackPoint{mid.x, mid.y, t[i].rotation, t[i].aux};
  }
  for (std::size_t i = std::max<std::size_t>({first, 4, keep_through}); i < last && i + 4 < n; ++i) {
    const double seen = heading_of(t[i + 4].x - t[i - 4].x, t[i + 4].y - t[i - 4].y);
    if (std::fabs(shortest_turn_deg(t[i].rotation, seen)) <= shape_rules::kCloseDeg) continue;
    std::int32_t r = normalize_deg(round_whole(seen));
    if (r == 0) {
      const bool held = t[i - 1].rotation % 360 == 0 || t[i + 1].rotation % 360 == 0;
      r = held ? (t[i - 1].rotation == 0 || t[i + 1].rotation == 0 ? 0 : 360) : (seen > 180.0 ? 359 : 1);
    }
    t[i].rotation = r;
  }
  Design fresh(d.size(), d.id());
  fresh.start_with(t);
  return fresh;
}

}  // namespace reef::authoring::crossing_design
