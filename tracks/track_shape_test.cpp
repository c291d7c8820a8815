#include "tracks/track_shape.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace reef {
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
  std::vector<TrackPoint> build() const { return points_; }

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
  const std::vector<TrackPoint> t = Builder(-200, 300, 90)
                         .run(20, 2, 0, 90)
                         .run(15, 3, 1, 72)
                         .run(15, 3, 2, 56)
                         .hold()
                         .run(25, 3, 2, 56)
                         .build();
  const TrackShape s = analyse_track(t);
  EXPECT_EQ(s.opening, Opening::lead_in);
  EXPECT_EQ(s.lead_in, (StraightRun{1, 21, {2, 0}, 90}));
  EXPECT_EQ(s.standing, std::vector<std::size_t>{52});
  EXPECT_EQ(s.extra.kind, ExtraRecord::Kind::repeat);
  EXPECT_EQ(s.extra.records, (RecordRange{51, 52}));
  EXPECT_EQ(s.course, (RecordRange{21, 51}));
  // The held record already stands on the lead-out: from it on the step and facing no longer change.
  EXPECT_EQ(s.lead_out, (StraightRun{52, 77, {3, 2}, 56}));
  EXPECT_TRUE(s.turns_in_place.empty());
  EXPECT_EQ(s.bounds.min_x, -200);
  EXPECT_EQ(s.bounds.max_y, 300 + 15 + 30 + 50);
}

TEST(TrackShape, StraightRunsEndWhereTheStepOrTheRotationBreaks) {
  struct Case {
    const char* what;
    std::vector<TrackPoint> track;
    StraightRun lead_in, lead_out;
  };
  // Every record of a run faces its rotation, the first of a lead-out too.
  const Case cases[] = {
      {"short runs, each of its own step", Builder(-90, 0, 90).run(5, 2, 0, 90).run(5, 2, 1, 63).build(),
       {1, 6, {2, 0}, 90}, {7, 11, {2, 1}, 63}},
      {"the rotation changes at once", Builder(-90, 0, 90).run(1, 2, 0, 80).run(9, 2, 0, 90).build(),
       {1, 1, {2, 0}, 90}, {3, 11, {2, 0}, 90}},
      {"the step holds but the rotation turns at record 7",
       Builder(-90, 0, 90).run(5, 2, 0, 90).run(5, 2, 0, 91).build(), {1, 6, {2, 0}, 90}, {7, 11, {2, 0}, 91}},
      // 360 and 0 face alike, yet a lead-in keeps one written value.
      {"360 then 0", Builder(0, -90, 360).run(5, 0, 2, 360).run(5, 0, 2, 0).build(), {1, 6, {0, 2}, 360},
       {7, 11, {0, 2}, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TrackShape s = analyse_track(c.track);
    EXPECT_EQ(s.lead_in, c.lead_in);
    EXPECT_EQ(s.lead_out, c.lead_out);
  }
}

TEST(TrackShape, OneStraightRunIsLeadInToTheEnd) {
  const std::vector<TrackPoint> t = Builder(0, -100, 360).run(40, 0, 3, 360).build();
  const TrackShape s = analyse_track(t);
  EXPECT_EQ(s.lead_in.last, 41u);
  EXPECT_EQ(s.lead_out.first, 41u);
  EXPECT_EQ(s.lead_out.steps(), 0u);
  EXPECT_DOUBLE_EQ(s.length, 120.0);
  EXPECT_DOUBLE_EQ(s.lead_in.travel(), 120.0);
}

TEST(TrackShape, ASplitStepIsTheExtraRecord) {
  const std::vector<TrackPoint> t =
      Builder(-100, -300, 360).run(20, 0, 6, 360).run(30, 0, 4, 360).run(2, 0, 3, 360).run(19, 0, 6, 360).build();
  const TrackShape s = analyse_track(t);
  EXPECT_EQ(s.extra.kind, ExtraRecord::Kind::split);
  EXPECT_EQ(s.extra.records, (RecordRange{51, 53}));
  EXPECT_EQ(s.course, (RecordRange{21, 51}));
  EXPECT_EQ(s.lead_out.first, 53u);
  EXPECT_TRUE(s.standing.empty());
}

TEST(TrackShape, TellsSpinsAndRingsFromLeadIns) {
  Builder spin(568, 320, 360);
  for (int i = 0; i < 30; ++i) spin.hold().spin(1);
  const TrackShape a = analyse_track(spin.run(30, -2, 0, 270).build());
  EXPECT_EQ(a.opening, Opening::spin);
  EXPECT_EQ(a.lead_in.steps(), 0u);
  EXPECT_EQ(a.course.first, 1u);

  const TrackShape b = analyse_track(Builder(568, 40, 270).arc(280, -90, 2).run(30, -2, 0, 180).build());
  EXPECT_EQ(b.opening, Opening::ring);
  EXPECT_EQ(b.lead_in.steps(), 0u);

  // Straight from a start inside the field is a lead-in in the wrong place, not a ring.
  const TrackShape c = analyse_track(Builder(200, 100, 360).run(20, 0, 6, 360).run(30, 0, 4, 360).build());
  EXPECT_EQ(c.opening, Opening::lead_in);
  EXPECT_EQ(c.lead_in.last, 21u);
}

TEST(TrackShape, FindsWhereTheFishIsInTheField) {
  const TrackShape s = analyse_track(Builder(-10, 300, 90).run(600, 2, 0, 90).build());
  EXPECT_EQ(s.enters_field, 6u);      // x = 0, on the edge
  EXPECT_EQ(s.leaves_field, 574u);    // x = 1136
  EXPECT_EQ(analyse_track(Builder(-10, 300, 90).run(3, 2, 0, 90).build()).enters_field, 0u);
  EXPECT_TRUE(inside_field({0, 640, 0, -2}));
  EXPECT_FALSE(inside_field({-1, 0, 0, -2}));
  EXPECT_DOUBLE_EQ(beyond_edge(-20, -30), 30.0);
  EXPECT_DOUBLE_EQ(beyond_edge(100, 600), -40.0);
}

TEST(TrackShape, MarksHalfStepsOnlyWhereTheSpeedHolds) {
  struct Case {
    const char* what;
    std::vector<TrackPoint> track;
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
  const std::vector<TrackPoint> t = b.run(30, -2, 0, 270).build();
  const TrackShape s = analyse_track(t);
  EXPECT_TRUE(s.standing.empty());
  ASSERT_EQ(s.turns_in_place.size(), 1u);
  EXPECT_EQ(s.turns_in_place[0], (RecordRange{1, 61}));
}

TEST(TrackShape, HoldsThatDoNotTurnAreStandingNotTurnsInPlace) {
  // Below one unit per record the rounding leaves the fish in place now and then, for one or two records at a time.
  Builder b(-100, 300, 90);
  for (int i = 0; i < 40; ++i) b.run(2, 1, 0, 90).hold().hold();
  const TrackShape s = analyse_track(b.build());
  EXPECT_TRUE(s.turns_in_place.empty());
  EXPECT_EQ(s.standing.size(), 80u);
  EXPECT_EQ(s.standing.front(), 4u);
}

}  // namespace
}  // namespace reef
