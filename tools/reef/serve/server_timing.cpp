/*
 * Builds the text of a Server-Timing value as the work goes on, timing each step from the mark
 * before it.
 */
#include "tools/reef/serve/server_timing.hpp"

#include <cstdio>

namespace reef::serve {
namespace {

std::string entry(std::string_view name, std::chrono::steady_clock::duration d) {
  char ms[32];
  std::snprintf(ms, sizeof ms, "%.1f", std::chrono::duration<double, std::milli>(d).count());
  return std::string(name) + ";dur=" + ms;
}

}  // namespace

void ServerTiming::mark(std::string_view step) {
  const Clock::time_point now = Clock::now();
  // The trailing comma is right because header() adds `handle` last.
  steps_ += entry(step, now - step_) + ", ";
  step_ = now;
}

std::string ServerTiming::header() const { return steps_ + entry("handle", Clock::now() - start_); }

}  // namespace reef::serve
