#include "viz/track_families.hpp"

#include "authoring/track_families.hpp"

namespace reef::viz {

namespace {

// The lists stand with the facts that check them; this file gives them their headings.
using namespace authoring::families;

constexpr SizeClass big = SizeClass::big;
constexpr SizeClass small = SizeClass::small;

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

// Pairs and sets of small tracks that keep a relation over their openings.
constexpr std::int32_t k10023[] = {10023, 10027};
constexpr std::int32_t k10024[] = {10024, 10028};
constexpr std::int32_t k10026[] = {10026, 10029};
constexpr std::int32_t k40001[] = {40001, 40002};
constexpr std::int32_t k40003[] = {40003, 40004};
constexpr std::int32_t k10000[] = {10000, 10001};
constexpr std::int32_t k10015[] = {10015, 10016};
constexpr std::int32_t k10021[] = {10021, 10022};
constexpr std::int32_t k40100[] = {40100, 40101};
constexpr std::int32_t k10017[] = {10017, 10018};
constexpr std::int32_t k30003[] = {30003, 30004};
constexpr std::int32_t k20001[] = {20001, 20002};
constexpr std::int32_t k4004[] = {4004, 4007};
constexpr std::int32_t kDiagonalMirrorX[] = {10005, 10006};
constexpr std::int32_t kDiagonalMirrorY[] = {10005, 10012};
constexpr std::int32_t kDiagonalHalfTurn[] = {10005, 10007};
constexpr std::int32_t kParallel[] = {30060, 30061};

constexpr RelationMap mx = RelationMap::mirror_x;
constexpr RelationMap my = RelationMap::mirror_y;
constexpr RelationMap ht = RelationMap::half_turn;

constexpr TrackRelation kRelations[] = {
    {small, "mirror pair", "mirror about x = 568", k10023, 97, mx, 568},
    {small, "mirror pair", "mirror about x = 569", k10024, 93, mx, 569},
    {small, "mirror pair", "mirror about x = 569", k10026, 93, mx, 569},
    {small, "mirror pair", "mirror about x = 569", k40001, 93, mx, 569},
    {small, "mirror pair", "mirror about x = 568", k40003, 95, mx, 568},
    {small, "mirror pair", "mirror about y = 321", k10000, 93, my, 321},
    {small, "mirror pair", "half turn about (567, 322)", k10015, 89, ht, 567, 322},
    {small, "mirror pair", "half turn about (566, 321)", k10021, 89, ht, 566, 321},
    {small, "near mirror pair", "mirror about x = 568, within 1 unit and 3 degrees", k40100, 93, mx, 568},
    {small, "near mirror pair", "mirror about y = 320, start moved by (-16, 18)", k10017, 85, my, 320, 0, -16, 18},
    {small, "near mirror pair", "mirror about x = 568, start moved by (-12, 7)", k30003, 150, mx, 568, 0, -12, 7},
    {small, "near mirror pair", "mirror about y = 320, start moved by (-21, -14)", k20001, 85, my, 320, 0, -21, -14},
    {small, "near mirror pair", "half turn about the centre, start moved by (11, -2)", k4004, 85, ht, 568, 320, 11,
     -2},
    {small, "the school", "move in step by (0, -2) at rotation 180", kSchool, 93},
    {small, "the diagonal four", "mirror about x = 568, moved by (3, 5)", kDiagonalMirrorX, 89, mx, 568, 0, 3, 5},
    {small, "the diagonal four", "mirror about y = 320, moved by (-1, -1)", kDiagonalMirrorY, 89, my, 320, 0, -1,
     -1},
    {small, "the diagonal four", "half turn about the centre, moved by (6, 0)", kDiagonalHalfTurn, 89, ht, 568, 320,
     6, 0},
    {small, "parallel opening", "moved by (0, -159): same x, rotation 54 and step (2, 1)", kParallel, 85,
     RelationMap::none, 0, 0, 0, -159},
};

}  // namespace

std::span<const TrackRelation> track_relations() noexcept { return kRelations; }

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

const TrackGroup* track_group(SizeClass size, std::int64_t id) noexcept {
  for (const TrackGroup& g : kGroups)
    if (g.size == size)
      for (std::int32_t member : g.ids)
        if (member == id) return &g;
  return nullptr;
}

}  // namespace reef::viz
