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

/// Counts them, thirty-two or sixteen bytes at a time where the processor allows.
StructureCount count_structure(std::string_view text) noexcept;

namespace detail {
/// The same without AVX2, sixteen bytes at a time: what processors without it use.
StructureCount count_structure_plain(std::string_view text) noexcept;
}  // namespace detail

}  // namespace reef
