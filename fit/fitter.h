#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "fit/fit_model.h"

// Fitting a model to its measured counts: a bounded Levenberg-Marquardt
// minimisation of the Poisson deviance (Ceres Solver), optionally after a
// derivative-free global search over the bounds (NLopt), and the parameters'
// covariance from the Fisher information at the minimum.
namespace korvane::fit {

enum class GlobalAlgorithm {
    Crs2,     // controlled random search with local mutation (NLopt GN_CRS2_LM)
    DirectL,  // locally biased DIRECT (NLopt GN_DIRECT_L)
};

struct GlobalSearch {
    GlobalAlgorithm algorithm = GlobalAlgorithm::Crs2;
    int max_evaluations = 400;  // simulations of every spectrum, at most
};

struct FitOptions {
    std::optional<GlobalSearch> global_search;
    int max_iterations = 100;
};

// Told after every Levenberg-Marquardt iteration: its number, the deviance
// and every parameter's value then.
struct FitProgress {
    int iteration = 0;
    double deviance = 0.0;
    std::vector<double> values;
};
using ProgressListener = std::function<void(const FitProgress&)>;

struct ParameterResult {
    double value = 0.0;
    // 1 sigma from the covariance; NaN when the parameter is not free or
    // the covariance could not be computed.
    double uncertainty = 0.0;
    // Within a millionth of its range from a bound: its uncertainty is then
    // not to be trusted.
    bool at_bound = false;
};

struct FitResult {
    std::vector<double> start_values;     // every parameter
    std::vector<ParameterResult> values;  // every parameter
    // Correlation of the free parameters (FreeParameters() order); empty
    // without a covariance.
    std::vector<std::vector<double>> correlation;
    bool covariance_computed = false;
    std::size_t points = 0;
    std::size_t free_parameters = 0;
    double deviance = 0.0;      // Poisson deviance (likelihood chi-square)
    double pearson_chi2 = 0.0;  // sum (n - mu)^2 / mu
    double reduced_chi2 = 0.0;  // deviance / (points - free parameters)
    double pearson_reduced_chi2 = 0.0;
    int iterations = 0;
    // Evaluations of the deviance alone and with its derivatives.
    int residual_evaluations = 0;
    int jacobian_evaluations = 0;
    std::size_t simulations = 0;
    std::size_t global_evaluations = 0;
    bool converged = false;
    bool cancelled = false;
    std::string termination;  // why the minimisation ended
};

// Runs the fit. `cancel` (when given) is watched between iterations: a set
// flag ends the fit, which then returns with `cancelled` and the start
// values. Throws FitError or sintrel::SimulationError when the start values
// cannot be simulated.
FitResult RunFit(const FitModel& model, const FitOptions& options,
                 const ProgressListener& progress = {}, const std::atomic<bool>* cancel = nullptr);

}  // namespace korvane::fit
