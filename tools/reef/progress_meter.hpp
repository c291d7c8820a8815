#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace reef::cli {

/// The line a progress meter shows: "gen: 57/203 tracks (28%), 41.2 tracks/s, about 4 s left", cut to `width`
/// columns. `seconds` is the time the work has run so far.
std::string progress_line(std::string_view command, std::string_view unit, std::uint64_t done, std::uint64_t total,
                          double seconds, std::size_t width);

/// Feedback on long work, on one line of standard error updated in place: only when standard error is a terminal
/// (never into a pipe, a file or a log), only once the work has run a moment, and erased when the work ends so that
/// what the command prints stands alone.
class ProgressMeter {
 public:
  /// A meter for `total` steps of `unit` (plural: "tracks", "ticks"), shown under the name of `command`.
  ProgressMeter(std::string_view command, std::string_view unit, std::uint64_t total);
  ~ProgressMeter();
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;

  /// Whether the meter draws at all (standard error is a terminal that is not "dumb").
  bool shown() const noexcept { return enabled_; }
  /// `done` of the total steps are done; redraws at most ten times a second.
  void update(std::uint64_t done);
  /// Erases the line, for a message to stand where it was; the next update draws it again.
  void clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::string command_;
  std::string unit_;
  std::uint64_t total_;
  bool enabled_ = false;
  bool drawn_ = false;
  Clock::time_point start_;
  Clock::time_point next_draw_;
};

}  // namespace reef::cli
