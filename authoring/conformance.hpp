#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/track_manifest.hpp"

#include <reef/modules/result.hpp>
#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_point.hpp>

#include "authoring/design.hpp"
#include "authoring/number_text.hpp"
#include "authoring/transform.hpp"

namespace reef::authoring {

/// Gives the records of a track, or nothing when there is no such track.
using TrackSource = std::function<std::optional<std::vector<TrackPoint>>(SizeClass size, std::int32_t id)>;

/// One track of a folder, as a fact about the whole folder sees it.
struct FolderTrack {
  std::int32_t id;
  std::span<const TrackPoint> records;
  /// A designer's addition (`added = true` in its manifest row): the counts the folder's description states leave
  /// it out, as `shipped()` does; every other statement holds it as any member.
  bool added = false;
};

/// The tracks of a folder less the designers' additions: those the description's counts are of.
std::vector<FolderTrack> shipped(std::span<const FolderTrack> tracks);

/// One track of the library, as a fact about both folders together sees it.
struct LibraryTrack {
  SizeClass size;
  std::int32_t id;
  std::span<const TrackPoint> records;
  bool added = false;  ///< as FolderTrack's
};

/// The facts the descriptions state about one track, kept as data and checked against the shipped modules.
/// Record numbers count from 1. Each fact is one line of the report when it fails.
class Facts {
 public:
  /// One stated fact: what it says, and a check giving what was found when it does not hold.
  struct Fact {
    std::string says;
    std::function<std::optional<std::string>(std::span<const TrackPoint> track, const TrackSource& others)> check;
  };

  /// What the facts are about: one track, the whole folder of a size class, or both folders together.
  enum class Scope { track, folder, library };

  /// Facts about track (size, id), stated in `file` (named when one fails).
  Facts(SizeClass size, std::int32_t id, std::string file = {});
  /// Facts about the whole folder of `size`: see `REEF_FOLDER_FACTS`.
  static Facts about_folder(SizeClass size, std::string file = {});
  /// Facts about both folders together: see `REEF_LIBRARY_FACTS`.
  static Facts about_library(std::string file = {});

  Scope scope() const noexcept { return scope_; }
  SizeClass size() const noexcept { return size_; }
  std::int32_t id() const noexcept { return id_; }
  const std::string& file() const noexcept { return file_; }
  const std::vector<Fact>& facts() const noexcept { return facts_; }

