// The per-tick cost the runtime pays for its fish: every fish on the field stepped one record and its hit circles
// placed at the new pose, for 10,000 fish of toll 1's kinds on the shipped tracks. Shots are left out: how many a
// tick brings is the players' doing, not the configuration's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <reef/fish/fish_type_table.hpp>
#include <reef/modules/loader.hpp>
#include <reef/tracks/track_library.hpp>

#include "bench/bench_data.hpp"
#include "playfield/play_field.hpp"
#include "playfield/stock.hpp"

namespace {

const reef::playfield::Stock& shipped_stock() {
  static const reef::playfield::Stock stock = [] {
    reef::ModuleLoader loader(reef::bench::shipped_root());
    auto table = reef::FishTypeTable::load(loader, 1);
    if (!table) {
      std::fprintf(stderr, "reef_bench: %s\n", table.error().to_string().c_str());
      std::exit(2);
    }
    reef::TrackLibrary library(loader);
    std::vector<reef::Error> unreadable;
    auto made = reef::playfield::Stock::from_table(*table, library, unreadable);
    if (!made) {
      std::fprintf(stderr, "reef_bench: %s\n", made.error().message.c_str());
      std::exit(2);
    }
    return std::move(made).value();
  }();
  return stock;
}

void BM_StepAndPlace(benchmark::State& state) {
  const reef::playfield::Stock& stock = shipped_stock();
  reef::playfield::PlayRules rules;
  rules.fish = static_cast<std::size_t>(state.range(0));
  rules.entry_ticks = 1;  // every slot filled on the first tick
  rules.shots_per_tick = 0;
  reef::playfield::PlayField field(stock, rules);
  // Into the run: fish spread along their tracks, some finishing and being replaced every tick.
  for (int t = 0; t < 500; ++t) field.step_and_place();
  std::uint64_t fish_ticks = field.tally().fish_ticks;
  for (auto _ : state) {
    field.step_and_place();
    benchmark::ClobberMemory();
  }
  fish_ticks = field.tally().fish_ticks - fish_ticks;
  std::size_t circles = 0;
  for (const auto& k : stock.kinds()) circles += k.circles.size();
  state.counters["fish"] = static_cast<double>(field.swimming());
  state.counters["circles_per_fish"] = static_cast<double>(circles) / static_cast<double>(stock.kinds().size());
  state.counters["ns_per_fish_tick"] =
      benchmark::Counter(static_cast<double>(fish_ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepAndPlace)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
