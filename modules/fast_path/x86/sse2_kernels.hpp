#pragma once

// The kernels for x86-64 with SSE2, which every such processor has: the record window in two registers of sixteen
// bytes, the structure count sixteen bytes at a time, and a record of four integers out of the value tree in one
// look. Integers are converted by the portable kernel.

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "modules/fast_path/portable/portable_kernels.hpp"
#include "modules/fast_path/structure_count.hpp"

namespace reef::detail::x86 {

/// The 32 bytes after a record's '{', looked at in one piece: bit i of a mask stands for byte i.
class Sse2RecordWindow {
 public:
  static constexpr std::size_t kBytes = 32;

  [[gnu::always_inline]] explicit Sse2RecordWindow(const char* p) noexcept
      : low_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
        high_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p) + 1)) {}

  /// The bytes equal to `c`.
  [[gnu::always_inline]] std::uint32_t equal(char c) const noexcept {
    const __m128i byte = _mm_set1_epi8(c);
    return mask(_mm_cmpeq_epi8(low_, byte), _mm_cmpeq_epi8(high_, byte));
  }
  /// The bytes '0' to '9'.
  [[gnu::always_inline]] std::uint32_t digits() const noexcept {
    // '0' to '9' moved to the bottom of the signed byte range, so one signed comparison finds them.
    const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80 - '0'));
    const __m128i below = _mm_set1_epi8(static_cast<char>(-128 + 10));
    return mask(_mm_cmpgt_epi8(below, _mm_add_epi8(low_, bias)), _mm_cmpgt_epi8(below, _mm_add_epi8(high_, bias)));
  }

 private:
  [[gnu::always_inline]] static std::uint32_t mask(__m128i low, __m128i high) noexcept {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(low)) |
           static_cast<std::uint32_t>(_mm_movemask_epi8(high)) << 16;
  }

  __m128i low_, high_;
};

/// Counts the whole blocks of 16 bytes from the start of `s`; gives the bytes it counted. Byte lanes count up to
/// 255 blocks before they are summed.
[[gnu::always_inline]] inline std::size_t count_blocks_sse2(const char* s, std::size_t n,
                                                            StructureCount& count) noexcept {
  const __m128i open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}'), comma = _mm_set1_epi8(','),
                line_feed = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
  const auto sum_bytes = [zero](__m128i lanes) {
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  };
  std::size_t i = 0;
  while (i + 16 <= n) {
    __m128i opens = zero, separators = zero, lines = zero;
    const std::size_t blocks = std::min<std::size_t>((n - i) / 16, 255);
    for (std::size_t k = 0; k < blocks; ++k, i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      opens = _mm_sub_epi8(opens, _mm_cmpeq_epi8(v, open));
      separators = _mm_sub_epi8(separators, _mm_or_si128(_mm_cmpeq_epi8(v, close), _mm_cmpeq_epi8(v, comma)));
      lines = _mm_sub_epi8(lines, _mm_cmpeq_epi8(v, line_feed));
    }
    count.open_braces += sum_bytes(opens);
    count.separators += sum_bytes(separators);
    count.line_feeds += sum_bytes(lines);
  }
  return i;
}

/// `values` holds four values of the tree, each a 32-bit word of offset with the kind in its top two bits and a
/// 32-bit payload. When all four are integers (kind 0), copies their payloads to `out` and gives true.
[[gnu::always_inline]] inline bool four_integers_sse2(const RawValue* values, std::int32_t* out) noexcept {
  static_assert(sizeof(RawValue) == 8 && kOffsetBits == 30, "a value is a word of offset and kind, and a payload");
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 2));
  const __m128i both = _mm_or_si128(a, b);
  // A kind's two bits or-ed into the sign bit of its word: any of them set is a value of another kind.
  const __m128 kind_bits = _mm_castsi128_ps(_mm_or_si128(both, _mm_slli_epi32(both, 1)));
  if ((_mm_movemask_ps(kind_bits) & 0b0101) != 0) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), 0xDD)));
  return true;
}

/// The set as the record logic takes it.
struct Sse2Kernels {
  static constexpr std::string_view kName = "sse2";
  static constexpr bool kWideDoubles = false;
  static bool runs_here() noexcept { return true; }  // part of every x86-64 processor
  using RecordWindow = Sse2RecordWindow;
  [[gnu::always_inline]] static void read_four_integers(const char* p, const int (&ends)[4], std::uint32_t at,
                                                        void* out) noexcept {
    portable::read_four_integers(p, ends, at, out);
  }
  [[gnu::always_inline]] static std::size_t count_blocks(const char* s, std::size_t n, StructureCount& count) noexcept {
    return count_blocks_sse2(s, n, count);
  }
  [[gnu::always_inline]] static bool four_integers(const RawValue* values, std::int32_t* out) noexcept {
    return four_integers_sse2(values, out);
  }
};

}  // namespace reef::detail::x86
