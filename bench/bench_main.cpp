// The benchmark binary's main: the usual console output, then a side-by-side summary of every pair of benchmarks
// named <group>/ours/<case> and <group>/simdjson/<case>, from the medians when --benchmark_repetitions is given.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// One benchmark's row in the summary, with time in milliseconds and rates in millions per second.
// The flag records whether a median supplied the numbers.
struct Figures {
  double real_ms = 0;
  double mb_per_s = 0;
  double mrec_per_s = 0;
  bool from_median = false;
};

// Notes the figures of each batch of runs before the console reporter prints it; the summary then
// works from the notes alone, so it must be printed after the benchmarks have run.
class SideBySideReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) keep(run);
    ConsoleReporter::ReportRuns(runs);
  }

  void print_summary() const {
    bool header = false;
    for (const auto& [name, ours] : figures_) {
      const std::size_t at = name.find("/ours/");
      if (at == std::string::npos) continue;
      // "/ours/" is 6 characters long: "load/ours/big" splits at 4 into "load" and "big", giving
      // the partner "load/simdjson/big". Without a partner, as when a filter left it out, there is
      // no row.
      const std::string other = name.substr(0, at) + "/simdjson/" + name.substr(at + 6);
      const auto it = figures_.find(other);
      if (it == figures_.end()) continue;
      const Figures& theirs = it->second;
      // The header waits for the first complete pair, so a run without pairs prints no summary.
      if (!header) {
        std::printf("\n%-32s %10s %10s %9s %9s %9s %9s %14s\n", "side by side (real time)", "ours ms", "simd ms",
                    "ours MB/s", "simd MB/s", "ours Mr/s", "simd Mr/s", "ours/simdjson");
        header = true;
      }
      // The last column is our time over theirs: 2 ms against 4 ms prints 0.500, and below 1 ours
      // is faster.
      std::printf("%-32s %10.3f %10.3f %9.1f %9.1f %9.2f %9.2f %14.3f%s\n", name.c_str(), ours.real_ms, theirs.real_ms,
                  ours.mb_per_s, theirs.mb_per_s, ours.mrec_per_s, theirs.mrec_per_s, ours.real_ms / theirs.real_ms,
                  ours.from_median ? "  (medians)" : "");
    }
  }

 private:
  void keep(const Run& run) {
    if (run.error_occurred) return;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Other aggregates, such as the mean and the standard deviation, are dropped.
    if (run.run_type == Run::RT_Aggregate && !median) return;
    std::string name = run.run_name.str();
    // Cuts the name at the suffix the library adds for real-time measurement, so
    // "load/ours/big/real_time" is kept as "load/ours/big".
    if (const std::size_t at = name.find("/real_time"); at != std::string::npos) name.erase(at);
    Figures& f = figures_[name];
    // Until a median arrives, each single run overwrites the one before it.
    if (f.from_median && !median) return;  // a median, once there, wins over single runs
    // The multiplier is units per second: for microseconds 1e3 / 1e6 = 0.001, so 250 becomes 0.25
    // ms.
    const double to_ms = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    f.real_ms = run.GetAdjustedRealTime() * to_ms;
    f.from_median = median;
    // Bytes and records per second, as the benchmark's bytes and items processed.
    const auto per_second_in_millions = [&run](const char* counter) {
      const auto it = run.counters.find(counter);
      return it == run.counters.end() ? 0.0 : it->second.value / 1e6;
    };
    f.mb_per_s = per_second_in_millions("bytes_per_second");
    f.mrec_per_s = per_second_in_millions("items_per_second");
  }

  std::map<std::string, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize takes the flags it knows out of argv; whatever is left over stops the program
  // before anything runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SideBySideReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_summary();
  benchmark::Shutdown();
  return 0;
}
