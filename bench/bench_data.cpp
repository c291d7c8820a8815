/*
 * Prepares what the benchmarks read: a made-up track module, the list of shipped tracks, and a
 * JSON copy of each shipped track. The shipped data is gathered at the first request and kept in
 * function-local statics, so later callers share one result. Gathering loads each track, adds up
 * its sizes and writes its JSON copy to a folder named after the process. A failure on the way
 * ends the program.
 */
#include "bench/bench_data.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <reef/modules/loader.hpp>
#include <reef/tracks/track_library.hpp>

namespace reef::bench {

std::string synthetic_track_module(int records) {
  std::string text = "local TrackSet = \n{\n";
  for (int i = 0; i < records; ++i) {
    // A slow circle about the centre: three- and four-digit coordinates, rotations up to 360.
    const double a = i * 0.4 * 3.14159265358979 / 180.0;
    // Record 0 lies at (568, -180) with rotation 0; record 225, a quarter of the way round, at
    // (1568, 320) with rotation 90.
    const int x = static_cast<int>(std::lround(568 + 1000 * std::sin(a)));
    const int y = static_cast<int>(std::lround(320 - 500 * std::cos(a)));
    // Modulo 361 and not 360, so that 360 itself occurs: record 900 gives 360, record 902 rounds
    // to 361 and becomes 0.
    const int rot = static_cast<int>(std::lround(i * 0.4)) % 361;
    text += "    {" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(rot) + ",-2},\n";
  }
  text += "}\nreturn TrackSet\n";
  return text;
}

std::vector<TrackKey> shipped_track_keys() {
  std::vector<TrackKey> keys;
  for (const SizeClass size : kSizeClasses) {
    for (const std::int32_t id : catalogue(size)) {
      const std::filesystem::path file = shipped_root() / module_file(*track_module_path(size, id));
      if (std::filesystem::exists(file)) keys.emplace_back(size, id);  // the rest are not landed yet
    }
  }
  return keys;
}

std::string json_copy(const TrackSet& track) {
  std::string json = "[\n";
  for (std::size_t i = 0; i < track.size(); ++i) {
    const TrackPoint& p = track.points()[i];
    json += '[' + std::to_string(p.x) + ',' + std::to_string(p.y) + ',' + std::to_string(p.rotation) + ',' +
            std::to_string(p.aux) + ']';
    // JSON allows no comma after the last element, unlike the module text; an empty track gives
    // just the two brackets.
    json += i + 1 < track.size() ? ",\n" : "\n";
  }
  json += "]\n";
  return json;
}

std::filesystem::path json_copy_file(const std::filesystem::path& folder, TrackKey track) {
  return folder / std::string(size_class_name(track.first)) / (std::to_string(track.second) + ".json");
}

std::size_t write_json_copy(const std::filesystem::path& folder, TrackKey key, const TrackSet& track) {
  const std::filesystem::path file = json_copy_file(folder, key);
  std::error_code ec;
  // The error code is not looked at: without the folder the stream below fails to open, and the
  // result is 0.
  std::filesystem::create_directories(file.parent_path(), ec);
  const std::string json = json_copy(track);
  std::ofstream out(file, std::ios::binary);
  // The flush brings out write errors that would otherwise stay hidden in the buffer. Even an
  // empty track gives four bytes, so 0 can only mean failure.
  return out << json && out.flush() ? json.size() : 0;
}

namespace {

[[noreturn]] void give_up(const std::string& why) {
  std::fprintf(stderr, "reef_bench: %s\n", why.c_str());
  // exit, unlike abort, runs the destructors of statics, so the temporary folder goes away after a
  // failed load too.
  std::exit(2);
}

// The JSON copies live only as long as the program.
struct TempFolder {
  std::filesystem::path path;
  ~TempFolder() {
    std::error_code ec;
    // An empty path means no folder was chosen yet. The error code keeps a failed removal from
    // throwing out of the destructor.
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

ShippedTracks load_shipped(TempFolder& json_folder) {
  ShippedTracks out;
  // The path is stored in the caller's object before the folder is made, so a load that stops
  // halfway still has its folder removed.
  json_folder.path = std::filesystem::temp_directory_path() / ("reef_bench_json_" + std::to_string(::getpid()));
  std::filesystem::create_directories(json_folder.path);

  out.json_folder = json_folder.path;
  for (const SizeClass size : kSizeClasses) out.catalogued += catalogue(size).size();
  out.keys = shipped_track_keys();
  if (out.keys.empty()) give_up("no shipped track found under " + shipped_root().string());

  ModuleLoader loader(shipped_root());
  TrackLibrary library(loader);
  for (const auto& [size, id] : out.keys) {
    const std::string module_path = *track_module_path(size, id);
    const std::filesystem::path file = shipped_root() / module_file(module_path);

    // The value tree on its own, as it stands between reading and conversion.
    Result<ModuleResult> module = loader.load(module_path);
    if (!module) give_up(module.error().to_string());
    out.tree_bytes += module->bytes_held();
    // The library below works through the same loader, so the module loaded for measuring is
    // forgotten first.
    loader.forget(module_path);

    const FoundTrack found = library.find(size, id);
    if (!found) give_up(found.load_error ? found.load_error->to_string() : "no track " + module_path);
    out.track_set_bytes += found->bytes_held();
    out.records += found->size();
    out.module_bytes += static_cast<std::size_t>(std::filesystem::file_size(file));

    const std::size_t json_bytes = write_json_copy(json_folder.path, {size, id}, *found);
    if (json_bytes == 0) give_up("cannot write the JSON copies to " + json_folder.path.string());
    out.json_bytes += json_bytes;
    out.tracks.push_back({size, id, found->size(), file, json_copy_file(json_folder.path, {size, id})});
  }
  return out;
}

}  // namespace

const ShippedTracks& shipped_tracks() {
  // Must be constructed before the tracks: load_shipped fills it, and its destructor has to be in
  // place if that load exits.
  static TempFolder json_folder;
  static const ShippedTracks tracks = load_shipped(json_folder);
  return tracks;
}

// A file that cannot be opened is passed over silently. Offset 0 with length 0 covers the file up
// to its end.
void evict_from_page_cache(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

}  // namespace reef::bench
