// The diagonal four: one row per member, designs/small/diagonal_four.toml, read by their design, their facts and
// the relations while the tool runs; what the four share is 10005's frame, laid out here.
#pragma once

#include <cstdint>
#include <string_view>

#include <reef/modules/result.hpp>

#include "authoring/transform.hpp"

namespace reef::authoring::diagonal {

/// The file of the four's rows, from the root of the data tree.
inline constexpr std::string_view kFile = "designs/small/diagonal_four.toml";

/// The lead-in of 10005's frame, which every member's is the image of: 81 steps of (3, -4).
inline constexpr std::int32_t kLeadDx = 3, kLeadDy = -4, kLeadSteps = 81;

/// A record a row states: at (x, y) facing `rotation` (`record` 0: none).
struct Pose {
  std::int32_t record = 0, x = 0, y = 0, rotation = 0;
};

/// One member: where its turn towards level begins, its swing, length and seed in 10005's frame; the map that
/// carries that frame to its side (`imaged` false: none, 10005 itself) and the move after it; and the records it
/// is held to.
struct Member {
  std::int32_t id;
  std::int32_t turn_from;
  double swing;
  std::int32_t total;
  std::uint32_t seed;
  bool imaged = false;
  Transform map = Transform::shift(0, 0);
  std::int32_t dx = 0, dy = 0;
  Pose start, pin, faces;
};

/// The member of track `id`, or what keeps its row from being read.
Result<Member> member(std::int32_t id);

}  // namespace reef::authoring::diagonal
