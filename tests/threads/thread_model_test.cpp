// The thread model as a game uses it: the loading thread keeps a ModuleLoader and a TrackLibrary to itself, while
// any number of game threads step fish over the TrackSets it handed out and place hit shapes from one loaded
// FishTypeTable. Run under ThreadSanitizer by the `tsan` preset, which fails on any data race.

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include <reef/fish/fish_type_table.hpp>
#include <reef/fish/hit_circle.hpp>
#include <reef/modules/loader.hpp>
#include <reef/tracks/catalogue.hpp>
#include <reef/tracks/pose_stepper.hpp>
#include <reef/tracks/track_library.hpp>

namespace reef {
namespace {

// Steps `fish` fish over every track to its end and places the hit shape of the kinds at each pose; gives the
// number of poses seen, after checking that each fish ended on its track's last record.
std::size_t swim_all(std::span<const std::shared_ptr<const TrackSet>> tracks, const FishTypeTable& fish_table,
                     std::size_t fish) {
  std::size_t poses = 0;
  std::vector<PlacedCircle> placed;
  for (const std::shared_ptr<const TrackSet>& track : tracks) {
    const TrackSet shared = *track;  // a copy shares the records
    std::vector<PoseStepper> school(fish, PoseStepper(shared));
    bool swimming = true;
    while (swimming) {
      swimming = false;
      for (std::size_t k = 0; k < school.size(); ++k) {
        const TrackPoint& pose = school[k].pose();
        const FishType& kind = fish_table.kinds()[k % fish_table.size()];
        placed.resize(kind.hit_circles().size());
        place_hit_shape(kind.hit_circles(), {double(pose.x), double(pose.y), pose.rotation}, placed);
        ++poses;
        swimming |= school[k].advance() == PoseStepper::Step::moved;
      }
    }
    for (const PoseStepper& s : school) EXPECT_EQ(&s.pose(), &track->back());
  }
  return poses;
}

TEST(ThreadModel, GameThreadsStepSharedTracksWhileTheLoadingThreadLoadsMore) {
  auto loader = std::make_unique<ModuleLoader>(REEF_SOURCE_DIR);
  auto library = std::make_unique<TrackLibrary>(*loader);
  const std::span<const std::int32_t> big = catalogue(SizeClass::big);
  std::vector<std::shared_ptr<const TrackSet>> tracks;
  std::size_t expected = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const FoundTrack found = library->find(SizeClass::big, big[i]);
    ASSERT_TRUE(found) << big[i];
    tracks.push_back(found.track);
    expected += found->size();
  }
  Result<FishTypeTable> loaded = FishTypeTable::load(*loader, 1);
  ASSERT_TRUE(loaded) << loaded.error().to_string();
  const FishTypeTable fish_table = std::move(loaded).value();

  // The loading thread reads every other track, forgets and reloads the fish table's module, and at the end lets
  // the loader and the library go while the game threads still swim.
  std::atomic<bool> loading{true};
  std::thread loading_thread([&] {
    for (const SizeClass size : kSizeClasses) {
      for (const std::int32_t id : catalogue(size)) EXPECT_TRUE(library->find(size, id)) << id;
    }
    for (int round = 0; round < 8; ++round) {
      loader->forget(fish_table_module_path(1));
      EXPECT_TRUE(FishTypeTable::load(*loader, 1));
    }
    library.reset();
    loader.reset();
    loading = false;
  });

  constexpr std::size_t kFish = 16;
  std::vector<std::thread> game_threads;
  std::vector<std::size_t> rounds_swum(4, 0);
  for (std::size_t t = 0; t < rounds_swum.size(); ++t) {
    game_threads.emplace_back([&, t] {
      std::size_t rounds = 0;
      do {
        EXPECT_EQ(swim_all(tracks, fish_table, kFish), expected * kFish);
        ++rounds;
      } while (loading || rounds < 2);
      rounds_swum[t] = rounds;
    });
  }
  loading_thread.join();
  for (std::thread& t : game_threads) t.join();
  for (const std::size_t rounds : rounds_swum) EXPECT_GE(rounds, 2u);
}

}  // namespace
}  // namespace reef
