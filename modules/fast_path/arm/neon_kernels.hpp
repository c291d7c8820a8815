#pragma once

// The kernels for 64-bit ARM with NEON, which every such processor has: the record window's 32 bytes in two
// registers, and a mask of a comparison gathered into one word by adding neighbouring lanes; four integers
// converted in two registers; the structure count thirty-two bytes at a time; a record of four integers out of the
// value tree in one look.

#include <arm_neon.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modules/fast_path/structure_count.hpp"
#include "modules/module_data.hpp"

namespace reef::detail::arm {

/// The 32 bytes after a record's '{', looked at in one piece: bit i of a mask stands for byte i.
class NeonRecordWindow {
 public:
  static constexpr std::size_t kBytes = 32;

  [[gnu::always_inline]] explicit NeonRecordWindow(const char* p) noexcept
      : low_(vld1q_u8(reinterpret_cast<const std::uint8_t*>(p))),
        high_(vld1q_u8(reinterpret_cast<const std::uint8_t*>(p) + 16)) {}

  /// The bytes equal to `c`.
  [[gnu::always_inline]] std::uint32_t equal(char c) const noexcept {
    const uint8x16_t byte = vdupq_n_u8(static_cast<std::uint8_t>(c));
    return mask(vceqq_u8(low_, byte), vceqq_u8(high_, byte));
  }
  /// The bytes '0' to '9'.
  [[gnu::always_inline]] std::uint32_t digits() const noexcept {
    const uint8x16_t zero = vdupq_n_u8('0'), nine = vdupq_n_u8(9);
    return mask(vcleq_u8(vsubq_u8(low_, zero), nine), vcleq_u8(vsubq_u8(high_, zero), nine));
  }
  /// The bytes equal to each of four, in one gathering: the four masks of equal(), in order.
  [[gnu::always_inline]] std::array<std::uint32_t, 4> equal_four(char a, char b, char c, char d) const noexcept {
    const uint8x16_t bits = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const auto pairs = [&](char x) {
      const uint8x16_t byte = vdupq_n_u8(static_cast<std::uint8_t>(x));
      return vpaddq_u8(vandq_u8(vceqq_u8(low_, byte), bits), vandq_u8(vceqq_u8(high_, byte), bits));
    };
    // Each round adds neighbours: the four masks end up side by side, four bytes each.
    const uint8x16_t sums = vpaddq_u8(vpaddq_u8(pairs(a), pairs(b)), vpaddq_u8(pairs(c), pairs(d)));
    const uint64x2_t words = vreinterpretq_u64_u8(sums);
    const std::uint64_t first = vgetq_lane_u64(words, 0), second = vgetq_lane_u64(words, 1);
    return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(first >> 32),
            static_cast<std::uint32_t>(second), static_cast<std::uint32_t>(second >> 32)};
  }

 private:
  // One bit of each lane that is all ones: each lane keeps its own bit of its group of eight, and three rounds of
  // adding neighbours leave the four bytes of the mask side by side.
  [[gnu::always_inline]] static std::uint32_t mask(uint8x16_t low, uint8x16_t high) noexcept {
    const uint8x16_t bits = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    uint8x16_t sum = vpaddq_u8(vandq_u8(low, bits), vandq_u8(high, bits));
    sum = vpaddq_u8(sum, sum);
    sum = vpaddq_u8(sum, sum);
    return vgetq_lane_u32(vreinterpretq_u32_u8(sum), 0);
  }

  uint8x16_t low_, high_;
};

/// The values of four integers at once, in order. Integer k ends just before `p + ends[k]`, and the eight bytes
/// before each end must be readable; each begins just after the byte that ends the one before it, the first at `p`.
[[gnu::always_inline]] inline uint32x4_t four_values_neon(const char* p, const int (&ends)[4]) noexcept {
  // Each integer's eight bytes up to its end, a 64-bit lane each: its digits in the top bytes, after at least one
  // byte that is not a digit, the '-', ',' or '{' before them.
  const std::uint8_t* const before_p = reinterpret_cast<const std::uint8_t*>(p) - 8;  // within the text's reach
  const auto word = [before_p](int end) { return vld1_u8(before_p + end); };
  const uint8x16_t words[2] = {vcombine_u8(word(ends[0]), word(ends[1])), vcombine_u8(word(ends[2]), word(ends[3]))};
  uint32x4_t fours[2];       // each integer's high four digits and its low four, side by side
  uint64x2_t negatives[2];   // all ones in the lane of an integer that is negative
  for (int k = 0; k < 2; ++k) {
    const uint8x16_t w = words[k];
    // Bytes that are not digits, spread down to every lower byte of the lane: what is left above is the integer.
    const uint8x16_t offsets = vsubq_u8(w, vdupq_n_u8('0'));
    const uint64x2_t other = vreinterpretq_u64_u8(vcgtq_u8(offsets, vdupq_n_u8(9)));
    uint64x2_t before = vorrq_u64(other, vshrq_n_u64(other, 8));
    before = vorrq_u64(before, vshrq_n_u64(before, 16));
    before = vorrq_u64(before, vshrq_n_u64(before, 32));
    // Above them every byte is a digit, its value the byte less '0'.
    const uint8x16_t digits = vbicq_u8(offsets, vreinterpretq_u8_u64(before));
    // The byte just before the digits is a '-' in a lane whose integer is negative.
    const uint64x2_t lead = vbicq_u64(before, vshrq_n_u64(before, 8));
    const uint64x2_t minus = vandq_u64(lead, vreinterpretq_u64_u8(vceqq_u8(w, vdupq_n_u8('-'))));
    negatives[k] = vtstq_u64(minus, minus);
    // Digits to pairs, pairs to fours; the first byte of a lane is the highest digit.
    const uint8x16_t tens = {10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1};
    const uint16x8_t hundreds = {100, 1, 100, 1, 100, 1, 100, 1};
    fours[k] = vpaddlq_u16(vmulq_u16(vpaddlq_u8(vmulq_u8(digits, tens)), hundreds));
  }
  // The high fours of all four integers, and the low ones, make the whole integers in one multiplication.
  const uint32x4_t magnitudes = vmlaq_n_u32(vuzp2q_u32(fours[0], fours[1]), vuzp1q_u32(fours[0], fours[1]), 10000);
  const uint32x4_t negative =
      vuzp1q_u32(vreinterpretq_u32_u64(negatives[0]), vreinterpretq_u32_u64(negatives[1]));
  // (x ^ n) - n: x when n is 0, -x when n is all ones.
  return vsubq_u32(veorq_u32(magnitudes, negative), negative);
}

