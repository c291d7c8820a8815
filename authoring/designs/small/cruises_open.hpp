// The small cruises whose opening alone is fixed: one row per track. The rows are data,
// designs/small/cruises_open.toml, read by the cruises' design and by their facts while the tool runs.
#pragma once

#include <cstdint>
#include <string_view>

#include <reef/modules/result.hpp>

#include "authoring/design_data.hpp"

namespace reef::authoring::open_cruises {

/// The file of the open cruises' rows, from the root of the data tree.
inline constexpr std::string_view kFile = "designs/small/cruises_open.toml";

/// One open cruise: record 1 is (x, y) facing `rotation`, the lead-in `lead_steps` steps of (dx, dy); the course at
/// `speed` turns by `turn_by` degrees by record `turn_until`, then holds `hold_facing` through `hold_until` (0:
/// no hold), then turns by `then_by` over `then_records` (0: no such turn), and wanders to `total` records, about
/// `about` as stated (0: none stated). Where the last turn is `exact` (a hold always is), the record it ends on faces
/// as the turns add up, as stated.
struct Cruise : Opening {
  std::int32_t id = 0;
  double speed = 0.0;
  double turn_by = 0.0;
  std::int32_t turn_until = 0;
  std::int32_t hold_facing = 0, hold_until = 0;
  double then_by = 0.0;
  std::int32_t then_records = 0;
  bool exact = false;
  std::int32_t about = 0;
  std::int32_t total = 0;
};

/// Where the course's last turn or hold leaves it: the record it ends on and the facing there, 1 to 360.
struct Facing {
  std::int32_t record, rotation;
};
Facing ends_facing(const Cruise& c);

/// The cruise of track `id`, or what keeps its row from being read.
Result<Cruise> cruise(std::int32_t id);

}  // namespace reef::authoring::open_cruises
