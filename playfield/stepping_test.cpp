#include "playfield/stepping.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace reef::playfield::detail {
namespace {

// Facings that catch a wrong table entry or sign, and some that lie outside 0..360 and must be brought into it.
constexpr std::int32_t kFacings[] = {0,   1,   30,  45,  89,  90, 91,  135, 180, 181,
                                     269, 270, 300, 359, 360, -1, -90, 361, 725};

TrackSet turning_track() {
  std::vector<TrackPoint> points;
  for (std::int32_t k = 0; k < 40; ++k) {
    points.push_back({-300 + 37 * k, 700 - 29 * k, kFacings[static_cast<std::size_t>(k) % std::size(kFacings)], -2});
  }
  return std::move(TrackSet::from_points(std::move(points))).value();
}

std::vector<HitCircle> shape_of(std::size_t count) {
  const HitCircle all[] = {{1, 28, 22}, {0, -13, 20}, {-7, 60, 48}, {3, -82, 40}, {-11, 5, 0}, {9, -1, 7}};
  return {all, all + count};
}

struct Outcome {
  std::vector<Centre> placed;
  std::vector<std::uint32_t> finished;
};

// Fish k starts k records into the track, so that the school shows every facing and some finish on the way.
Outcome run(const TrackSet& track, std::span<const HitCircle> circles, bool plain, int ticks) {
  const std::size_t fish = 37;
  std::vector<PoseStepper> steppers;
  for (std::size_t k = 0; k < fish; ++k) {
    steppers.emplace_back(track);
    for (std::size_t a = 0; a < k; ++a) (void)steppers.back().advance();
  }
  const std::vector<OffsetPair> offsets = make_offsets(circles);
  const std::vector<Turn> turns = make_turns();
  Outcome r{std::vector<Centre>(fish * circles.size(), Centre{-1, -1}), std::vector<std::uint32_t>(fish)};
  std::size_t n = 0;
  for (int t = 0; t < ticks; ++t) {
    n = (plain ? step_school_plain : step_school)(steppers, offsets, circles.size(), turns, r.placed.data(),
                                                  r.finished.data());
  }
  r.finished.resize(n);
  for (std::size_t k = 0; k < fish; ++k) {
    if (steppers[k].finished()) continue;
    std::vector<PlacedCircle> expected(circles.size());
    const TrackPoint& p = steppers[k].pose();
    place_hit_shape(circles, FishPose{static_cast<double>(p.x), static_cast<double>(p.y), p.rotation}, expected);
    for (std::size_t i = 0; i < circles.size(); ++i) {
      const Centre& got = r.placed[k * circles.size() + i];
      EXPECT_EQ(std::memcmp(&got.x, &expected[i].x, sizeof(double)), 0) << "fish " << k << " circle " << i;
      EXPECT_EQ(std::memcmp(&got.y, &expected[i].y, sizeof(double)), 0) << "fish " << k << " circle " << i;
    }
  }
  return r;
}

TEST(StepSchool, PlacesEveryCountOfCirclesAsPlaceHitShapeDoesWithAndWithoutAvx) {
  const TrackSet track = turning_track();
  for (std::size_t count = 1; count <= 6; ++count) {  // 5 and 6 take the loop for any count
    SCOPED_TRACE(count);
    const std::vector<HitCircle> circles = shape_of(count);
    for (const int ticks : {1, 2, 5}) {
      const Outcome fast = run(track, circles, false, ticks);
      const Outcome plain = run(track, circles, true, ticks);
      ASSERT_EQ(fast.placed.size(), plain.placed.size());
      EXPECT_EQ(std::memcmp(fast.placed.data(), plain.placed.data(), fast.placed.size() * sizeof(Centre)), 0);
      EXPECT_EQ(fast.finished, plain.finished);
    }
  }
}

TEST(StepSchool, ReportsTheFishWhoseTrackIsFinishedHighestFirst) {
  // Fish k starts on record k + 1 of 40: fish 36 reaches the last record on the third tick and finishes on the
  // fourth; on the fifth fish 35 finishes too, and fish 36, still in the school, reports it again.
  const TrackSet track = turning_track();
  const std::vector<HitCircle> circles = shape_of(2);
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain);
    EXPECT_THAT(run(track, circles, plain, 3).finished, testing::IsEmpty());
    EXPECT_THAT(run(track, circles, plain, 4).finished, testing::ElementsAre(36u));
    EXPECT_THAT(run(track, circles, plain, 5).finished, testing::ElementsAre(36u, 35u));
  }
}

}  // namespace
}  // namespace reef::playfield::detail
