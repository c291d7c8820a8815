#pragma once

// The kernels for x86-64 processors with AVX2, asked for at run time: the record window's 32 bytes in one
// register, a mask a comparison; four integers converted in one register; the structure count thirty-two bytes at
// a time. Every function here runs only where has_avx2() says so.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "modules/fast_path/structure_count.hpp"
#include "modules/fast_path/x86/cpu_features.hpp"
#include "modules/fast_path/x86/sse2_kernels.hpp"

namespace reef::detail::x86 {

/// The 32 bytes after a record's '{', looked at in one piece: bit i of a mask stands for byte i.
class Avx2RecordWindow {
 public:
  static constexpr std::size_t kBytes = 32;

  [[gnu::always_inline]] REEF_AVX2 explicit Avx2RecordWindow(const char* p) noexcept
      : bytes_(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))) {}

  /// The bytes equal to `c`.
  [[gnu::always_inline]] REEF_AVX2 std::uint32_t equal(char c) const noexcept {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes_, _mm256_set1_epi8(c))));
  }
  /// The bytes '0' to '9'.
  [[gnu::always_inline]] REEF_AVX2 std::uint32_t digits() const noexcept {
    // '0' to '9' moved to the bottom of the signed byte range, so one signed comparison finds them.
    const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80 - '0'));
    const __m256i below = _mm256_set1_epi8(static_cast<char>(-128 + 10));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(below, _mm256_add_epi8(bytes_, bias))));
  }

 private:
  __m256i bytes_;
};

/// The values of four integers at once, in order, in the four 32-bit lanes. Integer k ends just before
/// `p + ends[k]`, and the eight bytes before each end must be readable; each begins just after the byte that ends
/// the one before it, the first at `p`.
[[gnu::always_inline]] REEF_AVX2 inline __m128i four_values_avx2(const char* p, const int (&ends)[4]) noexcept {
  // Each integer's eight bytes up to its end, a 64-bit lane each. The first byte of the text is the highest
  // digit's, so a lane holds its integer's digits in its top bytes, after at least one byte that is not a digit:
  // the '-', ',' or '{' before them.
  const auto word = [p](int end) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + end - 8)); };
  const __m256i words =
      _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi64(word(ends[0]), word(ends[1]))),
                              _mm_unpacklo_epi64(word(ends[2]), word(ends[3])), 1);

  // Bytes that are not digits, spread down to every lower byte of the lane: what is left above is the integer.
  const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80 - '0'));
  const __m256i last_digit = _mm256_set1_epi8(static_cast<char>(-128 + 9));
  const __m256i other = _mm256_cmpgt_epi8(_mm256_add_epi8(words, bias), last_digit);
  __m256i before = _mm256_or_si256(other, _mm256_srli_epi64(other, 8));
  before = _mm256_or_si256(before, _mm256_srli_epi64(before, 16));
  before = _mm256_or_si256(before, _mm256_srli_epi64(before, 32));
  const __m256i values = _mm256_andnot_si256(before, _mm256_and_si256(words, _mm256_set1_epi8(0x0F)));
  // The byte just before the digits is a '-' in a lane whose integer is negative.
  const __m256i lead = _mm256_andnot_si256(_mm256_srli_epi64(before, 8), before);
  const __m256i minus = _mm256_and_si256(lead, _mm256_cmpeq_epi8(words, _mm256_set1_epi8('-')));
  const __m256i positive = _mm256_cmpeq_epi64(minus, _mm256_setzero_si256());

  // Digits to pairs, pairs to fours, with the sign on both fours, then fours to the whole integer.
  __m256i fours =
      _mm256_madd_epi16(_mm256_maddubs_epi16(values, _mm256_set1_epi16(0x010A)), _mm256_set1_epi32(0x00010064));
  fours = _mm256_sub_epi32(positive, _mm256_xor_si256(fours, positive));  // p - (x ^ p): x when p is all ones, else -x
  const __m256i whole = _mm256_madd_epi16(_mm256_packs_epi32(fours, fours), _mm256_set1_epi32(0x00012710));
  // whole holds (v0, v1, v0, v1 | v2, v3, v2, v3): the first two words of each half, side by side.
  return _mm256_castsi256_si128(_mm256_permute4x64_epi64(whole, 0x08));
}

