// The Server-Timing header of a response: how long the server spent on it, in named steps, for the browser's
// tools, the browser test and a benchmark to read (`handle;dur=12.4, build;dur=9.1`).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace reef::serve {

class ServerTiming {
 public:
  ServerTiming() : start_(std::chrono::steady_clock::now()), step_(start_) {}

  /// Ends the step that began at the last mark (or at the start) and names it.
  void mark(std::string_view step);

  /// The header's value: every step marked, then `handle`, the whole time since the start.
  std::string header() const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point start_;
  Clock::time_point step_;
  std::string steps_;
};

}  // namespace reef::serve
