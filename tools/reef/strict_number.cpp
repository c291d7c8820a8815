/*
 * Reads numbers from the command line by judging their spelling first and converting them
 * afterwards. digits_fault words the common mistakes, all_digits refuses whatever else is not a
 * digit, and std::from_chars then converts text already known to be well formed. Both readers
 * return their complaint as text and assign `out` only as the last step, so a refusal leaves the
 * caller's value unchanged.
 */
#include "tools/reef/strict_number.hpp"

#include <charconv>
#include <cmath>

namespace reef::cli {
namespace {

bool all_digits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

std::string saw(std::string_view text, std::string_view why) {
  return "saw '" + std::string(text) + "'" + (why.empty() ? "" : " (" + std::string(why) + ")");
}

// Why the unsigned part of a number is not plain decimal digits, or empty when it is.
std::string_view digits_fault(std::string_view digits) {
  if (digits.empty()) return "no digits";
  if (digits.front() == '+' || digits.front() == '-') return "one '-' at most, and no '+'";
  // Tested before the general digit check so that "0x3E9" is told about its base rather than
  // merely quoted.
  if (digits.size() > 1 && (digits[1] == 'x' || digits[1] == 'X' || digits[1] == 'b' || digits[1] == 'o')) {
    return "decimal digits only";
  }
  if (!all_digits(digits)) return "";  // the caller words what else stands there
  if (digits.size() > 1 && digits.front() == '0') return "a leading zero";
  return "";
}

}  // namespace

std::string read_decimal(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& out) {
  const std::string expected = "expected a decimal integer from " + std::to_string(min) + " to " + std::to_string(max);
  if (text.empty()) return expected + ", saw nothing";
  // Only one sign is removed: "--5" leaves "-5", which digits_fault then refuses.
  const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
  if (const std::string_view fault = digits_fault(digits); !fault.empty()) return expected + ", " + saw(text, fault);
  if (!all_digits(digits)) return expected + ", " + saw(text, "");
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow of 64 bits shows in `ec`, a value past the limits in the comparisons; with a maximum
  // of 4999, both "99999999999999999999" and "5000" end up as out of range.
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    return expected + ", " + saw(text, "out of range");
  }
  out = value;
  return "";
}

std::string read_real(std::string_view text, double& out) {
  const std::string expected = "expected a decimal number such as 12 or -40.5";
  if (text.empty()) return expected + ", saw nothing";
  const std::string_view number = text.front() == '-' ? text.substr(1) : text;
  const std::size_t point = number.find('.');
  // Without a point, npos makes this the whole number. "-40.5" gives "40", and ".5" gives an empty
  // part that is refused as having no digits.
  const std::string_view whole = number.substr(0, point);
  if (const std::string_view fault = digits_fault(whole); !fault.empty()) return expected + ", " + saw(text, fault);
  // A point demands digits after it, so "1." fails here on its empty fraction.
  if (!all_digits(whole) || (point != std::string_view::npos && !all_digits(number.substr(point + 1)))) {
    return expected + ", " + saw(text, "");
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return expected + ", " + saw(text, "out of range");
  }
  out = value;
  return "";
}

CLI::Validator decimal_in(std::int64_t min, std::int64_t max) {
  return CLI::Validator(
      [min, max](std::string& text) {
        std::int64_t ignored = 0;
        // CLI11 takes an empty result as a pass and any other as the error message. The value read
        // is dropped because CLI11 converts the text for the option itself.
        return read_decimal(text, min, max, ignored);
      },
      "", "decimal");
}

}  // namespace reef::cli
