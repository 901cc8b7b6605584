#include "stat/poker/chi_square_p.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kEpsilon = 1e-16;
constexpr int kMaxIterations = 100000;
constexpr double kSmallest = 1e-300;

// log(x^a e^-x / Gamma(a)): the factor both expansions share, in logarithms
// so that large a and x do not overflow.
double LogPrefactor(double a, double x) {
  return a * std::log(x) - x - std::lgamma(a);
}

// P(a, x) by its power series, for x < a + 1 where it converges fast.
double LowerBySeries(double a, double x) {
  double term = 1.0 / a;
  double sum = term;
  for (int n = 1; n < kMaxIterations; ++n) {
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * kEpsilon) break;
  }
  return sum * std::exp(LogPrefactor(a, x));
}

// Q(a, x) by its continued fraction (modified Lentz), for x >= a + 1.
double UpperByContinuedFraction(double a, double x) {
  constexpr double kTiny = std::numeric_limits<double>::min() / kEpsilon;
  double b = x + 1.0 - a;
  double c = 1.0 / kTiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < kMaxIterations; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < kEpsilon) break;
  }
  // The prefactor may underflow although h is large: add the logarithms.
  return std::exp(LogPrefactor(a, x) + std::log(h));
}

}  // namespace

double UpperRegularisedGamma(double a, double x) {
  if (!(x > 0.0)) return 1.0;
  if (x < a + 1.0) return 1.0 - LowerBySeries(a, x);
  return UpperByContinuedFraction(a, x);
}

double ChiSquarePValue(double chiSquare, int degreesOfFreedom) {
  const double p = UpperRegularisedGamma(degreesOfFreedom / 2.0, chiSquare / 2.0);
  return p < kSmallest ? 0.0 : p;
}
