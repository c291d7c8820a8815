// What the facts of a track laid piece by piece read of its row: its start and lead-in, its pieces by kind, the goals
// its fitted pieces aim for, its pins and its length, so that a fact states the number the row holds instead of
// typing it again. A row that cannot be read, or lacks a piece a fact reads, makes the track's facts the one fact
// that says so, at the row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <reef/modules/result.hpp>
#include <reef/tracks/track_point.hpp>

#include "authoring/conformance.hpp"
#include "authoring/design_data.hpp"
#include "authoring/pieces.hpp"

namespace reef::authoring {

class PieceRow {
 public:
  /// The row as read from the design file `file` (or what kept it from being read).
  PieceRow(const Result<DataRow>& row, std::string_view file, SizeClass size);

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

  /// `facts` as stated, or, where the row cannot be read or lacks what they read, only the fact that says so.
  Facts said(Facts facts) const;

 private:
  void lacks(std::string what);

  std::optional<DataRow> row_;
  std::string file_;
  SizeClass size_;
  std::optional<Error> fault_;
};

}  // namespace reef::authoring