  /// Exactly `records` records.
  Facts& length(std::int32_t records);
  /// About `records` records: within 5 percent either way.
  Facts& length_about(std::int32_t records);
  /// From `lo` to `hi` records, both included.
  Facts& length_between(std::int32_t lo, std::int32_t hi);
  /// Record `record` is (x, y) facing `rotation_deg`, with `aux` -2.
  Facts& record(std::int32_t record, std::int32_t x, std::int32_t y, std::int32_t rotation_deg);
  /// The last record is (x, y) facing `rotation_deg`.
  Facts& last_record(std::int32_t x, std::int32_t y, std::int32_t rotation_deg);
  /// Record `record` is at (x, y).
  Facts& position(std::int32_t record, std::int32_t x, std::int32_t y);
  /// Record `record` faces `rotation_deg` (0 and 360 differ here: the written value counts).
  Facts& rotation(std::int32_t record, std::int32_t rotation_deg);
  /// Every record from `first` to `last` faces between `lo` and `hi` degrees (clockwise from `lo` to `hi`, so
  /// 355 to 5 passes through up).
  Facts& rotations_within(std::int32_t first, std::int32_t last, std::int32_t lo, std::int32_t hi);
  /// Every step from record 1 to record steps + 1 is (dx, dy) and the rotation stays that of record 1.
  Facts& lead_in(std::int32_t dx, std::int32_t dy, std::int32_t steps);
  /// As above for at least `steps` steps.
  Facts& lead_in_at_least(std::int32_t dx, std::int32_t dy, std::int32_t steps);
  /// The last `steps` steps are (dx, dy) at one rotation `rotation_deg`.
  Facts& lead_out(std::int32_t dx, std::int32_t dy, std::int32_t steps, std::int32_t rotation_deg);
  /// The step arriving at `record` is `speed` units long within `tolerance`.
  Facts& speed_at(std::int32_t record, double speed, double tolerance);
  /// The mean step length over records `first` to `last` is `speed` within `tolerance`.
  Facts& mean_speed(std::int32_t first, std::int32_t last, double speed, double tolerance);
  /// Record `record + 1` repeats record `record` in all four fields.
  Facts& repeated(std::int32_t record);
  /// Record `record` lies inside the visible field (edges included) and record `record - 1` outside it.
  Facts& enters_field_at(std::int32_t record);
  /// Record `record` lies inside the visible field and record `record + 1` outside it.
  Facts& leaves_field_after(std::int32_t record);
  /// The first `records` records equal those of the other track.
  Facts& same_start_as(SizeClass size, std::int32_t id, std::int32_t records);
  /// The first `records` records are exactly the image of the other track's first records under `t`.
  Facts& image_of(SizeClass size, std::int32_t id, const Transform& t, std::int32_t records, UpAs up = UpAs::deg360);
  /// As above to within `units` of position and `degrees` of rotation.
  Facts& near_image_of(SizeClass size, std::int32_t id, const Transform& t, std::int32_t records, double units,
                       std::int32_t degrees);
  /// A fact of its own: `check` gives what it found when the fact does not hold, nothing when it holds.
  Facts& holds(std::string says,
               std::function<std::optional<std::string>(std::span<const TrackPoint> track)> check);
  /// A relation of its own to other tracks: `check` sees this track and the source it came from, so the other
  /// members are read from the same modules as this one.
  Facts& relates(std::string says,
                 std::function<std::optional<std::string>(std::span<const TrackPoint> track, const TrackSource& others)>
                     check);
  /// A fact about every track of the folder of this size class at once: `check` sees them all, in the manifest's
  /// order, and gives what it found when the fact does not hold. A track of the manifest missing is itself what
  /// was found.
  Facts& folder_holds(std::string says,
                      std::function<std::optional<std::string>(std::span<const FolderTrack> tracks)> check);
  /// A count, a total or a spread the folder's description states of its tracks: as folder_holds, over the
  /// shipped tracks alone, without the designers' additions (`added = true`), which the description does not know.
  Facts& folder_counts(std::string says,
                       std::function<std::optional<std::string>(std::span<const FolderTrack> tracks)> check);
  /// A fact about every track of both folders at once, big first, each in the manifest's order.
  Facts& library_holds(std::string says,
                       std::function<std::optional<std::string>(std::span<const LibraryTrack> tracks)> check);
  /// A count, a total or a spread stated of both folders: as library_holds, over the shipped tracks alone.
  Facts& library_counts(std::string says,
                        std::function<std::optional<std::string>(std::span<const LibraryTrack> tracks)> check);

 private:
  Facts& add(std::string says,
             std::function<std::optional<std::string>(std::span<const TrackPoint>, const TrackSource&)> check);
  Scope scope_ = Scope::track;
  SizeClass size_;
  std::int32_t id_;
  std::string file_;
  std::vector<Fact> facts_;
};

/// Builds the facts of one track: fills in the `Facts` it is handed and gives it back.
using FactsFn = Facts (*)(Facts facts);

/// Adds facts to the registry at static initialisation; use `REEF_TRACK_FACTS` instead.
struct FactsRegistration {
  FactsRegistration(Facts::Scope scope, SizeClass size, std::int32_t id, FactsFn fn, const char* file);
};

namespace facts_rows_detail {

template <const auto& kRows, std::size_t I, auto kState>
Facts state_row(Facts facts) {
  kState(facts, kRows[I]);
  return facts;
}

template <const auto& kRows, auto kState, std::size_t... I>
void register_rows(SizeClass size, const char* file, std::index_sequence<I...>) {
  (FactsRegistration(Facts::Scope::track, size, kRows[I].id, &state_row<kRows, I, kState>, file), ...);
}

}  // namespace facts_rows_detail

/// Registers, for every row of `kRows` (rows with a field `id`), the facts `kState(facts, row)` states of track
/// (size, row.id): one function per kind of fact, applied to each row of its table. Use `REEF_TRACK_FACTS_ROWS`.
template <const auto& kRows, auto kState>
struct RowFactsRegistration {
  RowFactsRegistration(SizeClass size, const char* file) {
    facts_rows_detail::register_rows<kRows, kState>(size, file, std::make_index_sequence<std::size(kRows)>{});
  }
};

/// Registers `fn` as facts of every track the track manifest files under the design file `file`: the facts of a
/// family whose rows are data, one function for all its rows; `source` is the file that states them. The rows are
/// those of the manifest the facts are gathered under (registered_facts()).
void register_facts_of_file(std::string_view file, FactsFn fn, const char* source);

/// Registers `fn` as facts of every row of the manifest that `which` picks.
void register_facts_of_rows(std::function<bool(const manifest::Track&)> which, FactsFn fn, const char* source);

/// The one fact of a track whose row of data cannot be read: it fails with the reader's words, the file, line and
/// column of the fault.
Facts& row_reads(Facts& facts, const Error& error);

/// Every registered set of facts, by size class and ID (a track may have several).
std::vector<Facts> registered_facts();
/// The registered facts of track (size, id) alone, in the order they were registered: stated afresh, so they read
/// the rows of data as these read now.
std::vector<Facts> registered_facts(SizeClass size, std::int32_t id);

/// Checks facts against tracks from `source`: one line per failing fact, "big 10014: <fact>: found <what>", or
/// "big 10014: no track" when the source has none; facts about a whole folder read "big folder: <fact>: ...", and
/// those about both folders "library: ...". Each line starts with the file that states the fact, where known
/// ("authoring/facts/big/short_crossings.cpp: big 10014: ..."). Empty when every fact holds. A relation to another
/// track (same start, image, near image) names the other track and its transform, and the first record where it
/// breaks.
std::vector<std::string> check_facts(std::span<const Facts> facts, const TrackSource& source);

/// How far a record lies from the field's nearest point, as the facts measure a start or an end beyond a corner: 0
/// inside the field or on an edge. (`beyond_edge` measures past the one edge line a point is furthest past.)
double distance_from_field(const TrackPoint& p);

/// A record as failures show it: "(131, -49) facing 69".
std::string pose_text(const TrackPoint& p);

/// A transform as facts state it: "mirrored about x = 568", "turned half a turn about (567, 322)", "moved by (0, -2)".
std::string transform_text(const Transform& t);

}  // namespace reef::authoring

