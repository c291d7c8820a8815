// The track manifest (designs/tracks.toml) as the tool reads it while it runs: which tracks a data tree holds, the
// family and part each is filed under and the file of its design. A track's identity stands in that file alone:
// the family lists, the atlas's groups, `reef list` and the facts read this reading of it, so that a new row is a
// new track without rebuilding the tool. The runtime's catalogue is compiled from the same file when the libraries
// are built (cmake/TrackManifest.cmake takes the size and ID of each row), and a test holds the two together.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <reef/modules/result.hpp>
#include <reef/tracks/catalogue.hpp>

namespace reef::authoring::manifest {

/// The manifest's file, from the root of the tree.
inline constexpr std::string_view kFile = "designs/tracks.toml";

/// One row of the manifest: a track, its family and part, and the file that holds its design.
struct Track {
  SizeClass size = SizeClass::big;
  std::int32_t id = 0;
  std::string family;  ///< the key of a family of its size class: "level-left", "crossing"
  std::string part;    ///< one of the family's parts, or empty where the family has none
  std::string design;  ///< the design's file from the root of the tree
  /// A designer's addition to the shipped folder (`added = true`): the counts the folder's description states do
  /// not cover it, while the shape rules and its family's statements hold it as any other member.
  bool added = false;
  SourcePos at;  ///< where the row stands in the manifest
};

/// A family of one size class, or one part of a family that has parts, in the order the manifest gives them.
struct Group {
  SizeClass size = SizeClass::big;
  std::string family;  ///< the family's key
  std::string title;   ///< its heading: "Level from the left", "Crossings"
  std::string part;    ///< the part, or empty where the family has no parts
};

/// A whole manifest as read.
struct Manifest {
  std::vector<Track> tracks;  ///< by size class (big first), then ID
  std::vector<Group> groups;  ///< every family, its parts one after another

  /// The IDs of one size class, ascending: the tracks the data tree holds.
  std::vector<std::int32_t> ids(SizeClass size) const;
  /// The row of a pair, or nullptr when the manifest has none.
  const Track* find(SizeClass size, std::int64_t id) const;
};

/// Reads a manifest's text; `file` is how errors name it. A fault is said at its place, file:line:column, with the
/// track named where there is one: `designs/tracks.toml:167:62: small 11101: part: expected one of "the school",
/// ..., saw "school"`.
Result<Manifest> parse(std::string_view text, std::string_view file = kFile);

/// Reads `root`/designs/tracks.toml. A tree without one is an error of kind `not_found`.
Result<Manifest> read(const std::filesystem::path& root);

/// The manifest of the tree the designs are read under (design_root()), read once per root and kept for the run.
const Result<Manifest>& current();

/// A number that changes whenever current() reads another manifest, so that what is made from one can tell.
std::uint64_t current_serial();

/// Reads the manifest of the tree again, for a tool that stays running while a designer changes it; what the
/// old reading gave stays valid, and current_serial() changes.
const Result<Manifest>& read_current_again();

}  // namespace reef::authoring::manifest
