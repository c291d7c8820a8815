/*
 * Runs one complete load of a list of tracks in two ways, through the runtime's library and
 * through simdjson, both ending in TrackSets. Each call starts with its own loader or parser, so
 * nothing carries over between calls. Both loads stop at the first track that fails and return a
 * message; an empty string means success.
 */
#include "bench/full_load.hpp"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <reef/modules/loader.hpp>
#include <reef/tracks/track_library.hpp>

namespace reef::bench {

std::string full_load_ours(std::span<const TrackKey> tracks, RecordPath records) {
  ReaderLimits limits;
  limits.records = records;
  ModuleLoader loader(shipped_root(), limits);
  TrackLibrary library(loader);
  for (const auto& [size, id] : tracks) {
    const FoundTrack found = library.find(size, id);
    if (!found) return found.load_error ? found.load_error->to_string() : "no track " + *track_module_path(size, id);
  }
  return {};
}

std::string full_load_simdjson(std::span<const TrackKey> tracks, const std::filesystem::path& json_folder) {
  simdjson::ondemand::parser parser;
  // Keeps each finished set alive until the call ends, so the sets' memory is held together and
  // released within the load.
  std::map<TrackKey, std::shared_ptr<const TrackSet>> found;
  for (const TrackKey& key : tracks) {
    const std::filesystem::path file = json_copy_file(json_folder, key);
    simdjson::padded_string json;
    if (simdjson::padded_string::load(file.string()).get(json) != simdjson::SUCCESS) return "cannot load " + file.string();
    auto track = track_from_json(parser, json);
    if (!track) return "cannot read " + file.string();
    found.emplace(key, std::move(track));
  }
  return {};
}

std::shared_ptr<const TrackSet> track_from_json(simdjson::ondemand::parser& parser,
                                                const simdjson::padded_string& json) {
  simdjson::ondemand::document doc;
  simdjson::ondemand::array records;
  // The second test runs only if the first succeeded, so the document is never used unset. Parsing
  // is lazy: faults further in show up while the loops below walk the records.
  if (parser.iterate(json).get(doc) != simdjson::SUCCESS || doc.get_array().get(records) != simdjson::SUCCESS) {
    return nullptr;
  }
  std::vector<TrackPoint> points;
  points.reserve(json.size() / 10);  // every record takes at least "[0,0,0,0]," : no reallocation
  for (auto element : records) {
    simdjson::ondemand::array record;
    if (element.get_array().get(record) != simdjson::SUCCESS) return nullptr;
    std::int64_t f[4];
    std::size_t k = 0;
    for (auto field : record) {
      std::int64_t n = 0;
      // Testing k first refuses a fifth field before it could be written past f[3]. The range test
      // makes the later casts lossless: 2147483648 fits the 64-bit read but is refused here.
      if (k == 4 || field.get_int64().get(n) != simdjson::SUCCESS || n < INT32_MIN || n > INT32_MAX) return nullptr;
      f[k++] = n;
    }
    // Catches records with fewer than four fields; the loop has already refused longer ones.
    if (k != 4) return nullptr;
    points.push_back({static_cast<std::int32_t>(f[0]), static_cast<std::int32_t>(f[1]), static_cast<std::int32_t>(f[2]),
                      static_cast<std::int32_t>(f[3])});
  }
  auto track = TrackSet::from_points(std::move(points));
  if (!track) return nullptr;
  return std::make_shared<const TrackSet>(std::move(track).value());
}

}  // namespace reef::bench
