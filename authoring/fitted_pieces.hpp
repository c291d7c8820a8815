// The pieces that are fitted rather than laid as given: each aims for a goal (a point on a record, facing a
// heading) and solves what the goal leaves open (where a turn splits, how a turn leans, a circle's rate). A goal no
// course meets is said as a miss of the field that states it, so that a design file's row can name its place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "authoring/design.hpp"

namespace reef::authoring::fitted {

/// Why a fitted piece cannot be laid: the field whose goal no course meets, and what was tried.
struct Miss {
  std::string_view field;
  std::string what;
};
using Fitted = std::optional<Miss>;

/// A goal: on (x, y) at record `record` facing `heading_deg`, at `speed` units per record. `side` says which way
/// the next piece turns (+1 clockwise, -1 counter-clockwise, 0: the way this one came), so that the written facing
/// lands on the stated degree from the side the course goes on from; `gentle` is the turn, in degrees per 6 units
/// of travel, above which a bend counts as sharp.
struct Aim {
  std::int32_t record, x, y;
  double heading_deg, speed;
  int side = 0;
  double gentle = 2.0;
};

/// An even turn over the first records at the aim's speed, then one arc onto the point. Of the splits that meet
/// the heading it takes the one whose arc runs nearest the speed and turns the same way as the first part.
Fitted reach(Design& d, const Aim& aim);

/// As `reach`, the long way round between close ends: straight on, 0.8 of the turn over `turn_records`, then
/// `reach` for the rest; the straight is the length that lets the whole run nearest the speed, one way round.
Fitted corner(Design& d, const Aim& aim, std::int32_t turn_records);

/// An eased turn by `by_deg` over `turn_records` records and `run` records on at the new facing, without half
/// steps, arriving on (x, y) at the aim's record: the course before it `reach`es the point those two start from,
/// facing the aim's heading.
Fitted ease_onto(Design& d, const Aim& aim, double by_deg, std::int32_t turn_records, std::int32_t run);

/// A turn by `by_deg` over `records` records at the current speed whose rate gathers in its middle or towards its
/// ends and leans towards its start or its end, both solved so that the turn ends on (x, y).
Fitted lean_to(Design& d, double by_deg, std::int32_t records, double x, double y);

/// Round the circle about (cx, cy) in `sense` to record `record`, at the rate from `slowest` to `fastest` degrees
/// of the circle a record that brings the fish to the bearing of (x, y) on it.
Fitted round_to(Design& d, double cx, double cy, Sense sense, std::int32_t record, double x, double y,
                double slowest, double fastest);

}  // namespace reef::authoring::fitted
