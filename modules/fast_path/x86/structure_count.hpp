#pragma once

// The structure count's kernels for x86-64: sixteen bytes at a time with SSE2, which every such processor has, and
// thirty-two with AVX2 where the processor has it. Byte lanes count up to 255 blocks before they are summed.

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>

#include "modules/cpu_features.hpp"
#include "modules/structure_count.hpp"

namespace reef::detail::x86 {

/// Counts the whole blocks of 16 bytes from the start of `s`; gives the bytes it counted.
inline std::size_t count_structure_sse2(const char* s, std::size_t n, StructureCount& count) noexcept {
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

/// The same thirty-two bytes at a time; only where has_avx2() says so.
REEF_AVX2 inline std::size_t count_structure_avx2(const char* s, std::size_t n, StructureCount& count) noexcept {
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

}  // namespace reef::detail::x86
