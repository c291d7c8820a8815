#include "viz/track_shape.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace reef::viz {
namespace {

// Builds tracks the way the modules are laid out: straight runs of one fixed step, turns, holds.
class Builder {
 public:
  Builder(int x, int y, int rotation) { points_.push_back({x, y, rotation, -2}); }
  Builder& run(int steps, int dx, int dy, int rotation) {
    for (int i = 0; i < steps; ++i) add(dx, dy, rotation);
    return *this;
  }
  Builder& hold() {
    points_.push_back(points_.back());
    return *this;
  }
  // A course along a circle of `radius` about the current heading's right (clockwise) or left.
  Builder& arc(double radius, double turn_deg, double speed) {
    const TrackPoint start = points_.back();
    const double pi = std::acos(-1.0);
    double heading = start.rotation * pi / 180;
    double x = start.x, y = start.y;
    const double step = speed / radius;  // radians per record
    const int steps = static_cast<int>(std::abs(turn_deg) * pi / 180 / step);
    for (int i = 0; i < steps; ++i) {
      heading += turn_deg > 0 ? step : -step;
      x += speed * std::sin(heading);
      y += speed * std::cos(heading);
      const int deg = static_cast<int>(std::lround(heading * 180 / pi)) % 360;
      points_.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), deg < 0 ? deg + 360 : deg,
                         -2});
    }
    return *this;
  }
  Builder& spin(int records) {
    for (int i = 0; i < records; ++i) {
      TrackPoint p = points_.back();
      p.rotation = (p.rotation + 359) % 360;
      points_.push_back(p);
    }
    return *this;
  }
  TrackSet build() const { return std::move(TrackSet::from_points(points_)).value(); }

 private:
  void add(int dx, int dy, int rotation) {
    TrackPoint p = points_.back();
    p.x += dx;
    p.y += dy;
    p.rotation = rotation;
    points_.push_back(p);
  }
  std::vector<TrackPoint> points_;
};

TEST(TrackShape, FindsLeadInRepeatedRecordAndLeadOut) {
  // 20 steps in, a course of 30 steps that changes step, one held record, 25 steps out.
  const TrackSet t = Builder(-200, 300, 90)
                         .run(20, 2, 0, 90)
                         .run(15, 3, 1, 72)
                         .run(15, 3, 2, 56)
                         .hold()
                         .run(25, 3, 2, 56)
                         .build();
  const TrackShape s = analyse_track(t);
  EXPECT_EQ(s.lead_in_end, 21u);
  EXPECT_EQ(s.repeats, std::vector<std::size_t>{52});
  // The held record already stands on the lead-out: from it on the step and facing no longer change.
  EXPECT_EQ(s.lead_out_start, 52u);
  EXPECT_TRUE(s.turns_in_place.empty());
  EXPECT_EQ(s.bounds.min_x, -200);
  EXPECT_EQ(s.bounds.max_y, 300 + 15 + 30 + 50);
}

TEST(TrackShape, ShortConstantRunsAreNoLeadIn) {
  const TrackSet t = Builder(0, 0, 90).run(5, 2, 0, 90).run(5, 2, 1, 63).build();
  const TrackShape s = analyse_track(t);
  EXPECT_EQ(s.lead_in_end, 1u);
  EXPECT_EQ(s.lead_out_start, t.size());
}

TEST(TrackShape, OneStraightRunIsLeadInToTheEnd) {
  const TrackSet t = Builder(0, -100, 360).run(40, 0, 3, 360).build();
  const TrackShape s = analyse_track(t);
  EXPECT_EQ(s.lead_in_end, 41u);
  EXPECT_EQ(s.lead_out_start, 41u);
  EXPECT_DOUBLE_EQ(s.length, 120.0);
}

TEST(TrackShape, MarksHalfStepsOnlyWhereTheSpeedHolds) {
  struct Case {
    const char* what;
    TrackSet track;
    std::vector<std::size_t> half_steps;
  };
  const Case cases[] = {
      {"a half step among steps of 6",
       Builder(0, 0, 90).run(10, 6, 0, 90).run(1, 3, 0, 90).run(10, 6, 0, 90).build(), {12}},
      {"a half step among steps of 10",
       Builder(0, 0, 90).run(10, 10, 0, 90).run(1, 5, 0, 90).run(10, 10, 0, 90).build(), {12}},
      // (1, 1) among (2, 0) and (2, 1) is how a curve at 2 units per record rounds, not a half step.
      {"rounding at 2 units per record",
       Builder(0, 0, 90).run(3, 2, 0, 90).run(1, 1, 1, 80).run(1, 2, 1, 70).run(1, 1, 1, 60).build(), {}},
      {"slowing down",
       Builder(0, 0, 90).run(5, 10, 0, 90).run(1, 7, 0, 90).run(1, 4, 0, 90).run(5, 2, 0, 90).build(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(analyse_track(c.track).half_steps, c.half_steps);
  }
}

TEST(TrackShape, TurnInPlaceIsNotARepeatedRecord) {
  // Turning left one degree every other record: consecutive records are identical half of the time.
  Builder b(568, 320, 360);
  for (int i = 0; i < 30; ++i) b.hold().spin(1);
  const TrackSet t = b.run(30, -2, 0, 270).build();
  const TrackShape s = analyse_track(t);
  EXPECT_TRUE(s.repeats.empty());
  ASSERT_EQ(s.turns_in_place.size(), 1u);
  EXPECT_EQ(s.turns_in_place[0], (RecordRange{1, 61}));
}

TEST(TrackShape, EachHoldOfASlowSwimIsAStretchOfItsOwn) {
  // Below one unit per record the rounding leaves the fish in place now and then, for one or two records at a time.
  Builder b(-100, 300, 90);
  for (int i = 0; i < 40; ++i) b.run(2, 1, 0, 90).hold().hold();
  const TrackShape s = analyse_track(b.build());
  EXPECT_EQ(s.turns_in_place.size(), 40u);
}

}  // namespace
}  // namespace reef::viz