/// Reads four integers at once: writes to `out` four pairs of 32-bit words, each the integer's offset (`at` plus
/// `start`) and its value, in order; `p` and `ends` as for four_values_neon.
[[gnu::always_inline]] inline void read_four_integers_neon(const char* p, const int (&ends)[4], std::uint32_t at,
                                                           void* out) noexcept {
  const uint32x4_t values = four_values_neon(p, ends);

  // An integer starts just after the byte that ends the one before it, the first at the window's start.
  const std::uint32_t starts[4] = {at, at + static_cast<std::uint32_t>(ends[0]) + 1,
                                   at + static_cast<std::uint32_t>(ends[1]) + 1,
                                   at + static_cast<std::uint32_t>(ends[2]) + 1};
  vst2q_u32(static_cast<std::uint32_t*>(out), (uint32x4x2_t{{vld1q_u32(starts), values}}));
}

/// Counts the whole blocks of 32 bytes from the start of `s`; gives the bytes it counted. Each byte lane counts
/// for both halves of a block, up to 127 blocks before the lanes are summed.
[[gnu::always_inline]] inline std::size_t count_blocks_neon(const char* s, std::size_t n, StructureCount& count) noexcept {
  const uint8x16_t open = vdupq_n_u8('{'), close = vdupq_n_u8('}'), comma = vdupq_n_u8(','),
                   line_feed = vdupq_n_u8('\n');
  const auto* const bytes = reinterpret_cast<const std::uint8_t*>(s);
  std::size_t i = 0;
  while (i + 32 <= n) {
    uint8x16_t opens = vdupq_n_u8(0), separators = opens, lines = opens;
    const std::size_t blocks = std::min<std::size_t>((n - i) / 32, 127);
    for (std::size_t k = 0; k < blocks; ++k, i += 32) {
      // A comparison's lanes are all ones where it holds: subtracting them adds one.
      const uint8x16_t a = vld1q_u8(bytes + i), b = vld1q_u8(bytes + i + 16);
      opens = vsubq_u8(vsubq_u8(opens, vceqq_u8(a, open)), vceqq_u8(b, open));
      separators = vsubq_u8(separators, vorrq_u8(vceqq_u8(a, close), vceqq_u8(a, comma)));
      separators = vsubq_u8(separators, vorrq_u8(vceqq_u8(b, close), vceqq_u8(b, comma)));
      lines = vsubq_u8(vsubq_u8(lines, vceqq_u8(a, line_feed)), vceqq_u8(b, line_feed));
    }
    count.open_braces += vaddlvq_u8(opens);
    count.separators += vaddlvq_u8(separators);
    count.line_feeds += vaddlvq_u8(lines);
  }
  return i;
}

/// `values` holds four values of the tree, each a 32-bit word of offset with the kind in its top two bits and a
/// 32-bit payload. When all four are integers (kind 0), copies their payloads to `out` and gives true.
[[gnu::always_inline]] inline bool four_integers_neon(const RawValue* values, std::int32_t* out) noexcept {
  static_assert(sizeof(RawValue) == 8 && kOffsetBits == 30, "a value is a word of offset and kind, and a payload");
  // The offset words apart from the payloads.
  const uint32x4x2_t pairs = vld2q_u32(reinterpret_cast<const std::uint32_t*>(values));
  if (vmaxvq_u32(pairs.val[0]) >> 30 != 0) return false;
  vst1q_s32(out, vreinterpretq_s32_u32(pairs.val[1]));
  return true;
}

/// The set as the record logic takes it.
struct NeonKernels {
  static constexpr std::string_view kName = "neon";
  static constexpr bool kWideDoubles = false;
  static constexpr bool kSpareRegisters = true;  // thirty-one: a loop's constants stay in them
  static bool runs_here() noexcept { return true; }  // part of every 64-bit ARM processor
  using RecordWindow = NeonRecordWindow;
  [[gnu::always_inline]] static void read_four_integers(const char* p, const int (&ends)[4], std::uint32_t at,
                                                        void* out) noexcept {
    read_four_integers_neon(p, ends, at, out);
  }
  [[gnu::always_inline]] static void read_four_values(const char* p, const int (&ends)[4], std::int32_t* out) noexcept {
    vst1q_s32(out, vreinterpretq_s32_u32(four_values_neon(p, ends)));
  }
  [[gnu::always_inline]] static std::size_t count_blocks(const char* s, std::size_t n, StructureCount& count) noexcept {
    return count_blocks_neon(s, n, count);
  }
  [[gnu::always_inline]] static bool four_integers(const RawValue* values, std::int32_t* out) noexcept {
    return four_integers_neon(values, out);
  }
};

}  // namespace reef::detail::arm
