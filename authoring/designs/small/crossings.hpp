// The open small crossings: one row per track. The rows are data, designs/small/crossings.toml, read by the
// crossings' design, their facts and the relations while the tool runs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <reef/modules/result.hpp>

#include "authoring/design.hpp"
#include "authoring/design_data.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring::crossings {

/// The file of the crossings' rows, from the root of the data tree.
inline constexpr std::string_view kFile = "designs/small/crossings.toml";

/// An opening taken from another crossing: its first `lead_steps` + 1 records under `t` and then `then`, or the
/// whole of it (`whole`) with the rotation of those records set to the row's own.
struct Image {
  std::int32_t of = 0;  // 0: no image, the row lays its own opening
  Transform t = Transform::shift(0, 0);
  Transform then = Transform::shift(0, 0);
  UpAs up = UpAs::deg360;
  bool whole = false;
};

/// A record whose position the text states.
struct Pin {
  std::int32_t record = 0, x = 0, y = 0;
};

/// One open crossing. Record 1 is (x, y) facing `rotation`, and the lead-in is `lead_steps` steps of (dx, dy) at
/// that rotation; the course then runs at `speed`, straight along the rotation for `straight` records, turns by
/// `turn` degrees over `turn_records`, goes on at `then_speed` where one is given, and wanders to `total` records
/// in all before it leaves. Where the lead-in's step is the rounded rotation itself (a level or upright lead-in)
/// the straight course repeats that step until its first half step, so `half_step_first` puts that half step on
/// the first course step: the lead-in a reader sees then ends where the design's does. A row with an image takes
/// its opening from the other track, and record 1 is pinned to the row's.
struct Crossing : Opening {
  std::int32_t id = 0;
  std::int32_t about = 0;  // the stated length, "about N" records; 0 where only the series' range is stated
  Image image = {};
  double speed = 0.0;  // 0 with a whole image: no course of its own
  std::int32_t straight = 0;
  double turn = 0.0;
  std::int32_t turn_records = 0;
  double then_speed = 0.0;
  std::int32_t total = 0;
  bool half_step_first = false;
  bool avoid_up = false;  // the wander and the exit never face exactly up (only the listed tracks write 360)
  double end_beyond_min = 0.0, end_beyond_max = 0.0;  // 0: the fill's own
  bool half_steps_after_straight = false;  // the cadence starts where the straight part ends
  std::int32_t keep_rotations_through = 85;  // the rotations the opening fixes, left as laid
  Pin pin = {};
};

/// The crossing of track `id`, or what keeps its row from being read.
Result<Crossing> crossing(std::int32_t id);

}  // namespace reef::authoring::crossings
