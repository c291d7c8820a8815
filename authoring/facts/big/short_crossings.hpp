// The short big crossings as the descriptions give them alike, read from their rows of pieces
// (designs/big/short_crossings.toml) while the facts run: by their own facts and by the folder's, which lists their
// lengths.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <reef/modules/result.hpp>

#include "authoring/designs/big/member.hpp"
#include "authoring/pieces.hpp"
#include "tracks/track_shape.hpp"

namespace reef::authoring::big_facts {

/// Record `record`, at (x, y).
struct Where {
  std::int32_t record, x, y;
};

/// `steps` steps of (dx, dy).
struct Run {
  std::int32_t dx, dy, steps;
};

/// What the descriptions give of each short crossing alike: the listed length, record 1, the lead-in and the record
/// it ends on, where the fish comes into the field and the last record inside it, the lead-out at its facing and the
/// last record.
struct ShortCrossing {
  std::int32_t id;
  std::int32_t records;
  std::int32_t x, y, rotation;
  Run lead_in;
  Where lead_in_end;
  Where enters, leaves;
  Run lead_out;
  std::int32_t lead_out_rotation;
  std::int32_t last_x, last_y;
};

/// 10014, laid out by hand in its design file: what its description gives.
inline constexpr ShortCrossing kLaidByHand[] = {
    {.id = 10014, .records = 315, .x = -379, .y = 455, .rotation = 90, .lead_in = {6, 0, 37},
     .lead_in_end = {38, -157, 455}, .enters = {65, 4, 457}, .leaves = {261, 1034, 2}, .lead_out = {2, -5, 33},
     .lead_out_rotation = 155, .last_x = 1154, .last_y = -265},
};

/// The short crossing `id` as its row of pieces has it: its start, lead-in, lead-out and length; of the records it
/// pins or lays a line to, the first inside the field (where the fish comes in) and the last (where it leaves); and
/// the pin on its last record, with its facing. What keeps the row from saying so, said at the row.
inline Result<ShortCrossing> short_crossing(std::int32_t id) {
  for (const ShortCrossing& c : kLaidByHand) {
    if (c.id == id) return c;
  }
  const std::string_view file = big_rows::kShortCrossingsFile;
  const Result<DataRow> row = pieces::row_of(file, "tracks", SizeClass::big, id);
  if (!row) return row.error();
  const Result<pieces::Opening> opening = pieces::opening_of(*row, file, SizeClass::big);
  if (!opening) return opening.error();
  const pieces::Opening& o = *opening;
  const auto fault = [&](const std::string& what) {
    return Error{ErrorKind::invalid_value, "", row->at, track_name(SizeClass::big, id) + ": pieces: " + what,
                 std::string(file)};
  };
  const std::span<const DataPiece> list = row->pieces("pieces");
  const DataPiece* lead_out = pieces::first_of(list, "lead_out");
  if (lead_out == nullptr || o.length == 0) return fault("expected a lead_out and a length");
  std::vector<Where> stated;
  const DataPiece* last = nullptr;
  for (const DataPiece& p : list) {
    if (p.name != "pin" && p.name != "line_to") continue;
    const DataValues& v = p.values;
    stated.push_back({v.whole("record"), v.whole("x"), v.whole("y")});
    if (p.name == "pin" && v.whole("record") == o.length && v.whole("rotation") >= 0) last = &p;
  }
  if (last == nullptr) return fault("expected a pin on record " + std::to_string(o.length) + " with its rotation");
  std::sort(stated.begin(), stated.end(), [](const Where& a, const Where& b) { return a.record < b.record; });
  const auto inside = [](const Where& w) { return inside_field(TrackPoint{w.x, w.y, 0, kAux}); };
  const auto enters = std::find_if(stated.begin(), stated.end(), inside);
  const auto leaves = std::find_if(stated.rbegin(), stated.rend(), inside);
  if (enters == stated.end()) return fault("expected a pin or a line_to inside the field");
  const DataValues& out = lead_out->values;
  return ShortCrossing{.id = id,
                       .records = o.length,
                       .x = o.x,
                       .y = o.y,
                       .rotation = o.rotation,
                       .lead_in = {o.dx, o.dy, o.steps},
                       .lead_in_end = {o.steps + 1, o.x + o.dx * o.steps, o.y + o.dy * o.steps},
                       .enters = *enters,
                       .leaves = *leaves,
                       .lead_out = {out.whole("dx"), out.whole("dy"), out.whole("steps")},
                       .lead_out_rotation = last->values.whole("rotation"),
                       .last_x = last->values.whole("x"),
                       .last_y = last->values.whole("y")};
}

}  // namespace reef::authoring::big_facts
