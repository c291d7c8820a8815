// What the facts of a track laid piece by piece read of its row: its start and lead-in, its pieces by kind, the goals
// its fitted pieces aim for, its pins, its length and the stretches it lays at one speed, so that a fact states the
// number the row holds instead of typing it again. A row that cannot be read, or lacks a piece a fact reads, makes the track's facts the one fact
// that says so, at the row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <reef/modules/result.hpp>
#include <reef/tracks/track_point.hpp>

#include "authoring/conformance.hpp"
#include "authoring/design_data.hpp"
#include "authoring/piece_file.hpp"
#include "authoring/pieces.hpp"

namespace reef::authoring {

class PieceRow {
 public:
  /// The row as read from the design file `file` (or what kept it from being read).
  PieceRow(const Result<DataRow>& row, std::string_view file, SizeClass size);
  /// The row of track `id` in the design file `rows`.
  PieceRow(const pieces::PieceFile& rows, std::int32_t id) : PieceRow(rows.row(id), rows.file, rows.size) {}

  /// Record 1 and the lead-in (its start and lead_in pieces).
  pieces::Opening opening();
  /// The `k`-th piece of kind `kind`, counting from 0.
  const DataValues& nth(std::string_view kind, std::size_t k = 0);
  /// The `k`-th goal of its fitted pieces (reach, corner, ease_onto), counting from 0.
  pieces::Goal goal(std::size_t k);
  /// The last goal.
  pieces::Goal last_goal();
  /// The pin on `record`: its position, and its rotation (-1 where it states none).
  TrackPoint pin(std::int32_t record);
  /// The length its `length` piece holds it to.
  std::int32_t length();
  /// The rotation of the lead-out: its lead_out's own, or the facing of the last goal the course comes out of.
  std::int32_t lead_out_rotation();

  /// A stretch its pieces lay at one speed: the steps arriving at records `first` + 1 to `last`.
  struct Stretch {
    std::int32_t first, last;
    double speed;
  };
  /// The stretches at one speed its pieces lay from the lead-in's end on, in order, as far as its pieces say how
  /// many records they lay (half_step_first, speed, straight, bend, turn_to): each without the half step that opens
  /// it, the first step of a half_step_first or of a change of speed that is not abrupt.
  std::vector<Stretch> stretches();

  /// Its pieces, in the row's order (none where it cannot be read).
  std::span<const DataPiece> pieces() const;
  /// Marks the row as lacking `what` ("a length"), said at the row; the first fault found is the one kept.
  void lacks(std::string what);
  /// What keeps the row from being read or lacks what was read of it, or nothing.
  const std::optional<Error>& fault() const { return fault_; }

  /// `facts` as stated, or, where the row cannot be read or lacks what they read, only the fact that says so.
  Facts said(Facts facts) const;

 private:
  std::optional<DataRow> row_;
  std::string file_;
  SizeClass size_;
  std::optional<Error> fault_;
};

}  // namespace reef::authoring
