// The spins: one row per track, designs/small/spins.toml, read by their design and their facts while the tool runs.
#pragma once

#include <cstdint>
#include <string_view>

#include <reef/modules/result.hpp>

#include "authoring/design.hpp"

namespace reef::authoring::spins {

/// The file of the spins' rows, from the root of the data tree.
inline constexpr std::string_view kFile = "designs/small/spins.toml";

/// One spin: record 1 at (x, y) facing `rotation`, or the first `opening_records` records of track `opening_of`
/// (0: none); turning in place in `sense` at `rate` degrees per record with `phase`, until record `until`; held to
/// face `pin_rotation` at record `pin_record` (0: none); `total` records in all.
struct Spin {
  std::int32_t id;
  std::int32_t x = 0, y = 0, rotation = 0;
  std::int32_t opening_of = 0, opening_records = 0;
  Sense sense = Sense::clockwise;
  double rate = 0.5, phase = 0.0;
  std::int32_t until = 0;
  std::int32_t pin_record = 0, pin_rotation = 0;
  std::int32_t total = 0;
};

/// The spin of track `id`, or what keeps its row from being read.
Result<Spin> spin(std::int32_t id);

}  // namespace reef::authoring::spins
