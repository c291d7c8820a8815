#include "tracks/rotation.hpp"

#include <gtest/gtest.h>

namespace reef {
namespace {

TEST(Rotation, ComparesModulo360TheShorterWayRound) {
  struct Case {
    int from, to, turn;
  };
  const Case cases[] = {
      {3, 354, -9},    // through up, to the left
      {356, 7, 11},    // through up, to the right
      {0, 360, 0},     {360, 0, 0},   {90, 270, 180}, {270, 90, 180},
      {249, 69, 180},  {10, 20, 10},  {20, 10, -10},  {6, 349, -17},
      {-90, 270, 0},   {720, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    EXPECT_EQ(turn_deg(c.from, c.to), c.turn);
    EXPECT_EQ(angle_between_deg(c.from, c.to), c.turn < 0 ? -c.turn : c.turn);
    EXPECT_DOUBLE_EQ(shortest_turn_deg(c.from, c.to), c.turn);
  }
  // Real-valued headings keep their fractions; half a turn is clockwise, as for whole degrees.
  EXPECT_DOUBLE_EQ(shortest_turn_deg(359.5, 0.25), 0.75);
  EXPECT_DOUBLE_EQ(shortest_turn_deg(0.25, 359.5), -0.75);
  EXPECT_DOUBLE_EQ(shortest_turn_deg(10.5, 190.5), 180.0);
  EXPECT_DOUBLE_EQ(shortest_turn_deg(190.5, 10.5), 180.0);
  EXPECT_TRUE(same_facing(0, 360));
  EXPECT_FALSE(same_facing(1, 359));
  EXPECT_EQ(normalize_deg(360), 0);
  EXPECT_EQ(normalize_deg(-1), 359);
}

// The angle between two facings up to a turn apart is worked out without a division; it must agree with the turn
// everywhere, at the bounds of that shortcut and beyond them.
TEST(Rotation, TheAngleBetweenIsTheSizeOfTheTurnForEveryPair) {
  for (int from = -400; from <= 800; ++from) {
    for (int to = -400; to <= 800; ++to) {
      const int turn = turn_deg(from, to);
      ASSERT_EQ(angle_between_deg(from, to), turn < 0 ? -turn : turn) << from << " -> " << to;
    }
  }
}

}  // namespace
}  // namespace reef
