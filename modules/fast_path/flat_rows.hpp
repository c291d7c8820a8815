#pragma once

// A module that is nothing but a handed-back list of records of four integers, the layout of every track module,
// read straight into rows of four: no value tree, no positions. Anything else, and every error, is left to the
// reader, which reads such a module to the same values.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <reef/modules/reader.hpp>

namespace reef::detail {

/// Where the rows go: asked once, before any is written, for room for `rows` rows of four integers; gives the
/// first of 4 * rows integers, none of which need be initialised.
struct RowRoom {
  std::int32_t* (*make)(void* context, std::size_t rows);
  void* context;
};

/// The records of `text` when it is `local NAME = { {a,b,c,d}, ... }` and `return NAME` in the compact record layout,
/// with blanks, tabs and line feeds between the parts and nothing else (no comment), read as `read_module` with
/// `limits` would read it and passing every limit it checks: gives the number of rows written to the room. Gives
/// nothing, having perhaps asked for room and written some of it, for any other module and where `limits.records`
/// is `grammar`.
std::optional<std::size_t> read_flat_rows(std::string_view text, const ReaderLimits& limits, RowRoom room);

}  // namespace reef::detail
