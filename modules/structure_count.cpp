#include "modules/structure_count.hpp"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace reef {

StructureCount count_structure(std::string_view text) noexcept {
  StructureCount count;
  const char* const s = text.data();
  const std::size_t n = text.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}'), comma = _mm_set1_epi8(','),
                line_feed = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
  const auto sum_bytes = [zero](__m128i lanes) {
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) + static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
  };
  while (i + 16 <= n) {
    // Byte lanes count up to 255 before they are summed.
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
#endif
  for (; i < n; ++i) {
    const char c = s[i];
    count.open_braces += c == '{';
    count.separators += (c == ',') | (c == '}');
    count.line_feeds += c == '\n';
  }
  return count;
}

}  // namespace reef
