#include "authoring/solvers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace reef::authoring {
namespace {

TEST(Solvers, BisectionNeedsASignChange) {
  const auto root = solve(0.0, 2.0, [](double x) { return x * x - 2.0; });
  ASSERT_TRUE(root);
  EXPECT_NEAR(*root, std::sqrt(2.0), 1e-12);
  EXPECT_EQ(solve(0.0, 2.0, [](double x) { return x - 2.0; }), 2.0);  // an exact zero at an end
  EXPECT_FALSE(solve(0.0, 1.0, [](double x) { return x + 1.0; }));
}

TEST(Solvers, LinearSolvePivotsAndRefusesASingularSystem) {
  // A zero on the diagonal at the start needs the rows swapped.
  std::vector<std::vector<double>> a = {{0, 2, 1}, {1, 1, 1}, {2, 1, 3}};
  std::vector<double> b = {5, 5, 12};  // x = (1, 1, 3)
  ASSERT_TRUE(solve_linear(a, b));
  EXPECT_NEAR(b[0], 1.0, 1e-12);
  EXPECT_NEAR(b[1], 1.0, 1e-12);
  EXPECT_NEAR(b[2], 3.0, 1e-12);
  std::vector<std::vector<double>> singular = {{1, 2}, {2, 4}};
  std::vector<double> c = {1, 2};
  EXPECT_FALSE(solve_linear(singular, c));
}

TEST(Solvers, NewtonFitMeetsTwoGoalsOrSaysHowFarItMissed) {
  // A point on the circle of radius 5 whose x is 3: (3, 4) from a guess near it.
  const auto residual = [](const std::vector<double>& p) {
    return std::vector<double>{p[0] * p[0] + p[1] * p[1] - 25.0, p[0] - 3.0};
  };
  const Fit fit = newton_fit({2.0, 3.0}, residual);
  EXPECT_LT(fit.miss, 1e-7);
  EXPECT_NEAR(fit.params[0], 3.0, 1e-6);
  EXPECT_NEAR(fit.params[1], 4.0, 1e-6);
  // No point of the circle of radius 5 has x = 7: the fit stops and its miss tells.
  const Fit out_of_reach = newton_fit({2.0, 3.0}, [](const std::vector<double>& p) {
    return std::vector<double>{p[0] * p[0] + p[1] * p[1] - 25.0, p[0] - 7.0};
  });
  EXPECT_GT(out_of_reach.miss, 1e-3);
}

TEST(Solvers, EasedTurnRampsItsRateAndKeepsToItsLimit) {
  EasedTurn turn(1.0);
  // Far off to the right: the rate grows by 0.08 a record up to the limit of 1 degree.
  EXPECT_DOUBLE_EQ(turn.next(90.0), 0.08);
  EXPECT_DOUBLE_EQ(turn.next(90.0), 0.16);
  for (int i = 0; i < 20; ++i) turn.next(90.0);
  EXPECT_DOUBLE_EQ(turn.rate(), 1.0);
  // On the bearing: the rate eases back down rather than stopping at once.
  EXPECT_NEAR(turn.next(0.0), 0.92, 1e-12);
  EXPECT_DOUBLE_EQ(clamped_turn(-7.0, 1.2), -1.2);
  EXPECT_DOUBLE_EQ(clamped_turn(0.5, 1.2), 0.5);
}

}  // namespace
}  // namespace reef::authoring
