// The kinds of piece a track is fitted from when its design is a list of pieces in a row of data: each kind one
// call on `Design`, with named fields. A family whose tracks are laid piece by piece lists the pieces in its rows
// (`pieces = [{piece = "start", x = 1299, y = -37, rotation = 315}, ...]`) and lays them with `lay_pieces`.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/design.hpp"
#include "authoring/design_data.hpp"
#include "authoring/piece_file.hpp"
#include "authoring/registry.hpp"

namespace reef::authoring::pieces {

/// Every kind of piece, with its fields: start, image (another track's first records under a map), lead_in, speed,
/// half_steps, half_step_first, no_half_steps, straight, bend, turn_to, face, line_to, arc_to, the fitted
/// ones (reach, corner, ease_onto, lean_to, round_to: authoring/fitted_pieces.hpp), fill, lead_out, pin, faces,
/// faces_round, length, steps (whole steps as given).
std::span<const PieceSpec> kinds();

/// The row field that holds a row's pieces, read against `kinds()`.
FieldSpec field();

/// The row of track (size, id) in the design file `file`, whose rows under `rows_key` are each an `id` and its
/// `pieces`; or what keeps it from being read.
Result<DataRow> row_of(std::string_view file, std::string_view rows_key, SizeClass size, std::int32_t id);

/// Lays the pieces of the design's row in `file` (rows under `rows_key`); a row that cannot be read fails the design
/// with the place of its fault.
Design lay_row(Design design, std::string_view file, std::string_view rows_key);

/// Lays `list` (of a row of the design file `file`) on `design`, piece by piece, in order; a fitted piece that
/// misses its goal fails the design, said at the field of the goal.
void lay_pieces(Design& design, std::span<const DataPiece> list, std::string_view file);

/// Registers, as the design of every track the manifest files under `kRows.file`, its row's pieces laid in order.
template <const PieceFile& kRows>
bool register_piece_file() {
  register_designs_of_file(kRows.file, [](Design design) {
    return lay_row(std::move(design), kRows.file, kRows.rows_key);
  });
  return true;
}

/// The first piece of kind `name` in `list`, or nothing.
const DataPiece* first_of(std::span<const DataPiece> list, std::string_view name);

/// What a row's pieces say of its opening, for the facts: record 1 (its start), the lead-in, and the facings the
/// design is held to (its `faces` pieces, in order), and the length it is held to (0: none).
struct Opening {
  std::int32_t x, y, rotation, dx, dy, steps;
  std::vector<std::pair<std::int32_t, std::int32_t>> faces;  ///< record, rotation
  std::int32_t length = 0;
};

/// The opening of `row` (of the design file `file`, size class `size`), or, where it lacks a start or a lead-in,
/// what is wrong, said at the row.
Result<Opening> opening_of(const DataRow& row, std::string_view file, SizeClass size);

/// What a fitted piece (reach, corner, ease_onto) aims for, for the facts: on (x, y) at `record` facing `heading` (a
/// reach `toward` a point: facing it; NaN where the reach faces neither or both) at `speed`.
struct Goal {
  std::int32_t record, x, y;
  double heading, speed;
};

/// The goal of `p`, or nothing where it is no fitted piece with a goal.
std::optional<Goal> goal_of(const DataPiece& p);

}  // namespace reef::authoring::pieces
