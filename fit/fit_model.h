#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics_data.h"
#include "engine/run_result.h"
#include "fit/fit_parameter.h"
#include "fit/measured_spectrum.h"
#include "fit/spectrum_bins.h"
#include "fit/spectrum_setup.h"

// The model a fit compares with measured counts: for a set of parameter
// values, the counts every spectrum's simulation expects in each of its
// points, and their derivatives with respect to the free parameters.
//
// Parameters that change the sample, the beam or the detector's resolution
// (and the charge when pile-up is simulated) change the engine's run
// description and need a simulation; calibration and charge act on a
// simulated histogram only. A layer's slab count stays as the settings made
// it while its thickness is fitted: each slab is scaled, so the simulated
// spectrum is a smooth function of the thickness and a finite-difference
// step is not swamped by slabs appearing or vanishing.
namespace korvane::fit {

struct FitSpectrum {
    SpectrumSetup setup;
    MeasuredSpectrum data;
    std::vector<std::size_t> fit_points;  // indices into data, in order
};

// Why a parameter does not fit the sample; thrown as FitError by the model's
// constructor.
class FitModel {
public:
    // Checks every parameter against the spectra (layer and element exist,
    // bounds hold the start, calibration only on channel spectra, ...):
    // throws FitError naming the parameter otherwise.
    FitModel(const sintrel::PhysicsData& data, std::vector<FitSpectrum> spectra,
             std::vector<FitParameter> parameters);

    const std::vector<FitSpectrum>& Spectra() const { return spectra_; }
    const std::vector<FitParameter>& Parameters() const { return parameters_; }
    // Indices of the free parameters, in parameter order.
    const std::vector<std::size_t>& FreeParameters() const { return free_; }
    // Start values of every parameter.
    std::vector<double> StartValues() const;
    // Every parameter's value with the free ones taken from `free_values`.
    std::vector<double> AllValues(std::span<const double> free_values) const;

    // Measured counts of the fit points of every spectrum, one after the
    // other.
    const std::vector<double>& FitCounts() const { return fit_counts_; }

    // Expected counts at the fit points (as FitCounts). Throws FitError when
    // the values make no sample (fractions above 1), sintrel::SimulationError
    // when a simulation stops.
    std::vector<double> Expected(std::span<const double> values) const;

    // Expected counts and, for each free parameter, their derivative with
    // respect to it (forward differences; one simulation per free parameter
    // and spectrum that it changes, run on parallel threads).
    struct Derivatives {
        std::vector<double> expected;
        std::vector<std::vector<double>> columns;  // one per free parameter
    };
    Derivatives ExpectedAndDerivatives(std::span<const double> values) const;

    // Expected counts at every point of every spectrum (for reports and
    // charts), and each point's energy bin middle in keV.
    std::vector<std::vector<double>> ExpectedEverywhere(std::span<const double> values) const;
    std::vector<std::vector<double>> PointEnergies_keV(std::span<const double> values) const;

    // The finite-difference step of a free parameter at a value.
    double Step(std::size_t parameter, double value) const;

    // Simulations run so far.
    std::size_t SimulationCount() const { return simulations_.load(); }

    // The run description of a spectrum for these values (for a check, a
    // chart or the fitted settings).
    sintrel::RunInput RunInputFor(std::size_t spectrum, std::span<const double> values) const;

private:
    struct SimulatedHistogram {
        std::vector<double> boundaries_eV;
        std::vector<double> counts;  // per channel, pile-up applied
    };

    bool ChangesSimulation(std::size_t parameter, std::size_t spectrum) const;
    // With share_columns the simulation's element columns run on two
    // threads (sintrel::simulate_column_groups; the same histogram), for a
    // simulation the fit waits for alone.
    SimulatedHistogram Simulate(std::size_t spectrum, std::span<const double> values,
                                bool share_columns = false) const;
    std::vector<double> CountsAt(std::size_t spectrum, const SimulatedHistogram& histogram,
                                 std::span<const double> values,
                                 std::span<const std::size_t> points) const;
    std::vector<EnergyBin> Bins(std::size_t spectrum, std::span<const double> values) const;
    // The simulations of every spectrum at these values: those of the last
    // values asked for when they are the same (a Levenberg-Marquardt step
    // asks for the deviance at a point, then for its derivatives there).
    std::vector<SimulatedHistogram> BaseHistograms(std::span<const double> values) const;
    double ChargeScale(std::size_t spectrum, std::span<const double> values) const;
    void CheckParameters() const;

    const sintrel::PhysicsData& data_;
    std::vector<FitSpectrum> spectra_;
    std::vector<FitParameter> parameters_;
    std::vector<std::size_t> free_;
    std::vector<double> fit_counts_;
    // Per spectrum: the column of each element name, the base areal density
    // of each layer (1E15 atoms/cm2).
    std::vector<std::vector<double>> layer_totals_;
    mutable std::atomic<std::size_t> simulations_{0};

    // The last values simulated, their histograms and (once computed) their
    // derivatives, newest first. Two points: after trying a step from the
    // point it stands on, a fit may ask for that point again (a rejected
    // step, the covariance at the end), and its simulations are the same.
    // (In the fit benchmark two points save 1.9 of 30.8 simulations a fit;
    // four save 0.2 more.)
    struct SimulationCache {
        std::vector<double> values;
        std::vector<SimulatedHistogram> base;
        std::optional<Derivatives> derivatives;
    };
    static constexpr std::size_t kCachedPoints = 2;
    // The entry of these values, or null; the caller holds cache_mutex_.
    SimulationCache* CachedLocked(std::span<const double> values) const;
    void Remember(SimulationCache entry) const;
    mutable std::mutex cache_mutex_;
    mutable std::deque<SimulationCache> cache_;
};

// The value a spectrum's parameter of this kind has in its settings: layer
// areal density, element fraction, gain, offset, resolution, charge, energy.
// Throws FitError when the settings give none (a value that is not a number).
double SettingsValue(const FitSpectrum& spectrum, const ParameterName& name);

}  // namespace korvane::fit
