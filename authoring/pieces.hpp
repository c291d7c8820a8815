// The kinds of piece a track is fitted from when its design is a list of pieces in a row of data: each kind one
// call on `Design`, with named fields. A family whose tracks are laid piece by piece lists the pieces in its rows
// (`pieces = [{piece = "start", x = 1299, y = -37, rotation = 315}, ...]`) and lays them with `lay_pieces`.
#pragma once

#include <span>

#include "authoring/design.hpp"
#include "authoring/design_data.hpp"

namespace reef::authoring::pieces {

/// Every kind of piece, with its fields: start, lead_in, speed, half_steps, half_step_first, straight, bend, fill,
/// pin, faces, length.
std::span<const PieceSpec> kinds();

/// The row field that holds a row's pieces, read against `kinds()`.
FieldSpec field();

/// Lays `list` on `design`, piece by piece, in order.
void lay_pieces(Design& design, std::span<const DataPiece> list);

/// The first piece of kind `name` in `list`, or nothing.
const DataPiece* first_of(std::span<const DataPiece> list, std::string_view name);

}  // namespace reef::authoring::pieces
