// The numerical tools the designs fit their pieces with: a bisection for one parameter, Newton's method for
// several, the dense linear solve under it, and the steering rules that turn a course towards a point.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace reef::authoring {

/// Finds x in [lo, hi] with f(x) = 0 by bisection, for a solver that adjusts a piece's rate or length to meet a
/// pin. f(lo) and f(hi) must differ in sign; gives nothing otherwise. Deterministic: 100 halvings or an exact zero.
std::optional<double> solve(double lo, double hi, const std::function<double(double)>& f);

/// Solves the small dense system a x = b by Gaussian elimination with partial pivoting, leaving x in `b`; false
/// (and `a` and `b` spoiled) when the system is singular.
bool solve_linear(std::vector<std::vector<double>>& a, std::vector<double>& b);

/// What a fit settled on: the parameters and how far their residual is from zero (its Euclidean length).
struct Fit {
  std::vector<double> params;
  double miss = 0.0;
};

/// Parameters that bring `residual` (as many values as parameters) to zero, by Newton's method from `guess` with
/// a forward-difference Jacobian and a halving line search. Stops when the miss is below 1e-7, after 80 steps, or
/// where no step along the Newton direction makes the miss smaller; the caller judges the miss.
Fit newton_fit(std::vector<double> guess,
               const std::function<std::vector<double>(const std::vector<double>&)>& residual);

/// A turn towards a bearing, as much as `max_turn` degrees a record allows: `miss_deg` is the signed turn from the
/// heading to the bearing.
double clamped_turn(double miss_deg, double max_turn);

/// A turn rate that eases towards a bearing: each record it aims at 6 percent of the heading's miss, at most
/// `max_turn` degrees a record, and moves its rate by at most 8 percent of `max_turn`, so a course bends smoothly.
class EasedTurn {
 public:
  explicit EasedTurn(double max_turn) : max_turn_(max_turn) {}
  /// The turn of the next record, given the signed miss from the heading to the bearing.
  double next(double miss_deg);
  /// The turn of the last record.
  double rate() const noexcept { return rate_; }

 private:
  double max_turn_;
  double rate_ = 0.0;
};

}  // namespace reef::authoring
