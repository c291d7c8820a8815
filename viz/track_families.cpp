/*
 * Gives the designers' track lists and relations the form a viewer reads. Both tables are
 * compile-time constants: the groups attach headings to ID lists held elsewhere, and the relations
 * are converted one by one from the authoring table. Callers get spans or pointers into these
 * tables, which last as long as the program, so nothing is allocated or freed.
 */
#include "viz/track_families.hpp"

#include <array>
#include <cstddef>
#include <iterator>

#include "authoring/track_families.hpp"
#include "authoring/track_relations.hpp"

namespace reef::viz {

namespace {

// The lists stand with the facts that check them; this file gives them their headings.
using namespace authoring::families;

constexpr SizeClass big = SizeClass::big;
constexpr SizeClass small = SizeClass::small;

// Row order is what callers see: big rows come first, and rows that share a family key must stay
// adjacent and carry the same title.
constexpr TrackGroup kGroups[] = {
    {big, "level-left", "Level from the left", "", kLevelLeft},
    {big, "rising-lower-left", "Rising from the lower left", "", kRisingLowerLeft},
    {big, "falling-upper-left", "Falling from the upper left", "", kFallingUpperLeft},
    {big, "brisk-left", "Brisk from the left", "", kBriskLeft},
    {big, "slow", "Slow crossings", "", kSlowCrossings},
    {big, "level-right", "Level from the right", "", kLevelRight},
    {big, "rising-lower-right", "Rising from the lower right", "", kRisingLowerRight},
    {big, "rising-below-right", "Rising from below the right half", "", kRisingBelowRight},
    {big, "falling-above-right", "Falling from above the right half", "", kFallingAboveRight},
    {big, "short", "Short crossings", "", kShortCrossings},
    {small, "crossing", "Crossings", "the school", kSchool},
    {small, "crossing", "Crossings", "whole crossings", kWholeCrossings},
    {small, "crossing", "Crossings", "far out", kFarOutCrossings},
    {small, "crossing", "Crossings", "at speed 1", kSpeedOneCrossings},
    {small, "crossing", "Crossings", "other crossings", kOtherCrossings},
    {small, "cruise", "Cruises", "whole cruises", kWholeCruises},
    {small, "cruise", "Cruises", "the diagonal four", kDiagonalFour},
    {small, "cruise", "Cruises", "other cruises", kOtherCruises},
    {small, "dash", "Dashes", "whole dashes", kWholeDashes},
    {small, "dash", "Dashes", "other dashes", kOtherDashes},
    {small, "u-turn", "U-turns", "", kUTurns},
    {small, "ring", "Rings", "slow, about the centre", kSlowRings},
    {small, "ring", "Rings", "fast, about the centre", kFastRings},
    {small, "ring", "Rings", "side rings", kSideRings},
    {small, "spin", "Spins", "", kSpins},
};

// The relations between small tracks stand with the facts that check them; here they take the viewer's form, a
// map then a move. A shift as the map is itself the move.
constexpr TrackRelation shown(const authoring::relations::Relation& r) {
  TrackRelation t{small, r.kind, r.says, r.ids, r.records};
  switch (r.map.kind) {
    case authoring::Transform::Kind::mirror_x: t.map = RelationMap::mirror_x; break;
    case authoring::Transform::Kind::mirror_y: t.map = RelationMap::mirror_y; break;
    case authoring::Transform::Kind::half_turn: t.map = RelationMap::half_turn; break;
    // A shift leaves the map at none and puts its amounts into the move, so a and b stay 0.
    case authoring::Transform::Kind::shift: t.dx = r.map.a, t.dy = r.map.b; break;
  }
  if (t.map != RelationMap::none) t.a = r.map.a, t.b = r.map.b;
  // Added rather than assigned, because a shift has already filled these: a shift of (10, 0) with
  // a further move of (2, 3) gives (12, 3).
  t.dx += r.dx, t.dy += r.dy;
  return t;
}

constexpr auto kRelations = [] {
  std::array<TrackRelation, std::size(authoring::relations::kRelations)> all{};
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = shown(authoring::relations::kRelations[k]);
  return all;
}();

}  // namespace

std::span<const TrackRelation> track_relations() noexcept { return kRelations; }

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

std::span<const TrackGroup> track_groups() noexcept { return kGroups; }

// Scans the table and returns the first match. The size is compared as well because one ID can
// occur in both classes. The ID stays 64 bits wide, so a value beyond 32 bits matches nothing
// instead of being cut down to a listed one.
const TrackGroup* track_group(SizeClass size, std::int64_t id) noexcept {
  for (const TrackGroup& g : kGroups)
    if (g.size == size)
      for (std::int32_t member : g.ids)
        if (member == id) return &g;
  return nullptr;
}

}  // namespace reef::viz
