#include "fit/fitter.h"

#include <ceres/ceres.h>

#include <cmath>
#include <limits>
#include <nlopt.hpp>

#include "fit/fit_error.h"
#include "fit/poisson_deviance.h"

namespace korvane::fit {
namespace {

// A parameter within this share of its range from a bound is at the bound.
constexpr double kAtBoundShare = 1e-6;
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
// The first trust region of the Levenberg-Marquardt steps (scaled units).
constexpr double kInitialTrustRegionRadius = 1e2;
// The global search stops when a step improves the deviance by less than
// this share: the Levenberg-Marquardt fit after it does the fine work.
constexpr double kGlobalRelativeTolerance = 1e-4;
// The random searches start from this seed, so a job gives the same result
// on every run and every machine.
constexpr unsigned long kGlobalSearchSeed = 20261213;

double Deviance(const std::vector<double>& expected, const std::vector<double>& counts) {
    double sum = 0.0;
    for (std::size_t i = 0; i < counts.size(); ++i) sum += PoissonDeviance(expected[i], counts[i]);
    return sum;
}

// The deviance residuals of every fit point, with their derivatives by the
// chain rule through the expected counts.
class DevianceCost : public ceres::CostFunction {
public:
    explicit DevianceCost(const FitModel& model) : model_(model) {
        set_num_residuals(static_cast<int>(model.FitCounts().size()));
        mutable_parameter_block_sizes()->push_back(static_cast<int>(model.FreeParameters().size()));
    }

