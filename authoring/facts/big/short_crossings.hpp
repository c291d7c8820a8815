// The short big crossings as the descriptions give them alike, read from their rows of pieces
// (designs/big/short_crossings.toml) while the facts run: by their own facts and by the folder's, which lists their
// lengths.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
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

/// A record its row states: where it lies (a pin or a line's end), its facing (a pin's, or `faces`), or both; -1
/// where the row says nothing of it.
struct StatedRecord {
  std::int32_t record;
  std::int32_t x = -1, y = -1, rotation = -1;
  bool placed() const { return x != -1 || y != -1; }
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
  std::vector<StatedRecord> stated;  ///< every record the row pins, faces or lays a line to, by record
  bool split = false;                       ///< the extra record is a split lead-out step, not a repeat
  std::int32_t split_dx = 0, split_dy = 0;  ///< a split's first short step where the row gives it
  std::vector<StatedRecord> reached;              ///< the facings the finish has first reached on their records
  std::int32_t rising_first = 0, rising_last = 0;  ///< the records over which the finish holds the facing rising
};

/// The short crossing `id` as its row of pieces has it: its start, lead-in, lead-out and length; the records it pins,
/// faces or lays a line to, and of those the first inside the field (where the fish comes in) and the last (where it
/// leaves); and the pin on its last record, with its facing. What keeps the row from saying so, said at the row.
inline Result<ShortCrossing> short_crossing(std::int32_t id) {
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
  std::vector<StatedRecord> stated, reached;
  std::pair<std::int32_t, std::int32_t> rising = {0, 0};
  const DataPiece* last = nullptr;
  for (const DataPiece& p : list) {
    const DataValues& v = p.values;
    if (p.name == "pin") stated.push_back({v.whole("record"), v.whole("x"), v.whole("y"), v.whole("rotation")});
    if (p.name == "line_to") stated.push_back({v.whole("record"), v.whole("x"), v.whole("y")});
    if (p.name == "faces") stated.push_back({.record = v.whole("record"), .rotation = v.whole("rotation")});
    if (p.name == "pin" && v.whole("record") == o.length && v.whole("rotation") >= 0) last = &p;
    if (p.name == "reached") reached.push_back({.record = v.whole("record"), .rotation = v.whole("rotation")});
    if (p.name == "rising") rising = {v.whole("first"), v.whole("last")};
  }
  if (last == nullptr) return fault("expected a pin on record " + std::to_string(o.length) + " with its rotation");
  std::stable_sort(stated.begin(), stated.end(), [](const StatedRecord& a, const StatedRecord& b) { return a.record < b.record; });
  const auto inside = [](const StatedRecord& w) { return w.placed() && inside_field(TrackPoint{w.x, w.y, 0, kAux}); };
  const auto enters = std::find_if(stated.begin(), stated.end(), inside);
  const auto leaves = std::find_if(stated.rbegin(), stated.rend(), inside);
  if (enters == stated.end()) return fault("expected a pin or a line_to inside the field");
  const DataValues& out = lead_out->values;
  const auto first = out.points.find("first");
  const std::vector<DataPoint> split = first == out.points.end() ? std::vector<DataPoint>{} : first->second;
  return ShortCrossing{.id = id,
                       .records = o.length,
                       .x = o.x,
                       .y = o.y,
                       .rotation = o.rotation,
                       .lead_in = {o.dx, o.dy, o.steps},
                       .lead_in_end = {o.steps + 1, o.x + o.dx * o.steps, o.y + o.dy * o.steps},
                       .enters = {enters->record, enters->x, enters->y},
                       .leaves = {leaves->record, leaves->x, leaves->y},
                       .lead_out = {out.whole("dx"), out.whole("dy"), out.whole("steps")},
                       .lead_out_rotation = last->values.whole("rotation"),
                       .last_x = last->values.whole("x"),
                       .last_y = last->values.whole("y"),
                       .stated = std::move(stated),
                       .split = out.whole("extra") == 1,
                       .split_dx = split.empty() ? 0 : static_cast<std::int32_t>(split.front().x),
                       .split_dy = split.empty() ? 0 : static_cast<std::int32_t>(split.front().y),
                       .reached = std::move(reached),
                       .rising_first = rising.first,
                       .rising_last = rising.second};
}

}  // namespace reef::authoring::big_facts
