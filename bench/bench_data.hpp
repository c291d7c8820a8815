#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tracks/catalogue.hpp"

namespace reef::bench {

/// The text of a track module of `records` records in the shipped layout, with believable numbers: about 105 KB
/// for 4,700 records, like the largest shipped track.
std::string synthetic_track_module(int records);

/// The shipped data: the repository itself is the app's root.
inline std::filesystem::path shipped_root() { return REEF_SOURCE_DIR; }

/// One track of the shipped data.
struct ShippedTrack {
  SizeClass size;
  std::int32_t id;
  std::size_t records;
  std::filesystem::path module_file;  ///< absolute path of the track module
  std::filesystem::path json_file;    ///< absolute path of its JSON copy
};

/// Every track of both catalogues that the shipped data holds, with its JSON copy written once, at first call, to
/// a temporary folder that is removed when the program ends: one file per track, one array of four integers per
/// record (`[x,y,rotation,aux]`), one record per line.
struct ShippedTracks {
  std::vector<ShippedTrack> tracks;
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
