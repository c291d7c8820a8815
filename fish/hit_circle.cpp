/*
 * Reads a hit shape's text from left to right and gives back its circles, or the first error met.
 * Each turn of the outer loop takes one group, up to the next '|', and adds its circle once all
 * three numbers have passed. Offsets run over the whole text, so an error's column does too. The
 * vector form of placement sizes its result and leaves the arithmetic to the span form.
 */
#include <reef/fish/hit_circle.hpp>

#include <algorithm>
#include <string>

namespace reef {
namespace {

Error point_info_error(std::size_t offset, int group, std::string message) {
  return Error{ErrorKind::invalid_value, "", {1, static_cast<std::uint32_t>(offset + 1)},
               "group " + std::to_string(group) + ": " + std::move(message)};
}

std::string describe(std::string_view text, std::size_t at) {
  if (at >= text.size()) return "end of text";
  const char c = text[at];
  if (c == ' ') return "a blank";
  if (c == '\t') return "a tab";
  return std::string("'") + c + "'";
}

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

Result<std::vector<HitCircle>> parse_point_info(std::string_view text) {
  if (text.empty()) return point_info_error(0, 1, "expected 3 numbers, saw an empty text");
  std::vector<HitCircle> circles;
  int group = 0;
  std::size_t begin = 0;  // of the current group
  for (;;) {
    ++group;
    const std::size_t bar = text.find('|', begin);
    const std::size_t end = bar == std::string_view::npos ? text.size() : bar;
    // A trailing '|' ends up here too: for "0,0,16|" begin is 7, the size of the text, so find
    // gives npos and end is 7 as well.
    if (begin == end) return point_info_error(begin, group, "expected 3 numbers, saw an empty group");

    std::int32_t values[3];
    std::size_t p = begin;
    for (int k = 0; k < 3; ++k) {
      const std::size_t start = p;
      const bool negative = p < end && text[p] == '-';
      if (negative) ++p;
      if (p >= end || !is_digit(text[p])) {
        return point_info_error(p, group, std::string(negative ? "expected a digit after '-'" : "expected a number") +
                                              ", saw " + describe(text, p));
      }
      std::int64_t magnitude = 0;
      for (; p < end && is_digit(text[p]); ++p) {
        // Past 2147483648 further digits are stepped over but not added, so magnitude stays within
        // 21474836489 and cannot overflow, while p still reaches the end of the number for the
        // message to quote.
        if (magnitude <= 2147483648) magnitude = magnitude * 10 + (text[p] - '0');
      }
      const std::int64_t value = negative ? -magnitude : magnitude;
      if (value > 2147483647 || value < -2147483648LL) {
        return point_info_error(start, group,
                                "number " + std::string(text.substr(start, p - start)) + " does not fit in 32 bits");
      }
      values[k] = static_cast<std::int32_t>(value);
      if (p == end) {
        if (k < 2) return point_info_error(p, group, "expected 3 numbers, saw " + std::to_string(k + 1));
        break;
      }
      if (text[p] != ',') return point_info_error(p, group, "expected a digit, saw " + describe(text, p));
      if (k == 2) {
        // Count them all, so that the message says how many there were.
        const auto more = std::count(text.begin() + static_cast<std::ptrdiff_t>(p), text.begin() + static_cast<std::ptrdiff_t>(end), ',');
        // p stands at the third comma. In "1,2,3,4,5" that comma and the next make more 2, so the
        // message says 5 and the column is that of the 4.
        return point_info_error(p + 1, group, "expected 3 numbers, saw " + std::to_string(3 + more));
      }
      ++p;  // past the ','
    }
    if (values[2] < 0) {
      // The radius ends at end, so the last comma before that stands just ahead of its '-'.
      const std::size_t radius_at = text.rfind(',', end - 1) + 1;
      return point_info_error(radius_at, group, "expected a radius of 0 or more, saw " + std::to_string(values[2]));
    }
    circles.push_back({values[0], values[1], values[2]});
    if (bar == std::string_view::npos) break;
    begin = bar + 1;
  }
  return circles;
}

std::vector<PlacedCircle> place_hit_shape(std::span<const HitCircle> circles, FishPose pose) {
  std::vector<PlacedCircle> out(circles.size());
  place_hit_shape(circles, pose, out);
  return out;
}

}  // namespace reef
