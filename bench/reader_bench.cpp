// Reading one large track module: text to value tree, text to TrackSet through the value tree, and text straight
// to TrackSet.
#include <benchmark/benchmark.h>

#include <reef/modules/reader.hpp>
#include <reef/tracks/track_set.hpp>

#include "bench/bench_data.hpp"

namespace {

constexpr int kRecords = 4700;

void BM_ReadModuleIntoValueTree(benchmark::State& state) {
  const std::string text = reef::bench::synthetic_track_module(kRecords);
  std::size_t held = 0;
  for (auto _ : state) {
    auto module = reef::read_module("res/GameReefHuntRes/config/track/small/10025", text);
    benchmark::DoNotOptimize(module);
    held = module->bytes_held();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["text_bytes"] = static_cast<double>(text.size());
  state.counters["tree_bytes_per_record"] = static_cast<double>(held) / kRecords;
}
BENCHMARK(BM_ReadModuleIntoValueTree);

// The large module into a TrackSet by `read`, which takes the module path and the text.
template <class Read>
void read_track_set(benchmark::State& state, Read read) {
  const std::string text = reef::bench::synthetic_track_module(kRecords);
  std::size_t held = 0;
  for (auto _ : state) {
    auto track = read("res/GameReefHuntRes/config/track/small/10025", text);
    benchmark::DoNotOptimize(track);
    held = track->bytes_held();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["track_bytes_per_record"] = static_cast<double>(held) / kRecords;
}

void BM_ReadTrackSetThroughValueTree(benchmark::State& state) {
  read_track_set(state, [](std::string_view path, std::string_view text) {
    auto module = reef::read_module(path, text);
    return reef::TrackSet::from_table(*module->returned());
  });
}
BENCHMARK(BM_ReadTrackSetThroughValueTree);

// The same text read as the library reads a track's file: straight into the track, no value tree.
void BM_ReadTrackSetStraight(benchmark::State& state) {
  read_track_set(state, [](std::string_view path, std::string_view text) {
    return reef::TrackSet::from_text(path, text);
  });
}
BENCHMARK(BM_ReadTrackSetStraight);

// A module of records just under 1 MiB and one just over it: the second must read as fast per byte as the first,
// since nothing about the way records are read depends on a module's size.
void BM_ReadModuleAroundOneMiB(benchmark::State& state) {
  constexpr std::size_t kMiB = 1u << 20;
  const bool over = state.range(0) != 0;
  int records = 46000;
  std::string text = reef::bench::synthetic_track_module(records);
  while (text.size() < kMiB - 600) text = reef::bench::synthetic_track_module(records += 20);
  while (over && text.size() <= kMiB + 400) text = reef::bench::synthetic_track_module(records += 20);
  for (auto _ : state) {
    auto module = reef::read_module("res/GameReefHuntRes/config/track/small/10025", text);
    benchmark::DoNotOptimize(module);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadModuleAroundOneMiB)->ArgName("over")->Arg(0)->Arg(1);

}  // namespace
