#pragma once

#include <cstddef>
#include <cstdint>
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

/// Counts them with the kernels chosen for this processor when `with_kernels` is true, and otherwise with the
/// portable ones, eight bytes at a time.
StructureCount count_structure(std::string_view text, bool with_kernels = true) noexcept;

/// The same counts over the part of `text` a reader can store anything from, for sizing the arena of a module whose
/// raw counts ask for far more than its size: braces and separators inside comments and texts count for nothing,
/// and counting stops where reading must fail (a table nested deeper than `max_depth`, or anything but blanks and
/// comments after the module's table closes). Line feeds are counted over the whole text. Byte by byte.
StructureCount count_reachable_structure(std::string_view text, std::uint32_t max_depth) noexcept;

namespace detail {
/// Adds the bytes of `s` from `i` to `n` to `count`, one at a time: what a kernel's whole blocks leave over.
void count_rest(const char* s, std::size_t i, std::size_t n, StructureCount& count) noexcept;
}  // namespace detail

}  // namespace reef
