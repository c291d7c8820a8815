#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <reef/fish/fish_type_table.hpp>
#include <reef/fish/hit_circle.hpp>
#include <reef/modules/result.hpp>
#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/track_library.hpp>
#include <reef/tracks/track_set.hpp>

namespace reef::playfield {

/// A fish kind as the play field uses it: which folder its tracks come from, what a catch pays, and its hit shape.
struct StockKind {
  std::int32_t kind = 0;
  SizeClass size = SizeClass::small;
  std::int32_t gold = 0;
  std::vector<HitCircle> circles;  ///< never empty
};

/// A track a fish may be put on.
struct StockTrack {
  SizeClass size = SizeClass::small;
  std::int32_t id = 0;
  std::shared_ptr<const TrackSet> track;
};

/// What the play field draws new fish from: the kinds, and the tracks of each size class.
class Stock {
 public:
  /// Refuses an empty list of kinds, a kind without a hit circle, a track without records, and a kind whose size
  /// class has no track.
  static Result<Stock> make(std::vector<StockKind> kinds, std::vector<StockTrack> tracks);

  /// Every kind of `table`, big fish (`IF_BIG_FISH` 1) on the `big` tracks and the others on the `small` ones, and
  /// every catalogued track of the size classes they need that the library finds. Tracks the library cannot find
  /// are left out and their failures added to `unreadable`.
  static Result<Stock> from_table(const FishTypeTable& table, TrackLibrary& library, std::vector<Error>& unreadable);

  std::span<const StockKind> kinds() const noexcept { return kinds_; }
  /// The tracks of one size class, in catalogue order.
  std::span<const StockTrack> tracks(SizeClass size) const noexcept { return tracks_[index(size)]; }
  /// The most circles any kind has.
  std::size_t max_circles() const noexcept { return max_circles_; }

 private:
  static std::size_t index(SizeClass size) noexcept { return size == SizeClass::big ? 0 : 1; }
  std::vector<StockKind> kinds_;
  std::vector<StockTrack> tracks_[2];
  std::size_t max_circles_ = 0;
};

}  // namespace reef::playfield
