#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include <reef/modules/loader.hpp>
#include <reef/modules/result.hpp>
#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_set.hpp>

namespace reef {

/// What finding a track gives: the shared track, or no track, with the loader's failure when the pair is in the
/// catalogue but its module could not be read. Ask `if (found)` before reaching the track: reaching it through `*`
/// or `->` when there is none ends the program with a message, in every build.
struct FoundTrack {
  std::shared_ptr<const TrackSet> track;
  std::optional<Error> load_error;

  explicit operator bool() const noexcept { return track != nullptr; }
  const TrackSet& operator*() const noexcept { return *checked(); }
  const TrackSet* operator->() const noexcept { return checked(); }

 private:
  const TrackSet* checked() const noexcept {
    if (track == nullptr) [[unlikely]] no_track_reached();
    return track.get();
  }
  [[noreturn]] void no_track_reached() const noexcept;
};

/// The store of every track: finds the track of a (size class, track ID) pair through the loader, reads it on the
/// first find and keeps it. Only the `TrackSet` is kept, not the module's value tree.
class TrackLibrary {
 public:
  explicit TrackLibrary(ModuleLoader& loader) noexcept : loader_(loader) {}

  /// The track of the pair, or no track when the folder's catalogue does not list the ID.
  FoundTrack find(SizeClass size, std::int64_t id);
  /// As above with the size class as text; a word other than "big" and "small" gives no track.
  FoundTrack find(std::string_view size, std::int64_t id);

 private:
  FoundTrack find_listed(SizeClass size, std::int64_t id);

  ModuleLoader& loader_;
  std::map<std::pair<SizeClass, std::int64_t>, std::shared_ptr<const TrackSet>> found_;
};

}  // namespace reef
