// The track manifest as the C++ reads it: the rows of designs/tracks.toml, generated into the build when it is
// configured (cmake/TrackManifest.cmake). A track's size class, ID, family, part and design file stand in that file
// alone; the family lists, the pictures' groups and the tests read them here. Header only and free of link
// dependencies, so that the viewer reads it without the authoring library.
#pragma once

#include <cstdint>
#include <string_view>

#include <reef/tracks/catalogue.hpp>

namespace reef::authoring::manifest {

/// The manifest's file, from the root of the tree.
inline constexpr std::string_view kFile = "designs/tracks.toml";

/// One row of the manifest: a track, its family and part, and the file that holds its design.
struct Track {
  SizeClass size;
  std::int32_t id;
  std::string_view family;  ///< the key of a family of its size class: "level-left", "crossing"
  std::string_view part;    ///< one of the family's parts, or empty where the family has none
  std::string_view design;  ///< the design's file from the root of the tree
};

/// A family of one size class, or one part of a family that has parts, in the order the manifest gives them.
struct Group {
  SizeClass size;
  std::string_view family;  ///< the family's key
  std::string_view title;   ///< its heading: "Level from the left", "Crossings"
  std::string_view part;    ///< the part, or empty where the family has no parts
};

/// Every row, by size class (big first) and ID.
inline constexpr Track kTracks[] = {
#include "authoring/track_manifest_tracks.inc"
};

/// Every family, its parts one after another.
inline constexpr Group kGroups[] = {
#include "authoring/track_manifest_groups.inc"
};

}  // namespace reef::authoring::manifest
