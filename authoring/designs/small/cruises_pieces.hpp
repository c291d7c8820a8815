// The small cruises laid piece by piece (the 30000 series, 10002 and 10013): a list of pieces a track,
// designs/small/cruises_pieces.toml, read by their design and their facts while the tool runs.
#pragma once

#include <cstdint>
#include <string_view>

#include <reef/modules/result.hpp>

#include "authoring/design_data.hpp"
#include "authoring/piece_file.hpp"

namespace reef::authoring::piece_cruises {

/// The file of the cruises' rows, from the root of the data tree.
inline constexpr std::string_view kFile = "designs/small/cruises_pieces.toml";

/// The file and the key of its rows.
inline constexpr pieces::PieceFile kRows{kFile, "cruises", SizeClass::small};

/// The row of track `id`, its `pieces`, or what keeps it from being read.
inline Result<DataRow> row(std::int32_t id) { return kRows.row(id); }

}  // namespace reef::authoring::piece_cruises
