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

// One in each byte of `w` equal to `c`, zero in the others. Exact, since no carry crosses a byte.
inline std::uint64_t bytes_equal(std::uint64_t w, char c) noexcept {
  const std::uint64_t x = w ^ (kEveryByte * static_cast<unsigned char>(c));
  const std::uint64_t nonzero = ((x & 0x7F7F7F7F7F7F7F7FULL) + 0x7F7F7F7F7F7F7F7FULL) | x;
  return (~nonzero >> 7) & kEveryByte;
}

// The sum of the eight bytes of `w`.
inline std::size_t sum_bytes(std::uint64_t w) noexcept {
  const std::uint64_t pairs = (w & 0x00FF00FF00FF00FFULL) + ((w >> 8) & 0x00FF00FF00FF00FFULL);
  return static_cast<std::size_t>((pairs * 0x0001000100010001ULL) >> 48);
}

// Whole words of eight bytes, each byte of three words counting one class of character, up to 255 words before
// the bytes are summed. Gives the bytes it counted.
std::size_t count_words(const char* s, std::size_t n, StructureCount& count) noexcept {
  std::size_t i = 0;
  while (i + 8 <= n) {
    std::uint64_t opens = 0, separators = 0, lines = 0;
    const std::size_t words = std::min<std::size_t>((n - i) / 8, 255);
    for (std::size_t k = 0; k < words; ++k, i += 8) {
      std::uint64_t w;
      std::memcpy(&w, s + i, 8);
      opens += bytes_equal(w, '{');
      separators += bytes_equal(w, '}') + bytes_equal(w, ',');
      lines += bytes_equal(w, '\n');
    }
    count.open_braces += sum_bytes(opens);
    count.separators += sum_bytes(separators);
    count.line_feeds += sum_bytes(lines);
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
