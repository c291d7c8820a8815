/*
 * Searches for parameters by evaluating the caller's function again and again. Each step of
 * newton_fit measures a fresh Jacobian, lets solve_linear turn the negated residual into a step,
 * and shortens that step until the miss drops. The only state that outlives a call is the rate in
 * EasedTurn, so its next is to be called once per record, in order.
 */
#include "authoring/solvers.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace reef::authoring {
namespace {

double length_of(const std::vector<double>& r) {
  double s = 0.0;
  for (const double v : r) s += v * v;
  return std::sqrt(s);
}

}  // namespace

std::optional<double> solve(double lo, double hi, const std::function<double(double)>& f) {
  double flo = f(lo);
  const double fhi = f(hi);
  // Zeros at the ends are taken first because the sign test counts 0 as not negative: f(x) = x on
  // [0, 1] would otherwise be refused.
  if (flo == 0.0) return lo;
  if (fhi == 0.0) return hi;
  if ((flo < 0) == (fhi < 0)) return std::nullopt;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (lo + hi);
    const double fm = f(mid);
    if (fm == 0.0) return mid;
    // The half that keeps the sign change stays. For x * x - 2 on [0, 2], f(1) = -1 moves lo to 1,
    // then f(1.5) = 0.25 moves hi to 1.5.
    if ((fm < 0) == (flo < 0)) {
      lo = mid;
      flo = fm;
    } else {
      hi = mid;
    }
  }
  return 0.5 * (lo + hi);
}

bool solve_linear(std::vector<std::vector<double>>& a, std::vector<double>& b) {
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r) {
      // Taking the largest entry as pivot keeps every factor below at most 1 in size, which limits
      // the growth of rounding errors.
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    }
    if (std::fabs(a[pivot][c]) < 1e-12) return false;
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (std::size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  // Back substitution runs from the last row up, so each b[k] read here is already solved.
  for (std::size_t c = n; c-- > 0;) {
    for (std::size_t k = c + 1; k < n; ++k) b[c] -= a[c][k] * b[k];
    b[c] /= a[c][c];
  }
  return true;
}

Fit newton_fit(std::vector<double> guess,
               const std::function<std::vector<double>(const std::vector<double>&)>& residual) {
  std::vector<double> p = std::move(guess);
  const std::size_t n = p.size();
  std::vector<double> r = residual(p);
  for (int iteration = 0; iteration < 80 && length_of(r) > 1e-7; ++iteration) {
    std::vector<std::vector<double>> jacobian(n, std::vector<double>(n));
    for (std::size_t j = 0; j < n; ++j) {
      std::vector<double> q = p;
      // The probe grows with the parameter, 2e-4 at 200, and never falls below 1e-6, so a
      // parameter at 0 still moves.
      const double h = 1e-6 * std::max(1.0, std::fabs(p[j]));
      q[j] += h;
      const std::vector<double> rq = residual(q);
      for (std::size_t i = 0; i < n; ++i) jacobian[i][j] = (rq[i] - r[i]) / h;
    }
    std::vector<double> delta(n);
    for (std::size_t i = 0; i < n; ++i) delta[i] = -r[i];
    if (!solve_linear(jacobian, delta)) break;
    bool better = false;
    // At most 14 lengths are tried, from the full step down to 1/8192 of it.
    for (double lambda = 1.0; lambda > 1e-4; lambda *= 0.5) {
      std::vector<double> q = p;
      for (std::size_t i = 0; i < n; ++i) q[i] += lambda * delta[i];
      const std::vector<double> rq = residual(q);
      if (length_of(rq) < length_of(r)) {
        p = q;
        r = rq;
        better = true;
        break;
      }
    }
    if (!better) break;
  }
  return {std::move(p), length_of(r)};
}

double clamped_turn(double miss_deg, double max_turn) { return std::clamp(miss_deg, -max_turn, max_turn); }

double EasedTurn::next(double miss_deg) {
  const double want = std::clamp(miss_deg * 0.06, -max_turn_, max_turn_);
  // The rate moves towards `want` without passing it, so it stays within the limit too. With a
  // limit of 1 and a miss of 90, `want` is 1 and the first rate 0.08.
  rate_ += std::clamp(want - rate_, -0.08 * max_turn_, 0.08 * max_turn_);
  return rate_;
}

}  // namespace reef::authoring
