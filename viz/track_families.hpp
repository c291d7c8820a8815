#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_point.hpp>

namespace reef::viz {

/// A family of tracks of one size class, or a named part of one (the school among the small crossings).
/// The tracks themselves carry no family; the track manifest files each under one, so that a gallery can sort them.
struct TrackGroup {
  SizeClass size;
  /// Short key of the family, fit for an HTML id: "level-left", "crossing", "ring".
  std::string_view family;
  /// The family's heading: "Level from the left", "Crossings".
  std::string_view title;
  /// The part of the family, e.g. "the school"; empty where the family is not divided or for its other members.
  std::string_view part;
  /// Track IDs in ascending order.
  std::span<const std::int32_t> ids;
};

/// Every group of the track manifest of the data tree (authoring::manifest::current()): big before small,
/// families in its order, the parts of a family one after another. None when the manifest cannot be read. The
/// groups stay good until another tree's manifest is read.
std::span<const TrackGroup> track_groups();

/// The group of a track, or nullptr for a pair the manifest does not list.
const TrackGroup* track_group(SizeClass size, std::int64_t id);

/// How the records of one member of a relation map onto those of the first member.
enum class RelationMap {
  none,       ///< no map but the move by (dx, dy): the members move in step or side by side
  mirror_x,   ///< (x, y) to (2c - x, y)
  mirror_y,   ///< (x, y) to (x, 2c - y)
  half_turn,  ///< (x, y) to (2a - x, 2b - y)
};

/// Tracks that belong together and are best looked at side by side: a mirror pair, the school, the diagonal four,
/// a parallel opening. All members are of one size class.
struct TrackRelation {
  SizeClass size;
  /// What kind of relation: "mirror pair", "near mirror pair", "the school", "the diagonal four", "parallel opening".
  std::string_view kind;
  /// What holds between the members, as a designer says it: "mirror about x = 568".
  std::string_view says;
  /// The members; the map takes the first onto each of the others.
  std::span<const std::int32_t> ids;
  /// Over how many opening records the relation holds.
  std::int32_t records;
  RelationMap map = RelationMap::none;
  /// The mirror line (a) or the centre of the half turn (a, b).
  std::int32_t a = 0;
  std::int32_t b = 0;
  /// Moved by this after the map: the image of a record of the first member is that of the other, the start offset
  /// of a near pair or the diagonal four.
  std::int32_t dx = 0;
  std::int32_t dy = 0;
};

/// Where the map of `r` (mirror or half turn, then the move) takes the position (x, y) of its first member.
TrackPoint relation_image(const TrackRelation& r, const TrackPoint& p) noexcept;

/// Every named relation, in the order a designer looks them up.
std::span<const TrackRelation> track_relations() noexcept;

}  // namespace reef::viz