#define REEF_FACTS_CONCAT_(a, b) a##b
#define REEF_FACTS_NAME_(scope, size, id) REEF_FACTS_CONCAT_(reef_##scope##_facts_##size##_, id)
#define REEF_FACTS_REGISTRATION_(scope, size, id) REEF_FACTS_CONCAT_(reef_##scope##_facts_registration_##size##_, id)
#define REEF_FACTS_(scope, size, id)                                                                           \
  static ::reef::authoring::Facts REEF_FACTS_NAME_(scope, size, id)(::reef::authoring::Facts facts);           \
  static const ::reef::authoring::FactsRegistration REEF_FACTS_REGISTRATION_(scope, size, id)(                 \
      ::reef::authoring::Facts::Scope::scope, ::reef::SizeClass::size, id, &REEF_FACTS_NAME_(scope, size, id), \
      __FILE__);                                                                                               \
  static ::reef::authoring::Facts REEF_FACTS_NAME_(scope, size, id)([[maybe_unused]] ::reef::authoring::Facts facts)

/// Registers the facts of the track (size, id): `REEF_TRACK_FACTS(big, 10014) { facts.length(315); return facts; }`.
/// The body sees `facts`, a `reef::authoring::Facts` already named by its size class and ID.
#define REEF_TRACK_FACTS(size, id) REEF_FACTS_(track, size, id)

/// Registers facts about the whole folder of a size class: `REEF_FOLDER_FACTS(big) { facts.folder_holds(...); ... }`.
/// The body sees `facts`, a `reef::authoring::Facts` of that size class and the folder scope.
#define REEF_FOLDER_FACTS(size) REEF_FACTS_(folder, size, 0)

/// Registers the facts of every row of a table: `REEF_TRACK_FACTS_ROWS(small, kRows, state_row);` with
/// `Facts& state_row(Facts& facts, const Row& row)` stating the facts of track `row.id`.
#define REEF_TRACK_FACTS_ROWS(size, rows, state)                                          \
  static const ::reef::authoring::RowFactsRegistration<rows, state> REEF_FACTS_ROWS_NAME_(size, __LINE__)( \
      ::reef::SizeClass::size, __FILE__)
#define REEF_FACTS_ROWS_NAME_(size, line) REEF_FACTS_CONCAT_(reef_track_facts_rows_##size##_, line)

/// Registers facts about both folders together: `REEF_LIBRARY_FACTS { facts.library_holds(...); ... }`, one block a
/// file.
#define REEF_LIBRARY_FACTS REEF_FACTS_(library, big, 0)
