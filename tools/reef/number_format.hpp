#pragma once

// Number formatting shared by the report commands (check, track, fish).
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace reef::cli {

/// 123004 as "123,004", for counts a reader takes in at a glance.
inline std::string group_digits(std::uint64_t n) {
  std::string digits = std::to_string(n);
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}

/// A count and its noun, which agree: "1 track", "0 tracks", "12,000 tracks". `plural` defaults to `one` + "s".
inline std::string counted(std::uint64_t n, std::string_view one, std::string_view plural = {}) {
  std::string noun(n == 1 ? one : plural);
  if (n != 1 && plural.empty()) noun = std::string(one) + "s";
  return group_digits(n) + " " + noun;
}

/// A real number with at most two decimals and no trailing zeros: 528, 487.5, -13.27.
inline std::string format_real(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

/// A step component with its sign, as track listings write steps: +6, 0, -5.
inline std::string signed_step(std::int64_t v) { return v > 0 ? "+" + std::to_string(v) : std::to_string(v); }

}  // namespace reef::cli
