/*
 * Builds track sets from module text and from plain vectors of points, then checks the records,
 * the errors and the memory they report. Text goes in two ways: through read_module and
 * from_table, or through from_text, which tries a flat read of the rows first and falls back to
 * the value tree. Both ways must agree on records, messages and positions. The last tests cover
 * the refusal of an empty track and the sharing of records across a move.
 */
#include <reef/tracks/track_set.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <type_traits>

#include <reef/modules/reader.hpp>
#include <reef/tracks/pose_stepper.hpp>

#include "tests/support/error_cases.hpp"

namespace reef {
namespace {

// The text must hand back a table, because returned() is dereferenced unchecked; one that only
// sets a global belongs with from_text. Syntax errors come back as the reader reports them.
Result<TrackSet> track_of(std::string_view text) {
  const Result<ModuleResult> m = read_module("res/t", text);
  if (!m) return m.error();
  return TrackSet::from_table(*m->returned());
}

TEST(TrackSet, ReadsRecordsInOrderAsXYRotationAux) {
  const auto t = track_of("local TrackSet = \n{\n    {-504,1114,360,-2},\n    {1664,-472,0,-2},\n}\nreturn TrackSet\n");
  ASSERT_TRUE(t) << t.error().to_string();
  ASSERT_EQ(t->size(), 2u);
  // Records count from 1, so back() of this two-record track is record(2).
  EXPECT_EQ(t->record(1), (TrackPoint{-504, 1114, 360, -2}));
  EXPECT_EQ(t->record(2), (TrackPoint{1664, -472, 0, -2}));
  EXPECT_EQ(t->back(), t->record(2));
}

TEST(TrackSet, RefusesRecordsThatAreNotFourIntegers) {
  // Each case gives the text, the line and column of the error, and a part of its message. The
  // position is that of the offending value: in {1,2,"3",4} the quote opens at column 6. For a
  // keyed field it is the value after the equals sign, so aux=4 is reported at column 25.
  const tests::ErrorCase cases[] = {
      {"local T = {\n{1,2,3},\n}\nreturn T", {2, 1}, "record 1: expected four integers (x, y, rotation, aux), saw 3"},
      {"local T = {\n{1,2,3,4},\n{1,2,3,4,5},\n}\nreturn T", {3, 1}, "record 2: expected four integers"},
      {"local T = {\n{1,2,\"3\",4},\n}\nreturn T", {2, 6}, "record 1: expected an integer for rotation, saw text"},
      {"local T = {\n{1,2,3,{4}},\n}\nreturn T", {2, 8}, "expected an integer for aux, saw table"},
      {"local T = {\n7,\n}\nreturn T", {2, 1}, "record 1: expected a table of four integers, saw integer"},
      {"local T = {\n{x=1,y=2,rotation=3,aux=4},\n}\nreturn T", {2, 25}, "saw the keyed field 'aux'"},
      {"local T = {\n{1,2,3,4},\nname=1,\n}\nreturn T", {3, 6}, "a track holds records only"},
  };
  tests::expect_error_cases(cases, track_of, "res/t");
  // Read from the text as the library reads a file: the same errors at the same places.
  tests::expect_error_cases(cases, [](std::string_view text) { return TrackSet::from_text("res/t", text); }, "res/t");
}

TEST(TrackSet, ReadsATextStraightOrThroughTheValueTreeToTheSameRecords) {
  const std::string_view texts[] = {
      "local TrackSet = \n{\n    {-504,1114,360,-2},\n    {1664,-472,0,-2},\n}\nreturn TrackSet\n",
      "-- a comment leaves it to the value tree\nlocal T = {\n    {-504,1114,360,-2},\n    {1664,-472,0,-2},\n}\nreturn T\n",
  };
  for (const std::string_view text : texts) {
    const auto t = TrackSet::from_text("res/t", text);
    ASSERT_TRUE(t) << t.error().to_string();
    ASSERT_EQ(t->size(), 2u);
    EXPECT_EQ(t->record(1), (TrackPoint{-504, 1114, 360, -2}));
    EXPECT_EQ(t->record(2), (TrackPoint{1664, -472, 0, -2}));
  }
  // With no return statement there is no table to hand on, so from_module refuses it although the
  // text itself parses.
  const auto global = TrackSet::from_text("res/t", "T = {\n    {1,2,3,4},\n}\n");
  ASSERT_FALSE(global);
  EXPECT_EQ(global.error().kind, ErrorKind::invalid_value);
  const auto cut = TrackSet::from_text("res/t", "local T = {\n    {1,2,3,4},\n    {1,2");
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().kind, ErrorKind::syntax);
  EXPECT_EQ(cut.error().pos.line, 3u);
}

TEST(TrackSet, IsNeverEmpty) {
  EXPECT_FALSE(TrackSet::from_points({}));
  const auto one = TrackSet::from_points({{1, 2, 3, -2}});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->size(), 1u);
  // The 16 is one point of four 32-bit integers: the bound leaves no room for a vector with much
  // spare capacity, which is why from_points shrinks it first.
  EXPECT_LE(one->bytes_held(), sizeof(TrackSet) + sizeof(std::vector<TrackPoint>) + 16);
}

TEST(TrackSet, StaysWholeBehindAMoveAndCannotBeAssignedOver) {
  static_assert(!std::is_copy_assignable_v<TrackSet> && !std::is_move_assignable_v<TrackSet>,
                "a track set held by value is never overwritten");
  TrackSet track = TrackSet::from_points({{1, 2, 3, -2}, {4, 5, 6, -2}}).value();
  const TrackSet moved_to = std::move(track);
  EXPECT_EQ(moved_to.size(), 2u);
  // What a move leaves behind is still the whole track, and a stepper on it steps it.
  ASSERT_EQ(track.size(), 2u);  // NOLINT(bugprone-use-after-move): that is the point
  // The stepper starts on record 1, so with two records the first advance reaches record 2 and the
  // second has nowhere left to go.
  PoseStepper fish(track);
  EXPECT_EQ(fish.advance(), PoseStepper::Step::moved);
  EXPECT_EQ(fish.pose(), (TrackPoint{4, 5, 6, -2}));
  EXPECT_EQ(fish.advance(), PoseStepper::Step::finished);
  EXPECT_EQ(track.points().data(), moved_to.points().data()) << "the records are shared, not copied";
}

}  // namespace
}  // namespace reef
