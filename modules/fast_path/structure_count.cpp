#include "modules/fast_path/structure_count.hpp"

#include "modules/fast_path/kernel_set.hpp"

namespace reef {

namespace detail {

void count_rest(const char* s, std::size_t i, std::size_t n, StructureCount& count) noexcept {
  for (; i < n; ++i) {
    const char c = s[i];
    count.open_braces += c == '{';
    count.separators += (c == ',') | (c == '}');
    count.line_feeds += c == '\n';
  }
}

}  // namespace detail

StructureCount count_structure(std::string_view text, bool with_kernels) noexcept {
  return (with_kernels ? detail::chosen_kernels() : detail::portable_kernels()).count_structure(text);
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