    bool Evaluate(double const* const* parameters, double* residuals,
                  double** jacobians) const override {
        const std::size_t free_count = model_.FreeParameters().size();
        const std::vector<double> values =
            model_.AllValues(std::span<const double>(parameters[0], free_count));
        const std::vector<double>& counts = model_.FitCounts();
        try {
            if (jacobians == nullptr || jacobians[0] == nullptr) {
                const std::vector<double> expected = model_.Expected(values);
                for (std::size_t i = 0; i < counts.size(); ++i) {
                    residuals[i] = DevianceResidual(expected[i], counts[i]);
                }
                return true;
            }
            const FitModel::Derivatives derivatives = model_.ExpectedAndDerivatives(values);
            for (std::size_t i = 0; i < counts.size(); ++i) {
                const double mu = derivatives.expected[i];
                residuals[i] = DevianceResidual(mu, counts[i]);
                const double slope =
                    mu > kSmallestExpectedCounts ? DevianceResidualSlope(mu, counts[i]) : 0.0;
                for (std::size_t j = 0; j < free_count; ++j) {
                    jacobians[0][i * free_count + j] = slope * derivatives.columns[j][i];
                }
            }
            return true;
        } catch (const std::exception&) {
            // Values that make no sample or stop a simulation: the solver
            // takes the step as failed and tries a shorter one.
            return false;
        }
    }

private:
    const FitModel& model_;
};

// Rows (d mu / d theta) / sqrt(mu): J^T J is the Fisher information of
// Poisson counts, whose inverse is the parameters' covariance.
class FisherRows : public ceres::CostFunction {
public:
    FisherRows(std::vector<double> expected, std::vector<std::vector<double>> columns)
        : expected_(std::move(expected)), columns_(std::move(columns)) {
        set_num_residuals(static_cast<int>(expected_.size()));
        mutable_parameter_block_sizes()->push_back(static_cast<int>(columns_.size()));
    }
    bool Evaluate(double const* const*, double* residuals, double** jacobians) const override {
        const std::size_t free_count = columns_.size();
        for (std::size_t i = 0; i < expected_.size(); ++i) {
            residuals[i] = 0.0;
            if (jacobians == nullptr || jacobians[0] == nullptr) continue;
            const double weight = 1.0 / std::sqrt(std::max(expected_[i], kSmallestExpectedCounts));
            for (std::size_t j = 0; j < free_count; ++j) {
                jacobians[0][i * free_count + j] = columns_[j][i] * weight;
            }
        }
        return true;
    }

private:
    std::vector<double> expected_;
    std::vector<std::vector<double>> columns_;
};

class ProgressCallback : public ceres::IterationCallback {
public:
    ProgressCallback(const FitModel& model, const std::vector<double>& free_values,
                     const ProgressListener& listener, const std::atomic<bool>* cancel)
        : model_(model), free_values_(free_values), listener_(listener), cancel_(cancel) {}
    ceres::CallbackReturnType operator()(const ceres::IterationSummary& summary) override {
        if (listener_) {
            listener_({summary.iteration, 2.0 * summary.cost, model_.AllValues(free_values_)});
        }
        if (cancel_ != nullptr && cancel_->load()) return ceres::SOLVER_ABORT;
        return ceres::SOLVER_CONTINUE;
    }

private:
    const FitModel& model_;
    const std::vector<double>& free_values_;
    const ProgressListener& listener_;
    const std::atomic<bool>* cancel_;
};

struct GlobalContext {
    const FitModel& model;
    const std::atomic<bool>* cancel;
    std::size_t evaluations = 0;
};

double GlobalObjective(const std::vector<double>& free_values, std::vector<double>&, void* data) {
    auto& context = *static_cast<GlobalContext*>(data);
    ++context.evaluations;
    if (context.cancel != nullptr && context.cancel->load()) throw nlopt::forced_stop();
    try {
        return Deviance(context.model.Expected(context.model.AllValues(free_values)),
                        context.model.FitCounts());
    } catch (const FitError&) {
        return std::numeric_limits<double>::max();
    }
}

// The global search's best point, from the start values.
std::vector<double> GlobalSearchFrom(const FitModel& model, const GlobalSearch& search,
                                     std::vector<double> free_values,
                                     const std::atomic<bool>* cancel, std::size_t& evaluations) {
    const auto& parameters = model.Parameters();
    const std::size_t free_count = model.FreeParameters().size();
    nlopt::opt optimiser(
        search.algorithm == GlobalAlgorithm::Crs2 ? nlopt::GN_CRS2_LM : nlopt::GN_DIRECT_L,
        static_cast<unsigned>(free_count));
    std::vector<double> lower;
    std::vector<double> upper;
    for (const std::size_t p : model.FreeParameters()) {
        lower.push_back(parameters[p].min);
        upper.push_back(parameters[p].max);
    }
    optimiser.set_lower_bounds(lower);
    optimiser.set_upper_bounds(upper);
    optimiser.set_maxeval(search.max_evaluations);
    optimiser.set_ftol_rel(kGlobalRelativeTolerance);
    nlopt::srand(kGlobalSearchSeed);
    GlobalContext context{model, cancel};
    optimiser.set_min_objective(GlobalObjective, &context);
    double best = 0.0;
    try {
        optimiser.optimize(free_values, best);
    } catch (const nlopt::forced_stop&) {
    } catch (const nlopt::roundoff_limited&) {
        // The best point so far stands.
    }
    evaluations = context.evaluations;
    return free_values;
}

void ComputeCovariance(const FitModel& model, const std::vector<double>& values,
                       FitResult& result) {
    const std::size_t free_count = model.FreeParameters().size();
    if (free_count == 0) return;
    FitModel::Derivatives derivatives = model.ExpectedAndDerivatives(values);
    std::vector<double> block(free_count, 0.0);
    ceres::Problem problem;
    problem.AddResidualBlock(
        new FisherRows(std::move(derivatives.expected), std::move(derivatives.columns)), nullptr,
        block.data());
    ceres::Covariance::Options options;
    options.algorithm_type = ceres::DENSE_SVD;
    ceres::Covariance covariance(options);
    if (!covariance.Compute({block.data()}, &problem)) return;
    std::vector<double> matrix(free_count * free_count);
    if (!covariance.GetCovarianceBlock(block.data(), block.data(), matrix.data())) return;
    result.covariance_computed = true;
    result.correlation.assign(free_count, std::vector<double>(free_count, 0.0));
    for (std::size_t j = 0; j < free_count; ++j) {
        result.values[model.FreeParameters()[j]].uncertainty =
            std::sqrt(matrix[j * free_count + j]);
    }
    for (std::size_t i = 0; i < free_count; ++i) {
        for (std::size_t j = 0; j < free_count; ++j) {
            const double si = std::sqrt(matrix[i * free_count + i]);
            const double sj = std::sqrt(matrix[j * free_count + j]);
            result.correlation[i][j] = matrix[i * free_count + j] / (si * sj);
        }
    }
}

}  // namespace

FitResult RunFit(const FitModel& model, const FitOptions& options, const ProgressListener& progress,
                 const std::atomic<bool>* cancel) {
    const auto& parameters = model.Parameters();
    const std::vector<std::size_t>& free = model.FreeParameters();
    FitResult result;
    result.start_values = model.StartValues();
    result.points = model.FitCounts().size();
    result.free_parameters = free.size();

    std::vector<double> free_values;
    for (const std::size_t p : free) free_values.push_back(parameters[p].start);
    // The start must simulate: a stop here is the job's fault, not a step's.
    model.Expected(result.start_values);

    if (options.global_search && !free.empty()) {
        free_values = GlobalSearchFrom(model, *options.global_search, free_values, cancel,
                                       result.global_evaluations);
    }

    if (!free.empty() && !(cancel != nullptr && cancel->load())) {
        ceres::Problem::Options problem_options;
        problem_options.cost_function_ownership = ceres::TAKE_OWNERSHIP;
        ceres::Problem problem(problem_options);
        problem.AddResidualBlock(new DevianceCost(model), nullptr, free_values.data());
        for (std::size_t j = 0; j < free.size(); ++j) {
            problem.SetParameterLowerBound(free_values.data(), static_cast<int>(j),
                                           parameters[free[j]].min);
            problem.SetParameterUpperBound(free_values.data(), static_cast<int>(j),
                                           parameters[free[j]].max);
        }
        ceres::Solver::Options solver_options;
        solver_options.minimizer_type = ceres::TRUST_REGION;
        solver_options.trust_region_strategy_type = ceres::LEVENBERG_MARQUARDT;
        solver_options.linear_solver_type = ceres::DENSE_QR;
        solver_options.max_num_iterations = options.max_iterations;
        // With bounds Ceres may follow a trust-region step by a projected
        // line search, and every point of it costs a Jacobian (one
        // simulation per free parameter). The trust region alone, its
        // steps projected onto the bounds, converges as well at a fraction
        // of the simulations.
        solver_options.max_num_line_search_step_size_iterations = 0;
        // A smaller first trust region than Ceres' default (1e4) takes the
        // first steps with more damping: measured on the benchmark case (five
        // parameters started 2 to 30 % and 3 channels off) it halves the
        // iterations.
        solver_options.initial_trust_region_radius = kInitialTrustRegionRadius;
        solver_options.logging_type = ceres::SILENT;
        solver_options.update_state_every_iteration = true;
        ProgressCallback callback(model, free_values, progress, cancel);
        solver_options.callbacks.push_back(&callback);
        ceres::Solver::Summary summary;
        ceres::Solve(solver_options, &problem, &summary);
        result.iterations = static_cast<int>(summary.iterations.size()) - 1;
        result.residual_evaluations = summary.num_residual_evaluations;
        result.jacobian_evaluations = summary.num_jacobian_evaluations;
        result.termination = summary.message;
        result.converged = summary.termination_type == ceres::CONVERGENCE;
        result.cancelled =
            summary.termination_type == ceres::USER_FAILURE && cancel != nullptr && cancel->load();
    } else {
        result.converged = !free.empty() ? false : true;
        result.termination = free.empty() ? "no free parameter" : "cancelled";
        result.cancelled = cancel != nullptr && cancel->load();
    }
    if (result.cancelled) {
        for (std::size_t j = 0; j < free.size(); ++j) free_values[j] = parameters[free[j]].start;
    }

    const std::vector<double> values = model.AllValues(free_values);
    result.values.resize(parameters.size());
    for (std::size_t p = 0; p < parameters.size(); ++p) {
        result.values[p].value = values[p];
        result.values[p].uncertainty = kNoValue;
        const double range = parameters[p].max - parameters[p].min;
        result.values[p].at_bound =
            parameters[p].free && (values[p] - parameters[p].min <= kAtBoundShare * range ||
                                   parameters[p].max - values[p] <= kAtBoundShare * range);
    }
    const std::vector<double> expected = model.Expected(values);
    const std::vector<double>& counts = model.FitCounts();
    result.deviance = Deviance(expected, counts);
    for (std::size_t i = 0; i < counts.size(); ++i)
        result.pearson_chi2 += PearsonTerm(expected[i], counts[i]);
    const double degrees =
        static_cast<double>(result.points) - static_cast<double>(result.free_parameters);
    result.reduced_chi2 = degrees > 0 ? result.deviance / degrees : kNoValue;
    result.pearson_reduced_chi2 = degrees > 0 ? result.pearson_chi2 / degrees : kNoValue;
    if (!result.cancelled) ComputeCovariance(model, values, result);
    result.simulations = model.SimulationCount();
    return result;
}

}  // namespace korvane::fit
