#include "viz/track_families.hpp"

#include <cstdint>
#include <vector>

#include "authoring/track_manifest.hpp"
#include "authoring/track_relations.hpp"

namespace reef::viz {

namespace {

constexpr SizeClass small = SizeClass::small;

// The groups are the track manifest's families and parts, in its order; each holds the IDs the manifest files under
// it, ascending. Made again whenever another manifest is read (another data tree).
struct Groups {
  std::uint64_t serial = 0;
  std::vector<std::vector<std::int32_t>> ids;
  std::vector<TrackGroup> all;
};

const Groups& groups() {
  static Groups g;
  if (g.serial == authoring::manifest::current_serial()) return g;
  g.serial = authoring::manifest::current_serial();
  g.ids.clear();
  g.all.clear();
  const Result<authoring::manifest::Manifest>& m = authoring::manifest::current();
  if (!m) return g;
  g.ids.reserve(m->groups.size());
  for (const authoring::manifest::Group& group : m->groups) {
    std::vector<std::int32_t>& ids = g.ids.emplace_back();
    for (const authoring::manifest::Track& t : m->tracks)
      if (t.size == group.size && t.family == group.family && t.part == group.part) ids.push_back(t.id);
    g.all.push_back({group.size, group.family, group.title, group.part, ids});
  }
  return g;
}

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

// Mirrors or turns first and moves afterwards. A half turn about (568, 320) takes (500, 300) to
// (636, 340), and (dx, dy) is then added. Rotation and aux are passed through unmapped, so the
// result is an image of the position alone.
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

std::span<const TrackGroup> track_groups() { return groups().all; }

const TrackGroup* track_group(SizeClass size, std::int64_t id) {
  for (const TrackGroup& g : groups().all)
    if (g.size == size)
      for (std::int32_t member : g.ids)
        if (member == id) return &g;
  return nullptr;
}

}  // namespace reef::viz
