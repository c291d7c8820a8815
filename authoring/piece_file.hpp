// A design file whose rows are each a track's `id` and its `pieces`: the one place its file, the key its rows stand
// under and its size class are named, for the design that lays its rows and the facts that read them.
#pragma once

#include <cstdint>
#include <string_view>

#include <reef/modules/result.hpp>

#include "authoring/design_data.hpp"

namespace reef::authoring::pieces {

struct PieceFile {
  std::string_view file, rows_key;
  SizeClass size;

  /// The row of track `id`, or what keeps it from being read.
  Result<DataRow> row(std::int32_t id) const;
};

}  // namespace reef::authoring::pieces
