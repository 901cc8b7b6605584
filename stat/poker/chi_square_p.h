// The p-value of a chi-square test: the probability that a chi-square
// distributed value with the given degrees of freedom reaches the statistic.
#pragma once

// P(X >= chiSquare) for X chi-square distributed with degreesOfFreedom (> 0)
// degrees of freedom: the regularised upper incomplete gamma function
// Q(df / 2, chiSquare / 2). Accurate to about 1e-10 relative; results below
// 1e-300 are returned as 0. A statistic of 0 or less gives 1.
double ChiSquarePValue(double chiSquare, int degreesOfFreedom);

// The regularised upper incomplete gamma function Q(a, x), a > 0, x >= 0.
double UpperRegularisedGamma(double a, double x);
