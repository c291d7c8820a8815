/*
 * Runs PlayField tick by tick on small stocks built by hand, so that the expected poses, tallies
 * and refills can be worked out on paper. track_of turns records into a shared track,
 * one_kind_stock or mixed_stock joins tracks and kinds into a Stock, and quiet gives rules without
 * shots, which a test loosens where it needs catches or a slower entry. The last tests leave the
 * field aside and check Stock::make and SeededRandom directly.
 */
#include "playfield/play_field.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace reef::playfield {
namespace {

std::shared_ptr<const TrackSet> track_of(std::vector<TrackPoint> points) {
  return std::make_shared<const TrackSet>(std::move(TrackSet::from_points(std::move(points))).value());
}

// Five records from beyond the left edge to beyond the right one, facing right.
std::shared_ptr<const TrackSet> crossing() {
  // The field spans x 0 to 1136, so the records at -60 and 1200 lie outside it and the three
  // between lie inside. A fish that runs the whole track therefore counts as finished_outside.
  return track_of({{-60, 320, 90, -2}, {400, 320, 90, -2}, {568, 320, 90, -2}, {700, 320, 90, -2},
                   {1200, 320, 90, -2}});
}

Stock one_kind_stock(std::vector<HitCircle> circles, std::shared_ptr<const TrackSet> track, std::int32_t gold = 3) {
  return std::move(Stock::make({{4, SizeClass::small, gold, std::move(circles)}}, {{SizeClass::small, 7, track}}))
      .value();
}

PlayRules quiet(std::size_t fish) {
  PlayRules r;
  r.fish = fish;
  r.entry_ticks = 1;  // every slot's first fish enters on tick 0
  r.shots_per_tick = 0;
  return r;
}

TEST(PlayField, AFishTakesOneRecordPerTickAndIsReplacedWhenItsTrackEnds) {
  const auto track = crossing();
  const Stock stock = one_kind_stock({{0, 0, 16}}, track);
  PlayField field(stock, quiet(1));
  for (std::size_t tick = 1; tick <= 5; ++tick) {
    field.tick();
    const auto fish = field.fish(0);
    ASSERT_TRUE(fish);
    // Records are counted from 1: the entering fish already stands on record 1 after the first
    // tick, so tick and record agree up to the fifth.
    EXPECT_EQ(fish->progress.record, tick);
    EXPECT_EQ(fish->pose, track->record(tick));
  }
  // The sixth advance finds no successor: that fish leaves, and a new one starts at record 1 on the same tick.
  field.tick();
  EXPECT_EQ(field.fish(0)->progress.record, 1u);
  EXPECT_EQ(field.tally().entered, 2u);
  EXPECT_EQ(field.tally().finished_outside, 1u);
  EXPECT_EQ(field.tally().finished_inside, 0u);
  EXPECT_EQ(field.tally().fish_ticks, 6u);
}

TEST(PlayField, PlacesTheKindsCirclesAtEveryPose) {
  // Kind 4 at (500, 300) facing 90: circles at (528, 299) radius 22 and (487, 300) radius 20.
  const auto track = track_of({{500, 300, 90, -2}, {500, 300, 180, -2}, {-100, -100, 180, -2}});
  // Facing 90, the first number of a circle is taken off y and the second is added to x: {1, 28,
  // 22} at (500, 300) lands at (500 + 28, 300 - 1), and {0, -13, 20} at (500 - 13, 300).
  const Stock stock = one_kind_stock({{1, 28, 22}, {0, -13, 20}}, track);
  PlayField field(stock, quiet(1));
  field.tick();
  ASSERT_TRUE(field.fish(0));
  EXPECT_THAT(field.fish(0)->circles,
              testing::ElementsAre(PlacedCircle{528, 299, 22}, PlacedCircle{487, 300, 20}));
  field.tick();
  const std::vector<PlacedCircle> expected =
      place_hit_shape(stock.kinds()[0].circles, FishPose{500, 300, 180});
  EXPECT_THAT(field.fish(0)->circles, testing::ElementsAreArray(expected));
}

TEST(PlayField, PadsShorterHitShapesWithoutChangingThem) {
  // One kind of one circle beside one of three: the short one is placed as one circle.
  const auto track = crossing();
  const Stock stock = std::move(Stock::make({{0, SizeClass::small, 2, {{0, 0, 16}}},
                                             {8, SizeClass::small, 2, {{0, 22, 16}, {2, -2, 18}, {0, -26, 12}}}},
                                            {{SizeClass::small, 7, track}}))
                          .value();
  EXPECT_EQ(stock.max_circles(), 3u);
  PlayField field(stock, quiet(16));
  field.tick();
  for (std::size_t slot = 0; slot < field.slots(); ++slot) {
    const auto fish = field.fish(slot);
    ASSERT_TRUE(fish);
    const auto& kind = fish->kind == 0 ? stock.kinds()[0] : stock.kinds()[1];
    EXPECT_THAT(fish->circles, testing::ElementsAreArray(place_hit_shape(kind.circles, FishPose{-60, 320, 90})));
  }
}

TEST(PlayField, CountsEachTrackThatEndsInsideTheField) {
  const auto inside = track_of({{-60, 320, 90, -2}, {568, 320, 90, -2}});
  const Stock stock = one_kind_stock({{0, 0, 16}}, inside);
  PlayField field(stock, quiet(3));
  // Ticks 1 and 2 show the two records, tick 3 ends the track and starts a new fish on record 1,
  // and tick 5 ends it again, so six ticks hold two ends per slot.
  for (int t = 0; t < 6; ++t) field.tick();
  EXPECT_EQ(field.tally().finished_outside, 0u);
  EXPECT_EQ(field.tally().finished_inside, 6u);  // three slots, each ending twice
  ASSERT_EQ(field.tally().ended_inside.size(), 1u);
  EXPECT_EQ(field.tally().ended_inside[0].id, 7);
}

TEST(PlayField, TheEdgesBelongToTheVisibleField) {
  struct Case {
    std::int32_t x, y;
    bool inside;
  };
  const Case cases[] = {{0, 0, true},     {1136, 640, true}, {568, 320, true}, {-1, 320, false},
                        {1137, 320, false}, {568, -1, false},  {568, 641, false}};
  for (const Case& c : cases) EXPECT_EQ(in_visible_field(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST(PlayField, AShotCatchesTheFishItOverlapsAndTheSlotRefillsOnTheNextTick) {
  // A circle that covers the whole field: every shot catches the first fish still on it.
  const auto still = track_of(std::vector<TrackPoint>(50, TrackPoint{568, 320, 0, -2}));
  const Stock stock = one_kind_stock({{0, 0, 2000}}, still, 6);
  PlayRules rules = quiet(3);
  rules.shots_per_tick = 2;
  PlayField field(stock, rules);
  field.tick();
  EXPECT_EQ(field.tally().caught, 2u);
  EXPECT_EQ(field.tally().gold, 12u);
  EXPECT_FALSE(field.fish(0));
  EXPECT_FALSE(field.fish(1));
  EXPECT_TRUE(field.fish(2));
  EXPECT_EQ(field.swimming(), 1u);
  field.tick();  // slots 0 and 1 refill before the shots of this tick catch slots 0 and 1 again
  // Three first entries and two refills. The 50 records are far from used up, so none of the five
  // comes from a track's end.
  EXPECT_EQ(field.tally().entered, 5u);
  EXPECT_EQ(field.tally().caught, 4u);
  EXPECT_TRUE(field.fish(2));
}

TEST(PlayField, ShotsInsideTheFieldNeverReachAFishFarOutsideIt) {
  const auto far = track_of(std::vector<TrackPoint>(20, TrackPoint{-400, -400, 0, -2}));
  // Even the nearest corner, (0, 0), is about 566 from the fish, and with a hit radius of 0 the
  // shot's own radius would have to span all of that.
  const Stock stock = one_kind_stock({{0, 0, 0}}, far);
  PlayRules rules = quiet(4);
  rules.shots_per_tick = 50;
  PlayField field(stock, rules);
  for (int t = 0; t < 10; ++t) field.tick();
  EXPECT_EQ(field.tally().shots, 500u);
  EXPECT_EQ(field.tally().caught, 0u);
}

TEST(PlayField, ShotsTouchingACircleOfRadiusZeroCatchIt) {
  const PlacedCircle point{100, 100, 0};
  // The offsets 3 and 4 give a distance of exactly 5, which equals the radii 5 + 0, so bare
  // contact counts as overlap; at 4.9 the shot falls short.
  EXPECT_TRUE(overlaps(Shot{103, 104, 5}, point));
  EXPECT_FALSE(overlaps(Shot{103, 104, 4.9}, point));
}

TEST(PlayField, FirstEntriesAreSpreadOverTheEntryTicks) {
  // 500 records outlast the 100 ticks run here, so no track ends and swimming() can only grow.
  const auto still = track_of(std::vector<TrackPoint>(500, TrackPoint{-100, 320, 90, -2}));
  const Stock stock = one_kind_stock({{0, 0, 16}}, still);
  PlayRules rules = quiet(200);
  rules.entry_ticks = 100;
  PlayField field(stock, rules);
  field.tick();
  EXPECT_GT(field.swimming(), 0u);
  EXPECT_LT(field.swimming(), 20u);
  for (int t = 1; t < 99; ++t) field.tick();
  EXPECT_LT(field.swimming(), 200u);
  field.tick();  // tick 99, the last of the spread
  EXPECT_EQ(field.swimming(), 200u);
}

// Odd ids are small tracks and even ids big ones, so each class has three. Track id has 20 + 7 *
// id records, 40 apart in x from -80: track 1 has 27 and stops at x 960, inside the field, while
// track 2 has 34 and stops at 1240, outside, as the longer ones do.
Stock mixed_stock() {
  std::vector<StockTrack> tracks;
  for (std::int32_t id = 1; id <= 6; ++id) {
    std::vector<TrackPoint> points;
    for (std::int32_t k = 0; k < 20 + 7 * id; ++k) points.push_back({-80 + 40 * k, 40 * id, 90, -2});
    tracks.push_back({id % 2 ? SizeClass::small : SizeClass::big, id, track_of(std::move(points))});
  }
  return std::move(Stock::make({{0, SizeClass::small, 2, {{0, 0, 16}}},
                                {4, SizeClass::small, 6, {{1, 28, 22}, {0, -13, 20}}},
                                {20, SizeClass::big, 40, {{0, 80, 48}, {0, 0, 60}, {0, -82, 40}}}},
                               std::move(tracks)))
      .value();
}

TEST(PlayField, ARunIsFixedByItsSeed) {
  const Stock stock = mixed_stock();
  const auto run = [&stock](std::uint64_t seed) {
    PlayRules rules;
    rules.fish = 40;
    rules.seed = seed;
    rules.entry_ticks = 30;
    rules.shots_per_tick = 3;
    PlayField field(stock, rules);
    for (int t = 0; t < 400; ++t) field.tick();
    return std::make_pair(field.tally(), field.digest());
  };
  const auto a = run(7);
  // A run without catches or finished tracks would repeat trivially, so both must have happened
  // before the comparison means much.
  EXPECT_GT(a.first.caught, 0u);
  EXPECT_GT(a.first.finished_outside, 0u);
  EXPECT_EQ(run(7), a);
  EXPECT_NE(run(8).second, a.second);
}

TEST(PlayField, BigKindsSwimOnBigTracksOnly) {
  const Stock stock = mixed_stock();
  PlayRules rules = quiet(60);
  PlayField field(stock, rules);
  // The longest track has 62 records, so 200 ticks take every slot through several refills, and
  // the size rule is checked on replacements as well as on first entries.
  for (int t = 0; t < 200; ++t) {
    field.tick();
    for (std::size_t slot = 0; slot < field.slots(); ++slot) {
      const auto fish = field.fish(slot);
      ASSERT_TRUE(fish);
      EXPECT_EQ(fish->track->size, fish->kind == 20 ? SizeClass::big : SizeClass::small);
    }
  }
}

TEST(Stock, RefusesWhatThePlayFieldCannotUse) {
  const auto track = crossing();
  EXPECT_FALSE(Stock::make({}, {{SizeClass::small, 7, track}}));
  EXPECT_FALSE(Stock::make({{0, SizeClass::small, 2, {}}}, {{SizeClass::small, 7, track}}));
  const auto no_big = Stock::make({{20, SizeClass::big, 2, {{0, 0, 16}}}}, {{SizeClass::small, 7, track}});
  ASSERT_FALSE(no_big);
  EXPECT_THAT(no_big.error().message, testing::HasSubstr("big tracks"));
}

TEST(SeededRandom, GivesTheSameNumbersEverywhere) {
  // SplitMix64 from seed 0: its published first output.
  SeededRandom r(0);
  EXPECT_EQ(r.next(), 0xE220A8397B1DCDAFULL);
  SeededRandom s(12345);
  // below and unit draw from the same state in turn. The largest unit, (2^53 - 1) / 2^53, still
  // lies under 1.
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LT(s.below(7), 7u);
    const double u = s.unit();
    EXPECT_GE(u, 0.0);
    EXPECT_LT(u, 1.0);
  }
}

}  // namespace
}  // namespace reef::playfield
