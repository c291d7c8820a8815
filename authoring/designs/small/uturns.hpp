// The U-turns 10008 to 10011: a list of pieces a track, designs/small/uturns.toml, read by their design and their
// facts while the tool runs.
#pragma once

#include <cstdint>
#include <string_view>

#include <reef/modules/result.hpp>

#include "authoring/design_data.hpp"
#include "authoring/piece_file.hpp"

namespace reef::authoring::uturns {

/// The file of the U-turns' rows, from the root of the data tree.
inline constexpr std::string_view kFile = "designs/small/uturns.toml";

/// The file and the key of its rows.
inline constexpr pieces::PieceFile kRows{kFile, "uturns", SizeClass::small};

/// The row of track `id`, its `pieces`, or what keeps it from being read.
inline Result<DataRow> row(std::int32_t id) { return kRows.row(id); }

}  // namespace reef::authoring::uturns
