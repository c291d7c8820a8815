// The tracks a command works on under an app root: the rows of the root's track manifest (designs/tracks.toml),
// read while the tool runs, so that a new row is a track every command knows without rebuilding the tool; or, in a
// tree that holds no manifest (an app's shipped data: res/ and distribution/ alone), the runtime's catalogue
// compiled into the tool, the tracks a game built with it reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_library.hpp>

namespace reef::cli {

/// Where the list of tracks came from.
enum class TrackList { manifest, catalogue };

/// The tracks of one app root.
class TreeTracks {
 public:
  /// The tracks under `root`; also makes `root` the tree the designs and the manifest are read under. A manifest
  /// that cannot be read ends `command` with kExitProblems after saying where it is wrong.
  static TreeTracks of(const std::string& root, std::string_view command);

  /// The IDs of a size class, ascending.
  std::vector<std::int32_t> ids(SizeClass size) const;
  /// Whether the list holds the pair.
  bool holds(SizeClass size, std::int64_t id) const;
  /// The listing a track library of this tree finds its tracks by.
  TrackListing listing() const;
  TrackList from() const { return from_; }

 private:
  TrackList from_ = TrackList::catalogue;
};

/// Ends `command` with kExitUsage unless `tracks` lists the pair: asking for an unlisted pair is wrong use.
void require_listed(const TreeTracks& tracks, std::string_view command, SizeClass size, std::int64_t id);

}  // namespace reef::cli
