// Loading every shipped track, side by side: our path (ModuleLoader, value tree, TrackSet through the
// TrackLibrary) against simdjson's on-demand API over the same records written as JSON, into the same TrackSets.
// Names pair up as load_all/ours/<case> and load_all/simdjson/<case>; the summary at the end of a run prints the
// ratio of their times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <reef/modules/loader.hpp>
#include <reef/modules/reader.hpp>

#include "bench/bench_data.hpp"
#include "bench/full_load.hpp"

namespace {

using reef::bench::shipped_tracks;
using reef::bench::ShippedTracks;
using reef::bench::track_from_json;

[[noreturn]] void give_up(const char* what, const std::string& detail) {
  std::fprintf(stderr, "reef_bench: %s: %s\n", what, detail.c_str());
  std::abort();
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
    const std::string failed = reef::bench::full_load_ours(data.keys);
    if (!failed.empty()) give_up("load", failed);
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
    const std::string failed = reef::bench::full_load_simdjson(data.keys, data.json_folder);
    if (!failed.empty()) give_up("load", failed);
  }
  set_counters(state, data, data.json_bytes, false);
}

// Texts already in memory: the reading alone, without files, paths or the library, read as the library reads a
// file (a module of records alone straight into its track).
void parse_all_ours(benchmark::State& state) {
  const ShippedTracks& data = shipped_tracks();
  std::vector<std::pair<std::string, std::string>> texts;  // module path, text
  for (const auto& t : data.tracks) {
    std::FILE* f = std::fopen(t.module_file.c_str(), "rb");
    std::string text;
    char buf[65536];
    for (std::size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    if (f) std::fclose(f);
    texts.emplace_back(*reef::track_module_path(t.size, t.id), std::move(text));
  }
  for (auto _ : state) {
    for (const auto& [path, text] : texts) {
      auto track = reef::TrackSet::from_text(path, text);
      if (!track) give_up("read", track.error().to_string());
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
