/*
 * Draws a throttled progress line on standard error and wipes it afterwards. Each update checks
 * the clock first, and only when a draw is due does it measure the terminal and have the line
 * built from the count and the time run so far. Whether a line is on screen is remembered, so
 * clearing writes nothing unless something was drawn.
 */
#include "tools/reef/progress_meter.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "tools/reef/number_format.hpp"

namespace reef::cli {
namespace {

// Work that ends within this long shows no meter at all, so quick commands never flicker.
constexpr std::chrono::milliseconds kFirstDraw{200};
constexpr std::chrono::milliseconds kRedraw{100};

std::string rate_of(double per_second) {
  char buf[32];
  if (per_second >= 100) {
    return group_digits(static_cast<std::uint64_t>(per_second + 0.5));
  }
  std::snprintf(buf, sizeof buf, "%.1f", per_second);
  return buf;
}

// Each unit starts at two of itself, bar minutes, and adding half a unit rounds to the nearest:
// 990 s gives (990 + 30) / 60 = 17 min.
std::string duration_of(double seconds) {
  const auto s = static_cast<std::uint64_t>(seconds + 0.5);
  if (s < 120) return std::to_string(s) + " s";
  if (s < 2 * 3600) return std::to_string((s + 30) / 60) + " min";
  if (s < 2 * 86400) return std::to_string((s + 1800) / 3600) + " h";
  return counted((s + 43200) / 86400, "day");
}

std::size_t terminal_width() {
  winsize size{};
  // The call can succeed and still report 0 columns, hence the second test.
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

std::string progress_line(std::string_view command, std::string_view unit, std::uint64_t done, std::uint64_t total,
                          double seconds, std::size_t width) {
  std::string line =
      std::string(command) + ": " + group_digits(done) + "/" + group_digits(total) + " " + std::string(unit);
  // Division truncates, so 200 of 203 shows 98% and 100% waits for the last step.
  if (total > 0) line += " (" + std::to_string(done * 100 / total) + "%)";
  if (seconds > 0 && done > 0) {
    const double rate = static_cast<double>(done) / seconds;
    line += ", " + rate_of(rate) + " " + std::string(unit) + "/s";
    // When done exceeds total the subtraction wraps; the done < total test below keeps that value
    // from being shown.
    const double left = static_cast<double>(total - done) / rate;
    if (done < total && left >= 1) line += ", about " + duration_of(left) + " left";
  }
  // The last column stays free: a line that fills the terminal makes some wrap before the cursor returns.
  if (width > 1 && line.size() > width - 1) line.resize(width - 1);
  return line;
}

ProgressMeter::ProgressMeter(std::string_view command, std::string_view unit, std::uint64_t total)
    : command_(command), unit_(unit), total_(total), start_(Clock::now()), next_draw_(start_ + kFirstDraw) {
  const char* term = std::getenv("TERM");
  enabled_ = ::isatty(STDERR_FILENO) == 1 && !(term != nullptr && std::string_view(term) == "dumb");
}

ProgressMeter::~ProgressMeter() { clear(); }

void ProgressMeter::update(std::uint64_t done) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (now < next_draw_) return;
  next_draw_ = now + kRedraw;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const std::string line = progress_line(command_, unit_, done, total_, seconds, terminal_width());
  // Carriage return, the line, then erase what a longer line before it left to the right.
  std::fprintf(stderr, "\r%s\033[K", line.c_str());
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressMeter::clear() {
  if (!drawn_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  drawn_ = false;
  // Lets the next update redraw at once. The early return above leaves the initial delay intact
  // when nothing was drawn.
  next_draw_ = Clock::now();
}

}  // namespace reef::cli
