#include "fish/hit_circle.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace reef {
namespace {

struct SinCos {
  double sin, cos;
};

// Whole degrees come from a table built by symmetry from the first quadrant, so that 90, 180 and 270 are exactly
// 0 and +-1 (not 6e-17 off), 30 and 150 exactly 0.5, and sin and cos of mirrored angles agree to the last bit.
std::array<SinCos, 360> make_sin_cos() {
  std::array<double, 360> s{};
  for (int d = 0; d <= 90; ++d) s[d] = std::sin(d * std::numbers::pi / 180.0);
  s[0] = 0.0;
  s[30] = 0.5;
  s[90] = 1.0;
  for (int d = 91; d <= 180; ++d) s[d] = s[180 - d];
  for (int d = 181; d < 360; ++d) s[d] = -s[d - 180];
  std::array<SinCos, 360> t{};
  for (int d = 0; d < 360; ++d) t[d] = {s[d], s[(d + 90) % 360]};
  return t;
}

const std::array<SinCos, 360> kSinCos = make_sin_cos();

// Brings any facing into [0, 360) without a branch: the remainder's sign bit selects whether 360 is added.
inline std::int32_t table_index(std::int32_t rotation_deg) noexcept {
  const std::int32_t r = rotation_deg % 360;
  return r + (360 & -static_cast<std::int32_t>(r < 0));
}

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
        return point_info_error(p + 1, group, "expected 3 numbers, saw " + std::to_string(3 + more));
      }
      ++p;  // past the ','
    }
    if (values[2] < 0) {
      const std::size_t radius_at = text.rfind(',', end - 1) + 1;
      return point_info_error(radius_at, group, "expected a radius of 0 or more, saw " + std::to_string(values[2]));
    }
    circles.push_back({values[0], values[1], values[2]});
    if (bar == std::string_view::npos) break;
    begin = bar + 1;
  }
  return circles;
}

void place_hit_shape(std::span<const HitCircle> circles, FishPose pose, std::span<PlacedCircle> out) noexcept {
  // Facing grows clockwise from +y, y up: turning (x, y) clockwise by a gives (x cos a + y sin a, -x sin a + y cos a).
  const SinCos t = kSinCos[static_cast<std::size_t>(table_index(pose.rotation_deg))];
  const std::size_t n = circles.size();
  const HitCircle* in = circles.data();
  PlacedCircle* to = out.data();
  for (std::size_t i = 0; i < n; ++i) {
    const double ox = in[i].x;
    const double oy = in[i].y;
    to[i] = {pose.x + ox * t.cos + oy * t.sin, pose.y - ox * t.sin + oy * t.cos, in[i].radius};
  }
}

std::vector<PlacedCircle> place_hit_shape(std::span<const HitCircle> circles, FishPose pose) {
  std::vector<PlacedCircle> out(circles.size());
  place_hit_shape(circles, pose, out);
  return out;
}

}  // namespace reef
