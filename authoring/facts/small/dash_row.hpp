// What a dash's row of pieces (designs/small/dashes.toml) holds that its facts state, read through the facts' one
// reader of rows (authoring/facts/piece_row.hpp) while the facts run and gathered as a dash's facts take it: the
// opening, the records it is pinned to, the lead-out, the speeds and turns its pieces give as numbers (inside its
// fits too), the facings it is held within and, for an open dash, its fast part and length.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <reef/modules/result.hpp>

#include "authoring/pieces.hpp"

namespace reef::authoring::dash_row {

struct Pin {
  std::int32_t record, x, y;
  std::optional<std::int32_t> rotation;
};

struct LeadOut {
  std::int32_t dx, dy, steps, rotation;  // rotation -1: the last course record's
};

struct Within {
  std::int32_t first, last, lo, hi;
};

struct Pace {
  std::int32_t from;
  double speed;
};

struct Dash {
  pieces::Opening opening;          ///< record 1, the lead-in, its `faces` and its `length`
  std::vector<Pin> pins;            ///< its `pin` pieces, in the row's order
  std::optional<LeadOut> lead_out;  ///< its `lead_out`
  std::vector<double> speeds;       ///< every `speed.to` and `stair.speed` given as a number, in laying order
  /// Every `by` of a bend given as a number, and the whole turn of a bend that gives the rest of one (`"55 - turn"`:
  /// 55), in laying order; a bend laid in parts counts once.
  std::vector<double> turns;
  std::vector<double> headings;     ///< every `eased_turn_to.heading`, in laying order
  std::vector<double> kinks;        ///< every `kink.by`, in laying order
  std::vector<Within> within;       ///< its `within` pieces
  bool longest_step = false;        ///< whether it has a `longest_step`
  std::int32_t course_end = 0;      ///< the last record of its `smooth`, where a whole dash's course ends (0: none)
  std::int32_t fast_to = 0;         ///< an open dash's `fast_part.to` (0: none)
  std::vector<Pace> paces;          ///< its `fast_part.paces`
  std::vector<double> fast_turns;   ///< the `by` of its `fast_part.turns`
  std::int32_t total = 0;           ///< its `slow_and_out.total` (0: none)

  /// The last record of the lead-in.
  std::int32_t lead_end() const { return opening.steps + 1; }
  /// The record of pin `k` (from 0), or 0 where there is none.
  std::int32_t pin(std::size_t k) const { return k < pins.size() ? pins[k].record : 0; }
  /// Turn `k` (from 0), or 0.
  double turn(std::size_t k) const { return k < turns.size() ? turns[k] : 0.0; }
  /// Heading `k` (from 0), or 0.
  double heading(std::size_t k) const { return k < headings.size() ? headings[k] : 0.0; }
  /// Kink `k` (from 0), or 0.
  double kink(std::size_t k) const { return k < kinks.size() ? kinks[k] : 0.0; }
  /// The pin on the last record, where the row has a length and such a pin.
  const Pin* last_pin() const {
    for (const Pin& p : pins) {
      if (p.record == opening.length) return &p;
    }
    return nullptr;
  }
  /// Speed `k` (from 0), or 0.
  double speed(std::size_t k) const { return k < speeds.size() ? speeds[k] : 0.0; }
};

/// The row of dash `id`, or what keeps it from being read, or, where it lacks a start, a lead-in or a length, what
/// is wrong, said at the row.
Result<Dash> dash(std::int32_t id);

}  // namespace reef::authoring::dash_row
