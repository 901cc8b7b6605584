// The chi-square p-value against closed forms and published table values.
#include "stat/poker/chi_square_p.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Relative error, with 0 exactly equal to 0.
double Relative(double value, double reference) {
  if (reference == 0.0) return std::fabs(value);
  return std::fabs(value - reference) / std::fabs(reference);
}

// Even degrees of freedom 2k: Q(k, y) = e^-y (1 + y + ... + y^(k-1) / (k-1)!).
double EvenClosedForm(double x, int df) {
  const double y = x / 2.0;
  double term = 1.0, sum = 1.0;
  for (int i = 1; i < df / 2; ++i) {
    term *= y / i;
    sum += term;
  }
  return std::exp(-y) * sum;
}

// Odd degrees of freedom 2k + 1: erfc(sqrt(y)) + e^-y sqrt(y) / Gamma(3/2) *
// (1 + 2y/3 + (2y)^2/(3 5) + ...), with k terms after erfc.
double OddClosedForm(double x, int df) {
  const double y = x / 2.0;
  double sum = std::erfc(std::sqrt(y));
  double term = std::exp(-y) * std::sqrt(y) * 2.0 / std::sqrt(std::numbers::pi);
  for (int i = 1; i <= (df - 1) / 2; ++i) {
    sum += term;
    term *= y / (i + 0.5);
  }
  return sum;
}

}  // namespace

TEST(ChiSquarePValue, ClosedFormsForEvenAndOddDegrees) {
  const double statistics[] = {0.001, 0.3,  1.0,  2.5,   4.17,  5.02,   7.9,
                               11.07, 33.4, 80.0, 150.0, 400.0, 1044.65};
  for (int df = 1; df <= 12; ++df) {
    for (double x : statistics) {
      const double reference = df % 2 == 0 ? EvenClosedForm(x, df) : OddClosedForm(x, df);
      EXPECT_LT(Relative(ChiSquarePValue(x, df), reference), 1e-10)
          << "df " << df << ", x " << x << ": " << ChiSquarePValue(x, df) << " vs " << reference;
    }
  }
}

TEST(ChiSquarePValue, TwoDegreesAreExactlyTheExponential) {
  for (double x : {0.5, 3.0, 9.21, 40.0, 600.0, 1300.0})
    EXPECT_LT(Relative(ChiSquarePValue(x, 2), std::exp(-x / 2.0)), 1e-10) << x;
}

TEST(ChiSquarePValue, OneDegreeIsTheComplementaryErrorFunction) {
  for (double x : {0.01, 1.0, 3.841458820694124, 10.0, 100.0, 500.0, 1200.0})
    EXPECT_LT(Relative(ChiSquarePValue(x, 1), std::erfc(std::sqrt(x / 2.0))), 1e-10) << x;
}

TEST(ChiSquarePValue, PublishedCriticalValues) {
  struct Case {
    int df;
    double x;
    double p;
  };
  // Critical values of the usual chi-square tables, to the digits published.
  const Case cases[] = {
      {1, 3.841458820694124, 0.05},   {1, 6.634896601021214, 0.01},   {4, 9.487729036781154, 0.05},
      {4, 13.276704135987622, 0.01},  {4, 18.46682695290317, 0.001},  {5, 11.070497693516351, 0.05},
      {5, 15.08627246938899, 0.01},   {5, 20.515005652432873, 0.001}, {6, 12.591587243743977, 0.05},
      {10, 23.209251158954356, 0.01},
  };
  for (const Case& c : cases)
    EXPECT_LT(Relative(ChiSquarePValue(c.x, c.df), c.p), 1e-10) << "df " << c.df << ", x " << c.x;
}

TEST(ChiSquarePValue, TinyTailAgainstTheAsymptoticForm) {
  // For large x, Q(a, y) ~ y^(a-1) e^-y / Gamma(a) (1 + (a-1)/y + (a-1)(a-2)/y^2 + ...).
  for (int df : {3, 4, 5, 9}) {
    for (double x : {900.0, 1200.0, 1350.0}) {
      const double a = df / 2.0, y = x / 2.0;
      double term = 1.0, series = 1.0;
      for (int k = 1; k < 12; ++k) {
        term *= (a - k) / y;
        series += term;
      }
      const double reference = std::exp((a - 1) * std::log(y) - y - std::lgamma(a)) * series;
      ASSERT_GT(reference, 1e-300);
      EXPECT_LT(Relative(ChiSquarePValue(x, df), reference), 1e-10) << "df " << df << ", x " << x;
    }
  }
}

TEST(ChiSquarePValue, BelowTheSmallestReportedValueIsZero) {
  EXPECT_EQ(ChiSquarePValue(1400.0, 2), 0.0);  // e^-700, about 1e-304
  EXPECT_EQ(ChiSquarePValue(5000.0, 5), 0.0);
  EXPECT_GT(ChiSquarePValue(1380.0, 2), 0.0);  // e^-690, about 3e-300
}

TEST(ChiSquarePValue, EdgesOfTheRange) {
  EXPECT_EQ(ChiSquarePValue(0.0, 4), 1.0);
  EXPECT_DOUBLE_EQ(ChiSquarePValue(1e-12, 2), std::exp(-0.5e-12));
  // Around x = a + 1, where the method changes, both sides agree with the closed form.
  for (double x : {5.999999, 6.0, 6.000001})
    EXPECT_LT(Relative(ChiSquarePValue(x, 4), EvenClosedForm(x, 4)), 1e-10) << x;
}
