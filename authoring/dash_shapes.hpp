// The shapes the dashes are laid with, for the kinds of piece that lay them: a bend gathered in a plateau and eased
// in and out, the fast part of paces and eased turns, the slow stretch round the middle with its jump and way out,
// and how a dash is smoothed where rounding at low speed leaves artefacts.
#pragma once

#include <cstdint>
#include <span>

#include "authoring/design.hpp"

namespace reef::authoring::dash_shapes {

/// A turn of `turn` degrees over `records` records, gathered in a plateau of `width` records centred `centre`
/// records into the piece and eased in and out over `ramp` records on each side. Easing keeps the direction of
/// travel smooth enough for every record's rotation to agree with its neighbours' positions.
struct Bend {
  double turn;
  std::int32_t records;
  double centre;
  double width;
  double ramp;
};

/// Lays bend `b`; `from` and `to` lay only that part of it (`to` < 0: to its end), so that a goal can be taken in
/// the middle of one.
void bend(Design& d, const Bend& b, std::int32_t from = 0, std::int32_t to = -1);

/// From the step arriving at record `from` on, the fast part runs at `speed`, changing abruptly.
struct Pace {
  std::int32_t from;
  double speed;
};

/// A turn of `deg` over the steps arriving at records `first` to `last`, eased in and out so that the facing keeps
/// agreeing with the direction of travel where the turn starts and stops.
struct Turn {
  std::int32_t first, last;
  double deg;
};

/// Lays the fast part from the last record to record `to`: its paces, with a half step about every 85 units
/// through each (the first 45 units in, so that a stair of 80 to 90 units has its half step in its middle), and
/// its turns, which may overlap. The facing leaves the lead-in's by `kink` at once, or with no kink by 0.6 degrees
/// into the first turn, so that the lead-in ends where it does.
void fast_part(Design& d, std::int32_t to, std::span<const Pace> paces, std::span<const Turn> turns, double kink);

/// The slow stretch at 2, steering round the middle of the field in `sense` (+1 clockwise, -1 counter-clockwise),
/// the jump back to `out_speed` with a turn of `out_turn`, and a straight run out of the field into the lead-out
/// after `extra`, `total` records in all: of the lengths of slow stretch that leave a lead-out of 17 steps or more
/// ending 200 to 400 units beyond an edge, the one ending nearest 300 beyond. Gives the last record of the slow
/// stretch (0, and `d` failed, where no length does).
std::int32_t slow_and_out(Design& d, double sense, double out_speed, double out_turn, Extra extra,
                          std::int32_t total);

/// How a dash finishes over records `first` to `last`, where low speed leaves rounding artefacts: a half step that
/// rounds to no move at all takes half of the next step, and where a slow record's rotation is more than 1.5
/// degrees off the direction from four records back to four ahead it is brought up to two degrees closer; a
/// deliberate sharp change of facing stays as designed. With `settle` false the rotations elsewhere stay as laid,
/// where a whole dash's pins fix them.
Finish smoothed(std::int32_t first, std::int32_t last, bool settle = true);

}  // namespace reef::authoring::dash_shapes
