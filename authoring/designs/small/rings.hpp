// The rings: one row per track, its circle, start, sense and rate as stated. The rows are data,
// designs/small/rings.toml, read by the rings' design, their facts and the relations while the tool runs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <reef/modules/result.hpp>

#include "authoring/design.hpp"

namespace reef::authoring::rings {

/// The file of the rings' rows, from the root of the data tree.
inline constexpr std::string_view kFile = "designs/small/rings.toml";

/// The pair member a ring is the image of: the other ring mirrored about x = `axis` over its first `records`
/// records, exactly, or to within a unit (`near`).
struct Mirror {
  std::int32_t of = 0;  // 0: no image
  std::int32_t axis = 0;
  std::int32_t records = 0;
  bool near = false;
};

/// One ring track: record 1 is (x, y) facing `rotation` on the circle of `radius` about (cx, cy); the fish runs
/// round it in `sense` at `rate` degrees per record on average over records 1 to `stated`, goes on round as long
/// as its length asks, then leaves along the tangent into a lead-out at `lead_out_speed`, `about` records in all.
struct Ring {
  std::int32_t id;
  double cx, cy, radius;
  std::int32_t x, y, rotation;
  Sense sense;
  double rate;
  std::int32_t stated;
  std::int32_t about;  // the stated length, laid exactly
  Mirror mirror = {};
  double half_every = 85.0;  // units of travel between half steps
  double lead_out_speed = 2.0;
  double keep_within = 2.0;   // units off the circle over the stated records
  double revolution = 900.0;  // records a revolution takes, about; 0: at the stated rate
};

/// The ring of track `id`, or what keeps its row from being read.
Result<Ring> ring(std::int32_t id);
/// Every ring in the file's order; or the first fault of the file or of a row.
Result<std::vector<Ring>> all();
/// The rings whose rows read clean, in the file's order.
std::vector<Ring> readable();

}  // namespace reef::authoring::rings
