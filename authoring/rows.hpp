// A family of tracks as a table: one row of named fields per track and one function that lays a row out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "authoring/registry.hpp"

namespace reef::authoring {

namespace rows_detail {

// Not constexpr: a lookup that reaches it stops the compile.
inline void no_row_with_that_id() {}

template <const auto& kRows, std::size_t I, auto kLayOut>
Design lay_row(Design design) {
  return kLayOut(std::move(design), kRows[I]);
}

template <const auto& kRows, auto kLayOut, std::size_t... I>
void register_rows(SizeClass size, const char* file, std::index_sequence<I...>) {
  (DesignRegistration(size, kRows[I].id, &lay_row<kRows, I, kLayOut>, file), ...);
}

}  // namespace rows_detail

/// The row of track `id` in a family table, found while compiling: an ID the table lacks does not compile.
template <typename Row, std::size_t N>
consteval const Row& row_of(const Row (&rows)[N], std::int32_t id) {
  for (const Row& r : rows) {
    if (r.id == id) return r;
  }
  rows_detail::no_row_with_that_id();
  return rows[0];
}

/// Registers the design of every row of `kRows` (rows with a field `id`) in the size class: each track is
/// `kLayOut(design, row)`, with `Design kLayOut(Design, const Row&)`.
template <const auto& kRows, auto kLayOut>
struct RowDesigns {
  RowDesigns(SizeClass size, const char* file) {
    rows_detail::register_rows<kRows, kLayOut>(size, file, std::make_index_sequence<std::size(kRows)>{});
  }
};

}  // namespace reef::authoring

#define REEF_ROWS_CONCAT_(a, b) a##b
#define REEF_ROWS_NAME_(size, line) REEF_ROWS_CONCAT_(reef_track_rows_##size##_, line)

/// Registers one design per row of a family table: `REEF_TRACK_ROWS(small, kSchool, lay_out_member);`.
#define REEF_TRACK_ROWS(size, rows, lay_out)                                                         \
  static const ::reef::authoring::RowDesigns<rows, lay_out> REEF_ROWS_NAME_(size, __LINE__)( \
      ::reef::SizeClass::size, __FILE__)
