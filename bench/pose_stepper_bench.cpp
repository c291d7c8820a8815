// Stepping many fish one record per tick: the per-tick cost the runtime pays.
#include <benchmark/benchmark.h>

#include <vector>

#include <reef/tracks/pose_stepper.hpp>

namespace {

// Times one advance and one pose read for each fish per iteration; building the track and the
// steppers stays outside the timed loop.
void BM_AdvanceAndReadPose(benchmark::State& state) {
  const auto fish = static_cast<std::size_t>(state.range(0));
  std::vector<reef::TrackPoint> points;
  for (int i = 0; i < 4700; ++i) points.push_back({i, -i, i % 361, -2});
  const reef::TrackSet track = std::move(reef::TrackSet::from_points(points)).value();
  std::vector<reef::PoseStepper> steppers;
  for (std::size_t i = 0; i < fish; ++i) {
    steppers.emplace_back(track);
    // Fish 0 to 96 start 0 to 96 records in, and fish 97 starts at 0 again.
    for (std::size_t k = 0; k < i % 97; ++k) (void)steppers.back().advance();  // fish entered on different ticks
  }
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (reef::PoseStepper& s : steppers) {
      (void)s.advance();
      const reef::TrackPoint& p = s.pose();
      sum += p.x + p.y + p.rotation;
    }
    // Without a use of the sum the compiler could drop the pose reads.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(fish));
  // Rate and invert together give elapsed seconds divided by the count: 0.02 s over 10,000,000
  // fish ticks is 2e-9, shown as 2n.
  state.counters["ns_per_fish_tick"] =
      benchmark::Counter(static_cast<double>(state.iterations() * fish), benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_AdvanceAndReadPose)->Arg(10000);

}  // namespace