/// Reads four integers at once: writes to `out` four pairs of 32-bit words, each the integer's offset (`at` plus
/// `start`) and its value, in order; `p` and `ends` as for four_values_avx2.
[[gnu::always_inline]] REEF_AVX2 inline void read_four_integers_avx2(const char* p, const int (&ends)[4],
                                                                     std::uint32_t at, void* out) noexcept {
  const __m128i integers = four_values_avx2(p, ends);
  // An integer starts just after the byte that ends the one before it, the first at the window's start.
  const __m128i offsets =
      _mm_add_epi32(_mm_setr_epi32(0, ends[0] + 1, ends[1] + 1, ends[2] + 1), _mm_set1_epi32(static_cast<int>(at)));
  _mm_storeu_si128(static_cast<__m128i*>(out), _mm_unpacklo_epi32(offsets, integers));
  _mm_storeu_si128(static_cast<__m128i*>(out) + 1, _mm_unpackhi_epi32(offsets, integers));
}

/// Counts the whole blocks of 32 bytes from the start of `s`; gives the bytes it counted. Byte lanes count up to
/// 255 blocks before they are summed.
[[gnu::always_inline]] REEF_AVX2 inline std::size_t count_blocks_avx2(const char* s, std::size_t n,
                                                                      StructureCount& count) noexcept {
  const __m256i open = _mm256_set1_epi8('{'), close = _mm256_set1_epi8('}'), comma = _mm256_set1_epi8(','),
                line_feed = _mm256_set1_epi8('\n'), zero = _mm256_setzero_si256();
  const auto sum_bytes = [zero](__m256i lanes) REEF_AVX2 {
    const __m256i sums = _mm256_sad_epu8(lanes, zero);
    return static_cast<std::size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                    _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
  };
  std::size_t i = 0;
  while (i + 32 <= n) {
    __m256i opens = zero, separators = zero, lines = zero;
    const std::size_t blocks = std::min<std::size_t>((n - i) / 32, 255);
    for (std::size_t k = 0; k < blocks; ++k, i += 32) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      opens = _mm256_sub_epi8(opens, _mm256_cmpeq_epi8(v, open));
      separators =
          _mm256_sub_epi8(separators, _mm256_or_si256(_mm256_cmpeq_epi8(v, close), _mm256_cmpeq_epi8(v, comma)));
      lines = _mm256_sub_epi8(lines, _mm256_cmpeq_epi8(v, line_feed));
    }
    count.open_braces += sum_bytes(opens);
    count.separators += sum_bytes(separators);
    count.line_feeds += sum_bytes(lines);
  }
  return i;
}

/// The set as the record logic takes it.
struct Avx2Kernels {
  static constexpr std::string_view kName = "avx2";
  static constexpr bool kWideDoubles = true;
  static bool runs_here() noexcept { return has_avx2(); }
  using RecordWindow = Avx2RecordWindow;
  [[gnu::always_inline]] REEF_AVX2 static void read_four_integers(const char* p, const int (&ends)[4],
                                                                  std::uint32_t at, void* out) noexcept {
    read_four_integers_avx2(p, ends, at, out);
  }
  [[gnu::always_inline]] REEF_AVX2 static void read_four_values(const char* p, const int (&ends)[4],
                                                                std::int32_t* out) noexcept {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), four_values_avx2(p, ends));
  }
  [[gnu::always_inline]] REEF_AVX2 static std::size_t count_blocks(const char* s, std::size_t n,
                                                                   StructureCount& count) noexcept {
    return count_blocks_avx2(s, n, count);
  }
  [[gnu::always_inline]] static bool four_integers(const RawValue* values, std::int32_t* out) noexcept {
    return four_integers_sse2(values, out);
  }
};

}  // namespace reef::detail::x86
