#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <reef/modules/result.hpp>
#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_point.hpp>

#include "authoring/design.hpp"

namespace reef::authoring {

/// A design: fills in the `Design` it is handed (already named by size class and ID) and gives it back.
using DesignFn = Design (*)(Design design);

/// One registered design.
struct DesignEntry {
  SizeClass size;
  std::int32_t id;
  DesignFn fn;
  const char* file;
};

/// Adds a design to the registry at static initialisation; use `REEF_TRACK_DESIGN` instead.
struct DesignRegistration {
  DesignRegistration(SizeClass size, std::int32_t id, DesignFn fn, const char* file);
};

/// Registers `fn` as the design of every track the track manifest files under the design file `file` (from the
/// root of the tree): a family whose rows are data is laid out so, one function for all its rows. Which tracks
/// those are is read from the manifest of the data tree while the tool runs (manifest::current()).
void register_designs_of_file(std::string_view file, DesignFn fn);

/// The design files that a family's layout reads, as registered, sorted.
std::vector<std::string> design_files();

/// The designs compiled in for one pair each (REEF_TRACK_DESIGN), whatever the manifest says.
std::vector<DesignEntry> compiled_designs();

/// The design of every track of the current manifest that has one, ordered by size class (big first) and ID: the
/// layout bound to the file its row names, or the design compiled in for it.
std::vector<DesignEntry> designs();
/// The designs of one size class, by ID.
std::vector<DesignEntry> designs(SizeClass size);

/// The built records of a designed track. Designs call this to start from another track's records; each track is
/// built once and kept. A design that comes back to itself through such calls fails with the cycle named, and so
/// does a track registered twice or not at all.
Result<std::vector<TrackPoint>> built_track(SizeClass size, std::int32_t id);

/// Forgets every track built, so that the next `built_track` builds again from the designs as they read now (after
/// a design file changed, or while a row is tried out in memory).
void forget_built_tracks();

/// Another track's built records for `design` to start from. When that track cannot be built, `design` fails with
/// its error and the records are none: the pieces after a fault do nothing, so only a design that reads the records
/// itself (indexes them, takes the last) needs to ask `design.failed()` first.
std::vector<TrackPoint> built_records(Design& design, SizeClass size, std::int32_t id);

/// Notes that the design being built, if any, reads the design file `file`; read_rows calls it.
void note_design_file_read(std::string_view file);

/// Forgets the built records of every track made from the design file `file` (from the root of the tree): the
/// tracks the manifest files under it (or only `rows` of them, those whose rows changed), those that read it
/// without being filed under it, and those made from any of these in turn. Gives them, ordered by size class and
/// ID, for a tool that stays running to build them again.
std::vector<std::pair<SizeClass, std::int32_t>> forget_tracks_made_from(
    std::string_view file,
    const std::optional<std::vector<std::pair<SizeClass, std::int32_t>>>& rows = std::nullopt);

}  // namespace reef::authoring

#define REEF_DESIGN_CONCAT_(a, b) a##b
#define REEF_DESIGN_NAME_(size, id) REEF_DESIGN_CONCAT_(reef_track_design_##size##_, id)
#define REEF_DESIGN_REGISTRATION_(size, id) REEF_DESIGN_CONCAT_(reef_track_design_registration_##size##_, id)

/// Registers the design of the track (size, id): `REEF_TRACK_DESIGN(big, 10014) { design.start(...); return design; }`.
/// The body sees `design`, a `reef::authoring::Design` already named by its size class and ID.
#define REEF_TRACK_DESIGN(size, id)                                                                                 \
  static ::reef::authoring::Design REEF_DESIGN_NAME_(size, id)(::reef::authoring::Design design);                   \
  static const ::reef::authoring::DesignRegistration REEF_DESIGN_REGISTRATION_(size, id)( \
      ::reef::SizeClass::size, id, &REEF_DESIGN_NAME_(size, id), __FILE__);                                          \
  static ::reef::authoring::Design REEF_DESIGN_NAME_(size, id)([[maybe_unused]] ::reef::authoring::Design design)
