#include "modules/structure_count.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "modules/cpu_features.hpp"

#if REEF_X86_VECTOR_CODE
#include "modules/fast_path/x86/structure_count.hpp"
#elif defined(__aarch64__)
#include "modules/fast_path/arm/structure_count.hpp"
#endif

namespace reef {
namespace {

// The bytes from `i` on, one at a time.
void count_rest(const char* s, std::size_t i, std::size_t n, StructureCount& count) noexcept {
  for (; i < n; ++i) {
    const char c = s[i];
    count.open_braces += c == '{';
    count.separators += (c == ',') | (c == '}');
    count.line_feeds += c == '\n';
  }
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// The top bit set in each byte of `w` not equal to `c`, whatever else. Exact, since no carry crosses a byte.
inline std::uint64_t bytes_other(std::uint64_t w, char c) noexcept {
  const std::uint64_t x = w ^ (kEveryByte * static_cast<unsigned char>(c));
  return ((x & 0x7F7F7F7F7F7F7F7FULL) + 0x7F7F7F7F7F7F7F7FULL) | x;
}

// The sum of the eight bytes of `w`.
inline std::size_t sum_bytes(std::uint64_t w) noexcept {
  const std::uint64_t pairs = (w & 0x00FF00FF00FF00FFULL) + ((w >> 8) & 0x00FF00FF00FF00FFULL);
  return static_cast<std::size_t>((pairs * 0x0001000100010001ULL) >> 48);
}

// Whole words of eight bytes, each byte of three words counting the bytes of a word that are not of one class of
// character (fewer steps than counting those that are), up to 255 words before the bytes are summed and taken from
// the bytes counted. Gives the bytes it counted.
std::size_t count_words(const char* s, std::size_t n, StructureCount& count) noexcept {
  std::size_t i = 0;
  while (i + 8 <= n) {
    std::uint64_t other_opens = 0, other_separators = 0, other_lines = 0;
    const std::size_t words = std::min<std::size_t>((n - i) / 8, 255);
    for (std::size_t k = 0; k < words; ++k, i += 8) {
      std::uint64_t w;
      std::memcpy(&w, s + i, 8);
      other_opens += (bytes_other(w, '{') >> 7) & kEveryByte;
      other_separators += ((bytes_other(w, '}') & bytes_other(w, ',')) >> 7) & kEveryByte;
      other_lines += (bytes_other(w, '\n') >> 7) & kEveryByte;
    }
    count.open_braces += 8 * words - sum_bytes(other_opens);
    count.separators += 8 * words - sum_bytes(other_separators);
    count.line_feeds += 8 * words - sum_bytes(other_lines);
  }
  return i;
}

}  // namespace

namespace detail {

StructureCount count_structure_plain(std::string_view text) noexcept {
  StructureCount count;
  count_rest(text.data(), count_words(text.data(), text.size(), count), text.size(), count);
  return count;
}

}  // namespace detail

StructureCount count_structure(std::string_view text, bool with_kernels) noexcept {
  if (!with_kernels) return detail::count_structure_plain(text);
  const char* const s = text.data();
  const std::size_t n = text.size();
  StructureCount count;
  std::size_t i = 0;
#if REEF_X86_VECTOR_CODE
  i = detail::has_avx2() ? detail::x86::count_structure_avx2(s, n, count) : detail::x86::count_structure_sse2(s, n, count);
#elif defined(__aarch64__)
  i = detail::arm::count_structure_neon(s, n, count);
#endif
  count_rest(s, i, n, count);
  return count;
}

StructureCount count_reachable_structure(std::string_view text, std::uint32_t max_depth) noexcept {
  StructureCount count;
  std::uint32_t depth = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '"') {
      // A text runs to its closing quote; one that reaches a line end is refused there.
      while (++i < n && text[i] != '"' && text[i] != '\n') {
      }
      if (i == n || text[i] == '\n') break;
    } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
      const std::size_t end = text.find('\n', i);
      if (end == std::string_view::npos) break;
      i = end - 1;  // the line feed ends the comment and is not part of it
    } else if (c == '{') {
      if (++depth > max_depth) break;
      ++count.open_braces;
    } else if (c == '}') {
      ++count.separators;
      if (depth == 0 || --depth == 0) break;  // the module's table is closed: nothing more is stored
    } else if (c == ',') {
      ++count.separators;
    }
  }
  count.line_feeds = count_structure(text).line_feeds;
  return count;
}

}  // namespace reef
