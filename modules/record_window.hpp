#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "modules/cpu_features.hpp"

namespace reef::detail {

/// Where the parts of one compact record stand in the window of bytes that follows its '{': bit i of a mask stands
/// for byte i of the window. A compact record is what the record layout of the track modules writes,
/// "{-336,47,90,-2}": integers of one to seven digits without a leading zero, each with an optional '-', separated
/// by single commas, with an optional comma before the '}' and nothing else between the braces.
struct RecordShape {
  std::uint32_t starts = 0;  ///< the first byte of each integer, its '-' where it has one
  std::uint32_t ends = 0;    ///< the ',' or '}' after each integer (and a comma before '}', which ends none)
  int close = 0;             ///< the '}'; 0 when the window holds no compact record
  int next = 0;              ///< the next record's '{' after ",", blanks and line feeds; 0 when the window holds none
  std::uint32_t line_feeds = 0;  ///< the line feeds before `next`
};

// The window is looked at in one piece with AVX2; elsewhere the reader goes digit by digit.

/// Bytes of a window, and bytes that must be readable from its start: an integer beginning near the window's end is
/// read as one eight-byte word.
inline constexpr std::size_t kRecordWindowBytes = 32;
inline constexpr std::size_t kRecordWindowReach = kRecordWindowBytes + 8;

#if REEF_X86_VECTOR_CODE
/// Reads the window at `p` (just after a '{') and gives the shape of the compact record it holds, or a shape with
/// `close` 0 when it holds none: a record this does not take is one the reader reads the general way, which also
/// finds every error. Whole masks at once, so the cost does not grow with the digits and no branch depends on them.
[[gnu::always_inline]] REEF_AVX2 inline RecordShape record_shape(const char* p) noexcept {
  RecordShape out;
  const __m256i window = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const auto bytes_equal = [window](char c) REEF_AVX2 {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(window, _mm256_set1_epi8(c))));
  };

  const std::uint32_t closes = bytes_equal('}');
  if (closes == 0) return out;
  const int close = std::countr_zero(closes);
  if (close == 0) return out;  // "{}": the general way says why a table may not be empty
  const std::uint32_t body = (1u << close) - 1;

  // '0' to '9' moved to the bottom of the signed byte range, so one signed comparison finds them.
  const __m256i bias = _mm256_set1_epi8(static_cast<char>(0x80 - '0'));
  const __m256i below = _mm256_set1_epi8(static_cast<char>(-128 + 10));
  const auto digits =
      static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(below, _mm256_add_epi8(window, bias))));
  const std::uint32_t commas = bytes_equal(',');
  const std::uint32_t signs = bytes_equal('-') & body;
  if (((digits | commas | signs) & body) != body) return out;

  const std::uint32_t starts = ((commas << 1) | 1) & body;
  const std::uint32_t first_digits = (starts & ~signs) | (signs << 1);
  std::uint32_t run = digits & body;  // eight digits in a row: too long here
  run &= run >> 1;
  run &= run >> 2;
  run &= run >> 4;
  if ((signs & ~starts) != 0                                     // a '-' inside an integer
      || (first_digits & ~digits) != 0                           // an empty field, or a '-' without digits
      || (first_digits & bytes_equal('0') & (digits >> 1)) != 0  // a leading zero
      || run != 0) {
    return out;
  }

  out.starts = starts;
  out.ends = (commas & body) | (1u << close);
  out.close = close;
  // What follows: a comma, blanks and line feeds, and the next record's '{', all inside the window. First the way
  // the track layout writes it, a record to a line indented by four, in one look at seven bytes.
  if (close + 9 <= static_cast<int>(kRecordWindowBytes)) {
    std::uint64_t w;
    std::memcpy(&w, p + close + 1, 8);
    constexpr std::uint64_t kNextLine = 0x7B202020200A2CULL;  // ",\n    {" read as a little-endian word
    if constexpr (std::endian::native == std::endian::little) {
      if ((w & 0x00FFFFFFFFFFFFFFULL) == kNextLine) {
        out.next = close + 7;
        out.line_feeds = 1u << (close + 2);
        return out;
      }
    }
  }
  if (close + 2 < static_cast<int>(kRecordWindowBytes) && ((commas >> (close + 1)) & 1) != 0) {
    const std::uint32_t line_feeds = bytes_equal('\n');
    const std::uint32_t gap = bytes_equal(' ') | line_feeds;
    const std::uint32_t beyond = ~gap & (~0u << (close + 2));
    if (beyond != 0) {
      const int next = std::countr_zero(beyond);
      if (p[next] == '{') {
        out.next = next;
        out.line_feeds = line_feeds & ((1u << next) - 1);  // none stands before the comma
      }
    }
  }
  return out;
}

/// Reads the four integers of a record whose shape holds exactly four, all at once: writes to `out` four pairs of
/// 32-bit words, each the integer's offset (`at` plus its start in the window) and its value, in order. `p` is the
/// window's start, and the eight bytes before each integer's end must be readable.
[[gnu::always_inline]] REEF_AVX2 inline void read_four_integers(const char* p, const RecordShape& shape,
                                                                std::uint32_t at, void* out) noexcept {
  // Each integer's eight bytes up to its end, a 64-bit lane each. The first byte of the text is the highest
  // digit's, so a lane holds its integer's digits in its top bytes, after at least one byte that is not a digit:
  // the '-', ',' or '{' before them.
  std::uint32_t e = shape.ends;
  const int e0 = std::countr_zero(e);
  e &= e - 1;
  const int e1 = std::countr_zero(e);
  e &= e - 1;
  const int e2 = std::countr_zero(e);
  e &= e - 1;
  const int e3 = std::countr_zero(e);
  const auto word = [p](int end) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + end - 8)); };
  const __m256i words = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi64(word(e0), word(e1))),
                                                _mm_unpacklo_epi64(word(e2), word(e3)), 1);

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
  const __m128i integers = _mm256_castsi256_si128(_mm256_permute4x64_epi64(whole, 0x08));

  // An integer starts just after the comma that ends the one before it, the first at the window's start.
  const __m128i offsets =
      _mm_add_epi32(_mm_setr_epi32(0, e0 + 1, e1 + 1, e2 + 1), _mm_set1_epi32(static_cast<int>(at)));
  _mm_storeu_si128(static_cast<__m128i*>(out), _mm_unpacklo_epi32(offsets, integers));
  _mm_storeu_si128(static_cast<__m128i*>(out) + 1, _mm_unpackhi_epi32(offsets, integers));
}
#else
inline RecordShape record_shape(const char*) noexcept { return {}; }
inline void read_four_integers(const char*, const RecordShape&, std::uint32_t, void*) noexcept {}
#endif

}  // namespace reef::detail
