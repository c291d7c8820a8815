#include "viz/track_families.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

#include "authoring/track_manifest.hpp"
#include "authoring/track_relations.hpp"

namespace reef::viz {

namespace {

constexpr SizeClass small = SizeClass::small;

// The groups are the track manifest's families and parts, in its order; each holds the IDs the manifest files under
// it, ascending. kGroupIds holds them one group after another.
using authoring::manifest::kGroups;
using authoring::manifest::kTracks;

constexpr bool member_of(const authoring::manifest::Group& g, const authoring::manifest::Track& t) {
  return t.size == g.size && t.family == g.family && t.part == g.part;
}

constexpr auto kGroupIds = [] {
  std::array<std::int32_t, std::size(kTracks)> ids{};
  std::size_t k = 0;
  for (const auto& g : kGroups) {
    const std::size_t first = k;
    for (const auto& t : kTracks)
      if (member_of(g, t)) ids[k++] = t.id;
    std::sort(ids.begin() + static_cast<std::ptrdiff_t>(first), ids.begin() + static_cast<std::ptrdiff_t>(k));
  }
  return ids;
}();

constexpr auto kTrackGroups = [] {
  std::array<TrackGroup, std::size(kGroups)> all{};
  std::size_t k = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& g = kGroups[i];
    std::size_t n = 0;
    for (const auto& t : kTracks) n += member_of(g, t);
    all[i] = {g.size, g.family, g.title, g.part, std::span<const std::int32_t>(kGroupIds).subspan(k, n)};
    k += n;
  }
  return all;
}();

// The relations between small tracks stand with the facts that check them; here they take the viewer's form, a
// map then a move. A shift as the map is itself the move.
TrackRelation shown(const authoring::relations::Relation& r) {
  TrackRelation t{small, r.kind, r.says, r.ids, r.records};
  switch (r.map.kind) {
    case authoring::Transform::Kind::mirror_x: t.map = RelationMap::mirror_x; break;
    case authoring::Transform::Kind::mirror_y: t.map = RelationMap::mirror_y; break;
    case authoring::Transform::Kind::half_turn: t.map = RelationMap::half_turn; break;
    case authoring::Transform::Kind::shift: t.dx = r.map.a, t.dy = r.map.b; break;
  }
  if (t.map != RelationMap::none) t.a = r.map.a, t.b = r.map.b;
  t.dx += r.dx, t.dy += r.dy;
  return t;
}

}  // namespace

std::span<const TrackRelation> track_relations() noexcept {
  // Read once, from the relations as they hold under the data tree of the first call; one whose rows cannot be
  // read is left out (its facts say why).
  static const std::vector<TrackRelation> all = [] {
    std::vector<TrackRelation> some;
    for (const auto& r : authoring::relations::resolved()) {
      if (r) some.push_back(shown(*r));
    }
    return some;
  }();
  return all;
}

TrackPoint relation_image(const TrackRelation& r, const TrackPoint& p) noexcept {
  std::int32_t x = p.x, y = p.y;
  switch (r.map) {
    case RelationMap::none: break;
    case RelationMap::mirror_x: x = 2 * r.a - x; break;
    case RelationMap::mirror_y: y = 2 * r.a - y; break;
    case RelationMap::half_turn: x = 2 * r.a - x; y = 2 * r.b - y; break;
  }
  return {x + r.dx, y + r.dy, p.rotation, p.aux};
}

std::span<const TrackGroup> track_groups() noexcept { return kTrackGroups; }

const TrackGroup* track_group(SizeClass size, std::int64_t id) noexcept {
  for (const TrackGroup& g : kTrackGroups)
    if (g.size == size)
      for (std::int32_t member : g.ids)
        if (member == id) return &g;
  return nullptr;
}

}  // namespace reef::viz
