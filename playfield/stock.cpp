/*
 * Builds the checked stock that new fish are drawn from. from_table gathers kinds from a fish
 * table and tracks from the library, then hands both to make, where the checks sit, so a stock
 * from either path meets the same rules. The first broken rule ends make with an error and no
 * stock.
 */
#include "playfield/stock.hpp"

#include <algorithm>
#include <string>

namespace reef::playfield {
namespace {

Error stock_error(std::string message) { return Error{ErrorKind::invalid_value, "", {}, std::move(message)}; }

}  // namespace

Result<Stock> Stock::make(std::vector<StockKind> kinds, std::vector<StockTrack> tracks) {
  if (kinds.empty()) return stock_error("the play field needs at least one fish kind");
  Stock stock;
  // Tracks are sorted by size class before the kinds are looked at, since the check of a kind asks
  // whether its class has received any.
  for (StockTrack& t : tracks) {
    if (!t.track || t.track->size() == 0) {
      return stock_error("track (" + std::string(size_class_name(t.size)) + ", " + std::to_string(t.id) +
                         ") has no records");
    }
    stock.tracks_[index(t.size)].push_back(std::move(t));
  }
  for (const StockKind& k : kinds) {
    if (k.circles.empty()) return stock_error("kind " + std::to_string(k.kind) + " has no hit circle");
    if (stock.tracks_[index(k.size)].empty()) {
      return stock_error("kind " + std::to_string(k.kind) + " swims on " + std::string(size_class_name(k.size)) +
                         " tracks, and there is none");
    }
    stock.max_circles_ = std::max(stock.max_circles_, k.circles.size());
  }
  stock.kinds_ = std::move(kinds);
  return stock;
}

Result<Stock> Stock::from_table(const FishTypeTable& table, TrackLibrary& library, std::vector<Error>& unreadable) {
  std::vector<StockKind> kinds;
  bool wanted[2] = {false, false};
  for (const FishType& f : table.kinds()) {
    const SizeClass size = f.is_big_fish() ? SizeClass::big : SizeClass::small;
    wanted[index(size)] = true;
    kinds.push_back({f.kind(), size, f.life_gold_value(), {f.hit_circles().begin(), f.hit_circles().end()}});
  }
  std::vector<StockTrack> tracks;
  for (const SizeClass size : kSizeClasses) {
    if (!wanted[index(size)]) continue;
    for (const std::int32_t id : catalogue(size)) {
      FoundTrack found = library.find(size, id);
      if (!found) {
        // One missing track does not stop the load; make refuses the stock later if a class that
        // some kind needs ends up with none.
        unreadable.push_back(found.load_error ? *found.load_error
                                              : stock_error("no track " + *track_module_path(size, id)));
        continue;
      }
      tracks.push_back({size, id, std::move(found.track)});
    }
  }
  return make(std::move(kinds), std::move(tracks));
}

}  // namespace reef::playfield
