// Loading every shipped track, side by side: our path (ModuleLoader, value tree, TrackSet through the
// TrackLibrary) against simdjson's on-demand API over the same records written as JSON, into the same TrackSets.
// Names pair up as load_all/ours/<case> and load_all/simdjson/<case>; the summary at the end of a run prints the
// ratio of their times.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "bench/bench_data.hpp"
#include "modules/loader.hpp"
#include "modules/reader.hpp"
#include "tracks/track_library.hpp"

namespace {

using reef::bench::shipped_tracks;
using reef::bench::ShippedTracks;

[[noreturn]] void give_up(const char* what, const std::string& detail) {
  std::fprintf(stderr, "reef_bench: %s: %s\n", what, detail.c_str());
  std::abort();
}

// What the simdjson path keeps, like the TrackLibrary: the shared TrackSet of each (size class, ID) pair.
using TrackMap = std::map<std::pair<reef::SizeClass, std::int64_t>, std::shared_ptr<const reef::TrackSet>>;

// The on-demand reading of one track: an array of records, each an array of exactly four integers that fit in 32
// bits, checked as strictly as TrackSet::from_table checks the value tree.
std::shared_ptr<const reef::TrackSet> track_from_json(simdjson::ondemand::parser& parser,
                                                      const simdjson::padded_string& json) {
  simdjson::ondemand::document doc;
  simdjson::ondemand::array records;
  if (parser.iterate(json).get(doc) != simdjson::SUCCESS || doc.get_array().get(records) != simdjson::SUCCESS) {
    return nullptr;
  }
  std::vector<reef::TrackPoint> points;
  points.reserve(json.size() / 10);  // every record takes at least "[0,0,0,0]," : no reallocation
  for (auto element : records) {
    simdjson::ondemand::array record;
    if (element.get_array().get(record) != simdjson::SUCCESS) return nullptr;
    std::int64_t f[4];
    std::size_t k = 0;
    for (auto field : record) {
      std::int64_t n = 0;
      if (k == 4 || field.get_int64().get(n) != simdjson::SUCCESS || n < INT32_MIN || n > INT32_MAX) return nullptr;
      f[k++] = n;
    }
    if (k != 4) return nullptr;
    points.push_back({static_cast<std::int32_t>(f[0]), static_cast<std::int32_t>(f[1]), static_cast<std::int32_t>(f[2]),
                      static_cast<std::int32_t>(f[3])});
  }
  auto track = reef::TrackSet::from_points(std::move(points));
  if (!track) return nullptr;
  return std::make_shared<const reef::TrackSet>(std::move(track).value());
}

void set_counters(benchmark::State& state, const ShippedTracks& data, std::size_t bytes, bool ours) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(data.records));
  state.counters["tracks"] = static_cast<double>(data.tracks.size());
  state.counters["sets_B/rec"] = static_cast<double>(data.track_set_bytes) / static_cast<double>(data.records);
  if (ours) state.counters["tree_B/rec"] = static_cast<double>(data.tree_bytes) / static_cast<double>(data.records);
}

enum class Cache { warm, cold };

void evict_all(const ShippedTracks& data, bool modules) {
  for (const auto& t : data.tracks) reef::bench::evict_from_page_cache(modules ? t.module_file : t.json_file);
}

// A new loader and library each iteration: every module is found, read from its file, turned into a value tree and
// then into a TrackSet, as at the runtime's start.
void load_all_ours(benchmark::State& state, Cache cache) {
  const ShippedTracks& data = shipped_tracks();
  for (auto _ : state) {
    if (cache == Cache::cold) {
      state.PauseTiming();
      evict_all(data, true);
      state.ResumeTiming();
    }
    reef::ModuleLoader loader(reef::bench::shipped_root());
    reef::TrackLibrary library(loader);
    for (const auto& t : data.tracks) {
      const reef::FoundTrack found = library.find(t.size, t.id);
      if (!found) give_up("track", found.load_error ? found.load_error->to_string() : std::to_string(t.id));
      benchmark::DoNotOptimize(found.track.get());
    }
  }
  set_counters(state, data, data.module_bytes, true);
}

// The same work through simdjson: a new parser each iteration, each JSON file loaded whole and read on demand.
void load_all_simdjson(benchmark::State& state, Cache cache) {
  const ShippedTracks& data = shipped_tracks();
  for (auto _ : state) {
    if (cache == Cache::cold) {
      state.PauseTiming();
      evict_all(data, false);
      state.ResumeTiming();
    }
    simdjson::ondemand::parser parser;
    TrackMap found;
    for (const auto& t : data.tracks) {
      simdjson::padded_string json;
      if (simdjson::padded_string::load(t.json_file.string()).get(json) != simdjson::SUCCESS) {
        give_up("cannot load", t.json_file.string());
      }
      auto track = track_from_json(parser, json);
      if (!track) give_up("cannot read", t.json_file.string());
      benchmark::DoNotOptimize(track.get());
      found.emplace(std::make_pair(t.size, std::int64_t{t.id}), std::move(track));
    }
  }
  set_counters(state, data, data.json_bytes, false);
}

// Texts already in memory: the reading alone, without files, paths or the library.
void parse_all_ours(benchmark::State& state) {
  const ShippedTracks& data = shipped_tracks();
  std::vector<std::pair<std::string, std::string>> texts;  // module path, text
  for (const auto& t : data.tracks) {
    std::FILE* f = std::fopen(t.module_file.c_str(), "rb");
    std::string text;
    char buf[65536];
    for (std::size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    if (f) std::fclose(f);
    texts.emplace_back(reef::track_module_path(t.size, t.id), std::move(text));
  }
  for (auto _ : state) {
    for (const auto& [path, text] : texts) {
      auto module = reef::read_module(path, text);
      if (!module) give_up("read", module.error().to_string());
      auto track = reef::TrackSet::from_table(*module->returned());
      if (!track) give_up("convert", track.error().to_string());
      benchmark::DoNotOptimize(track->points().data());
    }
  }
  set_counters(state, data, data.module_bytes, true);
}

void parse_all_simdjson(benchmark::State& state) {
  const ShippedTracks& data = shipped_tracks();
  std::vector<simdjson::padded_string> texts;
  for (const auto& t : data.tracks) {
    simdjson::padded_string json;
    if (simdjson::padded_string::load(t.json_file.string()).get(json) != simdjson::SUCCESS) {
      give_up("cannot load", t.json_file.string());
    }
    texts.push_back(std::move(json));
  }
  simdjson::ondemand::parser parser;
  for (auto _ : state) {
    for (const auto& json : texts) {
      auto track = track_from_json(parser, json);
      if (!track) give_up("cannot read", "in-memory JSON");
      benchmark::DoNotOptimize(track.get());
    }
  }
  set_counters(state, data, data.json_bytes, false);
}

BENCHMARK_CAPTURE(load_all_ours, warm_cache, Cache::warm)
    ->Name("load_all/ours/warm_cache")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_all_simdjson, warm_cache, Cache::warm)
    ->Name("load_all/simdjson/warm_cache")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_all_ours, cold_cache, Cache::cold)
    ->Name("load_all/ours/cold_cache")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(load_all_simdjson, cold_cache, Cache::cold)
    ->Name("load_all/simdjson/cold_cache")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(parse_all_ours)->Name("load_all/ours/in_memory")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(parse_all_simdjson)->Name("load_all/simdjson/in_memory")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
