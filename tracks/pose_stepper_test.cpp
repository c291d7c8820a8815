/*
 * Steps fish along small tracks built in memory and compares each pose with the track's own
 * records. The first pose is read before any advance, so a track of N records takes N - 1 advances
 * that move and one more that reports the end. The tests also hold that a finished stepper stays
 * on its last record and that steppers sharing a track do not affect one another.
 */
#include <reef/tracks/pose_stepper.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace reef {
namespace {

// Builds a straight track: record n stands at start + (n - 1) * (dx, dy) and keeps the starting
// rotation. The aux is set to -2 whatever start holds.
TrackSet lead_in(int records, TrackPoint start, int dx, int dy) {
  std::vector<TrackPoint> points;
  for (int i = 0; i < records; ++i) points.push_back({start.x + i * dx, start.y + i * dy, start.rotation, -2});
  return std::move(TrackSet::from_points(std::move(points))).value();
}

TEST(PoseStepper, ATrackOfNRecordsCarriesTheFishThroughNTicks) {
  const TrackSet track = lead_in(185, {-336, 47, 90, -2}, 2, 0);
  PoseStepper stepper(track);
  EXPECT_EQ(stepper.progress(), (PoseStepper::Progress{1, 185, false}));
  EXPECT_EQ(stepper.pose(), track.record(1)) << "record 1 is the pose on the tick of placement";
  int poses = 1;
  // 184 advances move, and with the pose already held at the start they make 185.
  for (int advance = 1; advance < 185; ++advance) {
    ASSERT_EQ(stepper.advance(), PoseStepper::Step::moved) << "advance " << advance;
    ++poses;
    EXPECT_EQ(stepper.pose(), track.record(static_cast<std::size_t>(advance) + 1));
  }
  EXPECT_EQ(poses, 185);
  EXPECT_FALSE(stepper.finished()) << "the last record is still to be shown for its tick";
  EXPECT_EQ(stepper.advance(), PoseStepper::Step::finished) << "the 185th advance reports finished";
  EXPECT_EQ(stepper.progress(), (PoseStepper::Progress{185, 185, true}));
  for (int again = 0; again < 3; ++again) {
    EXPECT_EQ(stepper.advance(), PoseStepper::Step::finished);
    EXPECT_EQ(stepper.pose(), track.record(185));
  }
}

TEST(PoseStepper, HandsOnTheStoredRotationNotTheDirectionOfTravel) {
  const TrackSet track = lead_in(20, {-200, 117, 54, -2}, 2, 2);  // moves along 45 degrees
  PoseStepper stepper(track);
  // The check comes before the advance, so record 1 is covered too, and the advance that finishes
  // ends the loop without checking the last record twice.
  do {
    EXPECT_EQ(stepper.pose().rotation, 54);
    EXPECT_EQ(stepper.pose().aux, -2);
  } while (stepper.advance() == PoseStepper::Step::moved);
}

TEST(PoseStepper, RepeatedRecordsAndTurnsInPlaceAreOrdinaryPoses) {
  // The stepper compares its place in the track, not the values there, so equal neighbours
  // (records 1 and 2, 5 and 6) still take a tick each. The long jumps to records 4 and 7 are one
  // step like the rest.
  const TrackSet track = std::move(TrackSet::from_points({{1155, 462, 51, -2},
                                                          {1155, 462, 51, -2},
                                                          {1160, 466, 51, -2},
                                                          {568, 320, 360, -2},
                                                          {568, 320, 359, -2},
                                                          {568, 320, 359, -2},
                                                          {1664, -472, 0, -2}}))
                                 .value();
  PoseStepper stepper(track);
  std::vector<TrackPoint> seen{stepper.pose()};
  while (stepper.advance() == PoseStepper::Step::moved) seen.push_back(stepper.pose());
  EXPECT_EQ(seen, std::vector<TrackPoint>(track.points().begin(), track.points().end()));
}

TEST(PoseStepper, FishOnOneTrackStepIndependently) {
  const TrackSet track = lead_in(10, {0, 0, 90, -2}, 1, 0);
  PoseStepper early(track);
  for (int i = 0; i < 4; ++i) (void)early.advance();
  PoseStepper late(track);  // put on the field four ticks later
  EXPECT_EQ(early.progress().record, 5u);
  EXPECT_EQ(late.progress().record, 1u);
  (void)late.advance();
  // Four advances put the early fish on record 5, at x = 4; one puts the late fish on record 2, at
  // x = 1.
  EXPECT_EQ(early.pose().x, 4);
  EXPECT_EQ(late.pose().x, 1);
  EXPECT_EQ(track.record(5).x, 4) << "stepping never changes the records";
}

TEST(PoseStepper, AOneRecordTrackFinishesOnItsFirstAdvance) {
  const TrackSet track = lead_in(1, {5, 6, 7, -2}, 0, 0);
  PoseStepper stepper(track);
  EXPECT_EQ(stepper.advance(), PoseStepper::Step::finished);
  // The first record is also the last, so the record number stays 1 and only the finished flag
  // changes.
  EXPECT_EQ(stepper.progress(), (PoseStepper::Progress{1, 1, true}));
}

}  // namespace
}  // namespace reef
