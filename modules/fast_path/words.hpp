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

// The digits that begin the little-endian word `w`: gives the bit index of the first byte that is none (8n + 7
// for n digits), and in `values` each digit byte before it turned into its value. A digit byte turns into 0 to 9 and
// no other byte does, and adding 0x76 to those alone leaves the top bit clear; a carry out of a byte only disturbs
// the bytes after the first that is no digit. The last byte is tagged apart: a digit there reads as none (63 for
// eight digits), and seven digits before a byte from 0xB0 to 0xB9 give 64. Neither ends an integer of a record.
inline int leading_digits(std::uint64_t w, std::uint64_t& values) noexcept {
  values = w ^ 0xB030303030303030ULL;
  return std::countr_zero((values | (values + 0x7676767676767676ULL)) & 0x8080808080808080ULL);
}

// The number spelled by the digit values below bit `bit` of `values` (as leading_digits gives them, short of 64),
// the first lowest: they are moved to the top of the word, so that the missing ones read as leading zeros (none
// gives 0). The shift is taken modulo 64, as the processors' own shifts take it, so that 64 costs nothing to allow.
inline std::uint32_t leading_digits_value(std::uint64_t values, int bit) noexcept {
  return combine_digits((values << ((63 - bit) & 63)) << 8);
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
