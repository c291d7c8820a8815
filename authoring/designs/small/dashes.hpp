// The small dashes: a list of pieces a track, designs/small/dashes.toml, read by their design and their facts while
// the tool runs.
#pragma once

#include <cstdint>
#include <string_view>

#include <reef/modules/result.hpp>

#include "authoring/design_data.hpp"
#include "authoring/piece_file.hpp"

namespace reef::authoring::dashes {

/// The file of the dashes' rows, from the root of the data tree.
inline constexpr std::string_view kFile = "designs/small/dashes.toml";

/// The file and the key of its rows.
inline constexpr pieces::PieceFile kRows{kFile, "dashes", SizeClass::small};

/// The row of track `id`, its `pieces`, or what keeps it from being read.
inline Result<DataRow> row(std::int32_t id) { return kRows.row(id); }

}  // namespace reef::authoring::dashes
