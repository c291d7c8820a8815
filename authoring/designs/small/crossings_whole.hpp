// The whole small crossings laid piece by piece, 30004, 30003 and 30054: a list of pieces a track,
// designs/small/whole_crossings.toml, read by their design and their facts while the tool runs.
#pragma once

#include <cstdint>
#include <string_view>

#include <reef/modules/result.hpp>

#include "authoring/design_data.hpp"
#include "authoring/piece_file.hpp"

namespace reef::authoring::whole_crossings {

/// The file of the crossings' rows, from the root of the data tree.
inline constexpr std::string_view kFile = "designs/small/whole_crossings.toml";

/// The file and the key of its rows.
inline constexpr pieces::PieceFile kRows{kFile, "crossings", SizeClass::small};

/// The row of track `id`, its `pieces`, or what keeps it from being read.
inline Result<DataRow> row(std::int32_t id) { return kRows.row(id); }

}  // namespace reef::authoring::whole_crossings
