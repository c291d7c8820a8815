// The row editor: a track's design row as a form of its fields, tried out in memory (Apply), written back into its
// design file with its modules regenerated (Save), and a save gone back on (Undo). What a live workbench edits a
// track with; it touches no file but the track's design file and the track modules under its root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <reef/modules/result.hpp>
#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_point.hpp>

#include "authoring/row_text.hpp"
#include "authoring/track_notes.hpp"

namespace reef::authoring {

/// Writes a whole file so that it is never left half written: beside it, then renamed over it.
using WholeFileWriter = std::function<Status(const std::filesystem::path& file, std::string_view bytes)>;

/// A track's design row: the file it stands in, where, and its fields.
struct DesignRow {
  SizeClass size = SizeClass::small;
  std::int32_t id = 0;
  std::string file;  ///< from the root: "designs/small/school.toml"
  RowText row;       ///< the row's bytes in the file and each of its fields
  std::string text;  ///< the row's text as it stands
};

/// The measures of a track a change is told by.
struct TrackMeasures {
  std::int32_t records = 0;
  double length = 0;  ///< the path's length in units, record to record
  TrackPoint end{};   ///< the last record
};

/// What a change does to a track: its measures before (the row as saved) and after, and the first record that
/// differs (0 when none does). `before` is all zero when the row as saved cannot be laid.
struct TrackChange {
  TrackMeasures before;
  TrackMeasures after;
  std::int32_t first_moved = 0;
};

/// A row tried out in memory: the track it lays, what the lint and the facts say of it, and what changed.
struct AppliedRow {
  DesignRow row;  ///< the row with the changes, as it would be written
  std::vector<TrackPoint> records;
  TrackNotes notes;
  TrackChange change;
};

/// A save or an undo: the design file written and the modules regenerated with it.
struct SavedRow {
  SizeClass size = SizeClass::small;
  std::int32_t id = 0;
  std::string file;                  ///< the design file written, from the root
  std::vector<std::string> modules;  ///< the modules whose bytes changed, written, from the root
  std::vector<Error> problems;       ///< tracks that cannot be laid, modules that cannot be written: left as they were
  std::size_t undo_depth = 0;        ///< the saves that can still be gone back on
};

/// Edits the design rows of the tracks under `root`, whose design files are data. Its saves form a stack that Undo
/// goes back on, one save at a time. It reads the design files afresh on each call, so a file changed on disk is
/// seen; the design reader and the built tracks are the process's own, so one thread at a time.
class RowEditor {
 public:
  RowEditor(std::filesystem::path root, WholeFileWriter write);

  /// The design row of track (size, id), or why it has none: its design is C++, its file cannot be read or holds
  /// no such row.
  FieldResult<DesignRow> row(SizeClass size, std::int32_t id);

  /// Lays track (size, id) from its row with `changes` in memory, writing nothing. A value the reader refuses, or
  /// a row the family cannot lay, gives the error `reef gen` would give, with the field it is at.
  FieldResult<AppliedRow> apply(SizeClass size, std::int32_t id, const FieldChanges& changes);

  /// Writes the row with `changes` into its design file, only the row's bytes changed, and regenerates every
  /// module whose bytes that changes; a row that cannot be laid is not written.
  FieldResult<SavedRow> save(SizeClass size, std::int32_t id, const FieldChanges& changes);

  /// Writes back the design file as it was before the last save and regenerates the modules. Refused when nothing
  /// is saved, or when the file has changed on disk since the save (it is not overwritten).
  FieldResult<SavedRow> undo();

  /// How many saves Undo can go back on.
  std::size_t undo_depth() const noexcept { return undo_.size(); }

 private:
  struct Saved {
    SizeClass size;
    std::int32_t id;
    std::string file;
    std::string before;
    std::string after;
  };

  // Writes `after` over the design file that holds `before`, keeps the save on the stack, and regenerates.
  FieldResult<SavedRow> write_design(SizeClass size, std::int32_t id, const std::string& file,
                                     const std::string& before, const std::string& after);

  std::filesystem::path root_;
  WholeFileWriter write_;
  std::vector<Saved> undo_;
  bool laid_from_known_ = false;  // every track laid once, so tracks_laid_from knows them all
};

}  // namespace reef::authoring
