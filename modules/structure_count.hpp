#pragma once

#include <cstddef>
#include <string_view>

namespace reef {

/// How many of the characters that bound the value tree's size a text holds: every table opens with '{', every
/// value is followed by ',' or '}', and every line ends with a line feed. Comments and texts may add to the counts,
/// so they are upper bounds, which is what sizing the arena needs.
struct StructureCount {
  std::size_t open_braces = 0;
  std::size_t separators = 0;  // ',' and '}'
  std::size_t line_feeds = 0;
};

/// Counts them with the processor's vector kernels when `with_kernels` is true (AVX2 or SSE2 on x86-64, NEON on
/// 64-bit ARM), and otherwise, as on every other processor, eight bytes at a time in portable code.
StructureCount count_structure(std::string_view text, bool with_kernels = true) noexcept;

namespace detail {
/// The count in portable code alone, eight bytes at a time.
StructureCount count_structure_plain(std::string_view text) noexcept;
}  // namespace detail

}  // namespace reef
