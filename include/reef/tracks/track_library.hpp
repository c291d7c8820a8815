#pragma once

/// \file
/// The store of every track, found by size class and track ID through the loader.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <reef/modules/loader.hpp>
#include <reef/modules/result.hpp>
#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_set.hpp>

namespace reef {

/// What finding a track gives: the shared track, or no track, with the loader's failure when the pair is in the
/// catalogue but its module could not be read. Ask `if (found)` before reaching the track: reaching it through `*`
/// or `->` when there is none ends the program with a message, in every build.
struct FoundTrack {
  std::shared_ptr<const TrackSet> track;  ///< the track, shared with the library; null when there is none
  std::optional<Error> load_error;        ///< why a catalogued track could not be read; empty for an unlisted pair
  /// Where each record stands in the track's module, record `k` at `[k - 1]` (its opening brace): only from a
  /// library that keeps record positions, null otherwise and when there is no track.
  std::shared_ptr<const std::vector<SourcePos>> positions = nullptr;

  /// Whether a track was found.
  explicit operator bool() const noexcept { return track != nullptr; }
  /// The track; ends the program with a message when there is none.
  const TrackSet& operator*() const noexcept { return *checked(); }
  /// The track's members; ends the program with a message when there is none.
  const TrackSet* operator->() const noexcept { return checked(); }

 private:
  const TrackSet* checked() const noexcept {
    if (track == nullptr) [[unlikely]] no_track_reached();
    return track.get();
  }
  [[noreturn]] void no_track_reached() const noexcept;
};

/// Which (size class, track ID) pairs a library finds tracks under: the catalogue compiled in (`in_catalogue`)
/// unless a library is given its own, as a tool reading a data tree's own list of tracks is.
using TrackListing = std::function<bool(SizeClass size, std::int64_t id)>;

/// Whether a track library keeps, beside each track, where its records stand in the module.
enum class RecordPositions : bool {
  dropped,  ///< the records alone, 16 bytes each: what a game needs
  kept,     ///< and a line and column per record (8 bytes more each), for tools that point at a record
};

/// The store of every track: finds the track of a (size class, track ID) pair through the loader, reads it on the
/// first find and keeps it. Only the `TrackSet` is kept (and its record positions when asked for), not the module's
/// value tree: the loader keeps a track module afterwards only when it kept it before.
///
/// Threads: a library is used by one thread at a time, the one that uses its loader, which it reads through. The
/// tracks it hands out are read from any number of threads and outlive it.
class TrackLibrary {
 public:
  /// A library that reads through `loader`, which must outlive it, and keeps record positions when asked to; it
  /// finds the pairs `listed` lists, or the catalogue's when `listed` is empty.
  explicit TrackLibrary(ModuleLoader& loader, RecordPositions positions = RecordPositions::dropped,
                        TrackListing listed = {}) noexcept
      : loader_(loader), positions_(positions), listed_(std::move(listed)) {}

  /// The track of the pair, or no track when the library's listing (the folder's catalogue unless the library was
  /// given its own) does not list the ID (no file is touched then).
  /// A catalogued track whose module cannot be read is no track with the loader's error, or `invalid_value` at the
  /// record that is not four integers; a failure is not kept, so a later find tries again. Cost: the first find of
  /// a pair reads its module once; a later find is a lookup.
  FoundTrack find(SizeClass size, std::int64_t id);
  /// As above with the size class as text; a word other than "big" and "small" gives no track.
  FoundTrack find(std::string_view size, std::int64_t id);

 private:
  FoundTrack find_listed(SizeClass size, std::int64_t id);

  struct Kept {
    std::shared_ptr<const TrackSet> track;
    std::shared_ptr<const std::vector<SourcePos>> positions = nullptr;
  };

  ModuleLoader& loader_;
  RecordPositions positions_;
  TrackListing listed_;
  std::map<std::pair<SizeClass, std::int64_t>, Kept> found_;
};

}  // namespace reef
