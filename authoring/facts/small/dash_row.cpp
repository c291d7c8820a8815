/*
 * Turns one dash's row of pieces into a Dash, in two passes over the same list. The first takes
 * the pieces that fill a field of their own, at the top level only. The second, gather, collects
 * speeds, turns, headings and kinks, going down into fits as well. Faults gather in the row reader
 * and are returned in place of the Dash.
 */
#include "authoring/facts/small/dash_row.hpp"

#include <optional>
#include <span>
#include <string>

#include "authoring/designs/small/dashes.hpp"
#include "authoring/facts/piece_row.hpp"

namespace reef::authoring::dash_row {
namespace {

// The numbers the pieces of `list` give as numbers rather than as an unknown of a fit, into `d`, in laying order.
void gather(std::span<const DataPiece> list, Dash& d) {
  for (const DataPiece& p : list) {
    const DataValues& v = p.values;
    // A value left as an unknown is skipped without a placeholder, so later ones move up: speeds
    // of 12, an unknown and 8 give {12, 8}, and speed(1) is 8.
    const auto given = [&](const char* field) { return v.unknowns.count(field) == 0; };
    if ((p.name == "speed" && given("to"))) d.speeds.push_back(v.number("to"));
    if (p.name == "stair" && given("speed")) d.speeds.push_back(v.number("speed"));
    const bool bends = p.name == "bend" || p.name == "eased_bend" || p.name == "leaning_bend";
    // Only the part starting at 0 adds a turn; a later part, say from 5, would count the same bend
    // again.
    if (bends && v.whole("from") == 0) {
      if (given("by")) {
        d.turns.push_back(v.number("by"));
      } else if (const DataUnknown& u = v.unknowns.at("by"); u.rest_of) {
        d.turns.push_back(*u.rest_of);
      }
    }
    if (p.name == "eased_turn_to") d.headings.push_back(v.number("heading"));
    if (p.name == "kink") d.kinks.push_back(v.number("by"));
    // Recursing at the fit's own place keeps the laying order that lookups by index rely on.
    if (p.name == "fit") gather(v.pieces.at("pieces"), d);
  }
}

}  // namespace

Result<Dash> dash(std::int32_t id) {
  PieceRow r(dashes::kRows, id);
  Dash d{r.opening(), {}, {}, {}, {}, {}, {}, {}, false, 0, 0, {}, {}, 0};
  if (r.fault()) return *r.fault();
  for (const DataPiece& p : r.pieces()) {
    const DataValues& v = p.values;
    if (p.name == "pin") {
      const std::int32_t rotation = v.whole("rotation");
      // A negative rotation means the pin fixes the position alone.
      d.pins.push_back({v.whole("record"), v.whole("x"), v.whole("y"),
                        rotation < 0 ? std::nullopt : std::optional(rotation)});
    } else if (p.name == "lead_out") {
      d.lead_out = LeadOut{v.whole("dx"), v.whole("dy"), v.whole("steps"), v.whole("rotation")};
    } else if (p.name == "within") {
      d.within.push_back({v.whole("first"), v.whole("last"), v.whole("lo"), v.whole("hi")});
    } else if (p.name == "smooth") {
      d.course_end = v.whole("last");
    } else if (p.name == "longest_step") {
      d.longest_step = true;
    } else if (p.name == "fast_part") {
      d.fast_to = v.whole("to");
      for (const DataPiece& q : v.pieces.at("paces")) d.paces.push_back({q.values.whole("from"), q.values.number("speed")});
      if (const auto turns = v.pieces.find("turns"); turns != v.pieces.end()) {
        for (const DataPiece& t : turns->second) d.fast_turns.push_back(t.values.number("by"));
      }
    } else if (p.name == "slow_and_out") {
      d.total = v.whole("total");
    }
  }
  gather(r.pieces(), d);
  // Zero stands for not given, so either one is enough.
  if (d.opening.length == 0 && d.total == 0) r.lacks("a length or a slow_and_out's total");
  if (r.fault()) return *r.fault();
  return d;
}

}  // namespace reef::authoring::dash_row
