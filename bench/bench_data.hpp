#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_set.hpp>

namespace reef::bench {

/// The text of a track module of `records` records in the shipped layout, with believable numbers: about 105 KB
/// for 4,700 records, like the largest shipped track.
std::string synthetic_track_module(int records);

/// The shipped data: the repository itself is the app's root.
inline std::filesystem::path shipped_root() { return REEF_SOURCE_DIR; }

/// A track by its size class and ID.
using TrackKey = std::pair<SizeClass, std::int32_t>;

/// The tracks of both catalogues that the shipped data holds, found by their module files alone (nothing is read).
std::vector<TrackKey> shipped_track_keys();

/// The JSON copy of a track: one array of four integers per record (`[x,y,rotation,aux]`), one record per line.
std::string json_copy(const TrackSet& track);
/// Where the JSON copy of a track is kept under `folder`: `<folder>/<size class>/<id>.json`.
std::filesystem::path json_copy_file(const std::filesystem::path& folder, TrackKey track);
/// Writes the JSON copy of `track` to its place under `folder`; its size in bytes, or 0 when it cannot be written.
std::size_t write_json_copy(const std::filesystem::path& folder, TrackKey key, const TrackSet& track);

/// One track of the shipped data.
struct ShippedTrack {
  SizeClass size;
  std::int32_t id;
  std::size_t records;
  std::filesystem::path module_file;  ///< absolute path of the track module
  std::filesystem::path json_file;    ///< absolute path of its JSON copy
};

/// Every track of both catalogues that the shipped data holds, with its JSON copy written once, at first call, to
/// a temporary folder that is removed when the program ends.
struct ShippedTracks {
  std::vector<ShippedTrack> tracks;
  std::vector<TrackKey> keys;         ///< the tracks' pairs, in the same order
  std::filesystem::path json_folder;  ///< where the JSON copies are
  std::size_t records = 0;
  std::size_t module_bytes = 0;  ///< bytes of module text, all tracks
  std::size_t json_bytes = 0;    ///< bytes of the JSON copies, all tracks
  std::size_t tree_bytes = 0;    ///< bytes held by the value trees of all tracks, each while it exists
  std::size_t track_set_bytes = 0;  ///< bytes held by the TrackSets of all tracks
  std::size_t catalogued = 0;    ///< IDs in both catalogues, shipped or not
};

/// Loaded once; aborts the program with a message when the shipped data cannot be read.
const ShippedTracks& shipped_tracks();

/// Asks the kernel to drop the file's pages from the page cache, so that the next read goes to the disk.
void evict_from_page_cache(const std::filesystem::path& file);

}  // namespace reef::bench
