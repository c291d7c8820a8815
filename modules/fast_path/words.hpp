#pragma once

// Eight bytes of a module read as one little-endian word: runs of digits and of blanks found, and digits turned into
// their number, with no branch per byte. Portable code, the part of the record fast path every processor runs.

#include <bit>
#include <cstdint>
#include <cstring>

namespace reef::detail {

// The number spelled by eight digit bytes' low halves, read as one little-endian word, the first digit lowest:
// digits combine pairwise, then the pairs, then the fours, with no branch per digit.
inline std::uint32_t combine_digits(std::uint64_t d) noexcept {
  d = (d * 2561) >> 8;
  d = ((d & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
  return static_cast<std::uint32_t>(((d & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32);
}

// The number spelled by the `n` (1 to 7) decimal digits at `p`; the eight bytes at `p` must be readable. The digits
// are moved to the top of the word, so that the missing ones read as leading zeros.
inline std::uint32_t digits_value(const char* p, int n) noexcept {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return combine_digits((w & 0x0F0F0F0F0F0F0F0FULL) << (8 * (8 - n)));
}

// The number spelled by the `n` (1 to 7) decimal digits that end just before `end`; the eight bytes before `end`
// must be readable. The bytes before the digits are masked away, so that they read as leading zeros.
inline std::uint32_t digits_value_before(const char* end, int n) noexcept {
  // Digit bytes' low halves, only in the top n bytes.
  static constexpr std::uint64_t kKeep[9] = {0,
                                             0x0F00000000000000ULL,
                                             0x0F0F000000000000ULL,
                                             0x0F0F0F0000000000ULL,
                                             0x0F0F0F0F00000000ULL,
                                             0x0F0F0F0F0F000000ULL,
                                             0x0F0F0F0F0F0F0000ULL,
                                             0x0F0F0F0F0F0F0F00ULL,
                                             0x0F0F0F0F0F0F0F0FULL};
  std::uint64_t w;
  std::memcpy(&w, end - 8, 8);
  return combine_digits(w & kKeep[n]);
}

// The number of decimal digits that begin the eight bytes at `p` (8 when all are), and in `value` the number they
// spell when there are fewer than 8. Reads the bytes as one little-endian word: no branch per digit.
inline int leading_digits(const char* p, std::uint32_t& value) noexcept {
  if constexpr (std::endian::native != std::endian::little) {
    int n = 0;
    value = 0;
    while (n < 8 && p[n] >= '0' && p[n] <= '9') value = value * 10 + static_cast<std::uint32_t>(p[n++] - '0');
    return n;
  } else {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    // A digit byte maps to 0x33; a carry out of a non-digit byte only disturbs the bytes after it.
    const std::uint64_t tag =
        (w & 0xF0F0F0F0F0F0F0F0ULL) | (((w + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) >> 4);
    const std::uint64_t other = tag ^ 0x3333333333333333ULL;
    if (other == 0) return 8;
    const int n = std::countr_zero(other) / 8;
    if (n == 0) return 0;
    value = digits_value(p, n);
    return n;
  }
}

// The number of blanks (spaces) that begin the eight bytes at `p`: indentation is skipped a word at a time.
inline int leading_blanks(const char* p) noexcept {
  if constexpr (std::endian::native != std::endian::little) {
    int n = 0;
    while (n < 8 && p[n] == ' ') ++n;
    return n;
  } else {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    const std::uint64_t other = w ^ 0x2020202020202020ULL;
    return other == 0 ? 8 : std::countr_zero(other) / 8;
  }
}

}  // namespace reef::detail
