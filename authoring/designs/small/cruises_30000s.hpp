// Small cruises of the 30000 series: a list of pieces a track, designs/small/cruises_30000s.toml, read by their
// design and their facts while the tool runs.
#pragma once

#include <cstdint>
#include <string_view>

#include <reef/modules/result.hpp>

#include "authoring/design_data.hpp"

namespace reef::authoring::cruises_30000s {

/// The file of the cruises' rows, from the root of the data tree.
inline constexpr std::string_view kFile = "designs/small/cruises_30000s.toml";

/// The row of track `id`, its `pieces`, or what keeps it from being read.
Result<DataRow> row(std::int32_t id);

}  // namespace reef::authoring::cruises_30000s
