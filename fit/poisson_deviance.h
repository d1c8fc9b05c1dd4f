#pragma once

// The Poisson deviance of counting data: for n counts where the model
// expects mu,
//     d(mu, n) = 2 (mu - n + n ln(n / mu))        (n ln(n / mu) = 0 for n = 0)
// which is -2 ln of the likelihood ratio of the model to a perfect one. Its
// sum over bins is the likelihood chi-square (Baker and Cousins, Nucl.
// Instrum. Methods 221 (1984) 437): minimising it is the maximum-likelihood
// fit, unbiased also where counts are few or zero, unlike a chi-square
// weighted by 1/n or 1/mu. For large counts it approaches the Pearson
// chi-square (n - mu)^2 / mu.
//
// A least-squares solver minimises a sum of squared residuals; the deviance
// residual r = sign(mu - n) sqrt(d) makes that sum the deviance. It is a
// smooth function of mu, also across mu = n.
namespace korvane::fit {

// Expected counts are held at least this far above 0 (counts), so that a
// bin with counts where the model has none costs a large but finite amount.
inline constexpr double kSmallestExpectedCounts = 1e-6;

double PoissonDeviance(double expected, double counts);
double DevianceResidual(double expected, double counts);
// d r / d mu, the chain-rule factor from expected counts to the residual.
double DevianceResidualSlope(double expected, double counts);
// (n - mu)^2 / mu.
double PearsonTerm(double expected, double counts);

}  // namespace korvane::fit
