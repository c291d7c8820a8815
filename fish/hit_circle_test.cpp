/*
 * Checks the parser by tables of accepted and refused texts, and placement by exact centres, by a
 * sweep of angles against sine and cosine, and by writing into a caller's span. The parser cases
 * compare circles in order, or the position and message of the error. The placement cases go
 * through the vector form except where the span itself is under test.
 */
#include <reef/fish/hit_circle.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/error_cases.hpp"

namespace reef {
namespace {

using testing::ElementsAreArray;

TEST(PointInfo, ParsesCirclesInTheOrderWritten) {
  struct Case {
    std::string_view text;
    std::vector<HitCircle> circles;
  };
  // The rows reach both ends of the 32-bit range, and repeat no number of circles as a limit: one,
  // two and four groups all pass.
  const Case cases[] = {
      {"0,0,16", {{0, 0, 16}}},
      {"1,28,22|0,-13,20", {{1, 28, 22}, {0, -13, 20}}},
      {"0,0,0", {{0, 0, 0}}},  // one circle of radius 0, not an empty shape
      {"-34,-4,24|0,8,32|34,-4,24|0,-100,2147483647", {{-34, -4, 24}, {0, 8, 32}, {34, -4, 24}, {0, -100, 2147483647}}},
      {"-2147483648,0,1", {{-2147483647 - 1, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_point_info(c.text);
    // An ASSERT, not an EXPECT, so that the test stops here with the parser's message instead of
    // reading circles from a failed parse.
    ASSERT_TRUE(parsed) << parsed.error().to_string();
    EXPECT_THAT(*parsed, ElementsAreArray(c.circles));
  }
}

TEST(PointInfo, RefusesMalformedTextAtTheOffendingCharacter) {
  // The column is that of the offending character, on line 1 as if the text stood alone.
  const tests::ErrorCase cases[] = {
      {"", {1, 1}, "group 1: expected 3 numbers, saw an empty text"},
      {"0,0,16|", {1, 8}, "group 2: expected 3 numbers, saw an empty group"},
      {"|0,0,16", {1, 1}, "group 1: expected 3 numbers, saw an empty group"},
      {"0,0,16||1,2,3", {1, 8}, "group 2: expected 3 numbers, saw an empty group"},
      {"1,28,22|0,-13", {1, 14}, "group 2: expected 3 numbers, saw 2"},
      {"0,0,16,4", {1, 8}, "group 1: expected 3 numbers, saw 4"},
      {"0, 0,16", {1, 3}, "group 1: expected a number, saw a blank"},
      {"0,0 ,16", {1, 4}, "group 1: expected a digit, saw a blank"},
      {"0,0,16 ", {1, 7}, "group 1: expected a digit, saw a blank"},
      {"0,+5,16", {1, 3}, "group 1: expected a number, saw '+'"},
      {"0,,16", {1, 3}, "group 1: expected a number, saw ','"},
      {"0,0,", {1, 5}, "group 1: expected a number, saw end of text"},
      {"0,-,16", {1, 4}, "group 1: expected a digit after '-', saw ','"},
      {"0,--1,16", {1, 4}, "group 1: expected a digit after '-', saw '-'"},
      {"0,0,1.5", {1, 6}, "group 1: expected a digit, saw '.'"},
      {"0,0,16|1,2,-3", {1, 12}, "group 2: expected a radius of 0 or more, saw -3"},
      {"0,0,2147483648", {1, 5}, "group 1: number 2147483648 does not fit in 32 bits"},
      {"99999999999999999999,0,1", {1, 1}, "does not fit in 32 bits"},
      {"0;0;16", {1, 2}, "group 1: expected a digit, saw ';'"},
      {"1,2,3,4,5|1,2,3", {1, 7}, "group 1: expected 3 numbers, saw 5"},
  };
  // The kind is checked here for each refused text, and the result is then passed on for the
  // comparison with the table.
  tests::expect_error_cases(cases, [](std::string_view text) {
    auto parsed = parse_point_info(text);
    if (!parsed) {
      EXPECT_EQ(parsed.error().kind, ErrorKind::invalid_value);
    }
    return parsed;
  });
}

// A quarter turn clockwise takes an offset (x, y) to (y, -x). For kind4 at 90 degrees, (1, 28)
// becomes (28, -1) and lands on (528, 299), and (0, -13) becomes (-13, 0) and lands on (487, 300).
TEST(Placement, MainRotationsGiveExactlyTheIntegerCentres) {
  const std::vector<HitCircle> kind3 = {{0, 20, 22}};
  const std::vector<HitCircle> kind4 = {{1, 28, 22}, {0, -13, 20}};
  struct Case {
    const std::vector<HitCircle>* shape;
    std::int32_t rotation_deg;
    std::vector<PlacedCircle> placed;
  };
  // A fish at (500, 300); exact equality, not a tolerance.
  const Case cases[] = {
      {&kind3, 0, {{500, 320, 22}}},
      {&kind3, 90, {{520, 300, 22}}},
      {&kind3, 180, {{500, 280, 22}}},
      {&kind3, 270, {{480, 300, 22}}},
      {&kind3, 360, {{500, 320, 22}}},
      {&kind4, 0, {{501, 328, 22}, {500, 287, 20}}},
      {&kind4, 90, {{528, 299, 22}, {487, 300, 20}}},
      {&kind4, 180, {{499, 272, 22}, {500, 313, 20}}},
      {&kind4, 270, {{472, 301, 22}, {513, 300, 20}}},
      {&kind4, 360, {{501, 328, 22}, {500, 287, 20}}},
      {&kind4, -90, {{472, 301, 22}, {513, 300, 20}}},  // any whole degree is taken modulo 360
      {&kind4, 450, {{528, 299, 22}, {487, 300, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rotation_deg);
    EXPECT_THAT(place_hit_shape(*c.shape, {500, 300, c.rotation_deg}), ElementsAreArray(c.placed));
  }
}

TEST(Placement, AnyWholeDegreeTurnsClockwiseAboutThePosition) {
  const std::vector<HitCircle> shape = {{1, 28, 22}, {-7, -13, 0}};
  // Two full turns each way, so negative angles and those past 360 are held to the same formula as
  // the rest.
  for (std::int32_t r = -720; r <= 720; ++r) {
    SCOPED_TRACE(r);
    const double a = r * std::numbers::pi / 180.0;
    const auto placed = place_hit_shape(shape, {-40.5, 700, r});
    // The loop below indexes placed by the size of shape, so a short result has to stop the test
    // first.
    ASSERT_EQ(placed.size(), shape.size());
    for (std::size_t i = 0; i < shape.size(); ++i) {
      // With y pointing up, a clockwise turn adds y times the sine to x and takes x times the sine
      // from y. At 90 degrees (1, 28) gives (28, -1), so the centre is (-12.5, 699). The tolerance
      // allows for rounding in pi, sine and cosine.
      EXPECT_NEAR(placed[i].x, -40.5 + shape[i].x * std::cos(a) + shape[i].y * std::sin(a), 1e-9);
      EXPECT_NEAR(placed[i].y, 700 - shape[i].x * std::sin(a) + shape[i].y * std::cos(a), 1e-9);
      EXPECT_EQ(placed[i].radius, shape[i].radius);
    }
  }
  // Where the mathematics is exact the table is too: a turn by 30 moves (0, 2) by exactly 1 across.
  EXPECT_EQ(place_hit_shape(std::vector<HitCircle>{{0, 2, 1}}, {0, 0, 30})[0].x, 1.0);
  // The cosine of 60 degrees is one half, so 2 across becomes exactly 1; a cosine taken from a
  // rounded angle could miss it by the last bit.
  EXPECT_EQ(place_hit_shape(std::vector<HitCircle>{{2, 0, 1}}, {0, 0, 60})[0].x, 1.0);
}

TEST(Placement, WritesIntoACallersSpanAndLeavesTheRestAlone) {
  const HitCircle shape[] = {{0, 10, 3}};
  // The second entry holds values that placement of this one circle would not give, so a write
  // past the first shows up.
  PlacedCircle out[2] = {{}, {-1, -1, -1}};
  place_hit_shape(shape, {5, 5, 90}, out);
  EXPECT_EQ(out[0], (PlacedCircle{15, 5, 3}));
  EXPECT_EQ(out[1], (PlacedCircle{-1, -1, -1}));
  // An empty shape is valid input to placement and gives an empty vector, whatever the pose.
  EXPECT_TRUE(place_hit_shape(std::span<const HitCircle>{}, {5, 5, 90}).empty());
}

}  // namespace
}  // namespace reef
