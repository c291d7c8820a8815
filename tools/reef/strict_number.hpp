#pragma once

// Numbers on the command line mean what they say: plain decimal, in range, finite. Nothing is read in another base
// (010 is not 8, 0x3E9 not 1001), clamped into range, or taken from a prefix ("12abc").
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <string_view>

namespace reef::cli {

/// Reads `text` as a decimal integer from `min` to `max`: an optional '-', then digits without a leading zero
/// (0 itself aside). Returns an empty string and sets `out`, or says why not ("expected ..., saw ...").
std::string read_decimal(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& out);

/// Reads `text` as a finite decimal real: an optional '-', digits without a leading zero, and an optional '.'
/// with digits. No exponent, no "nan" or "inf". Returns an empty string and sets `out`, or says why not.
std::string read_real(std::string_view text, double& out);

/// A check for a CLI11 option or positional that lets only decimal integers from `min` to `max` through.
CLI::Validator decimal_in(std::int64_t min, std::int64_t max);

/// The largest track ID or kind number a command accepts: what a signed 32-bit integer holds.
inline constexpr std::int64_t kMaxId = 2147483647;

}  // namespace reef::cli
