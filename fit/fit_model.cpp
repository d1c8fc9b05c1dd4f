#include "fit/fit_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/simulate.h"
#include "engine/units_and_constants.h"
#include "fit/fit_error.h"
#include "gui/model/number_text.h"

namespace korvane::fit {
namespace {

using sintrel::kAtomsCm2Per1e15AtomsCm2;
using sintrel::kEvPerKev;

// Forward-difference step, relative to the larger of the value and a
// hundredth of the parameter's range: small against every parameter's
// uncertainty, large against the rounding of a simulation (double sums of
// smooth functions).
constexpr double kRelativeStep = 1e-4;
constexpr double kRangeShareOfStepScale = 1e-2;
// Two slabs of a layer have one composition when their atom fractions
// differ by less than this.
constexpr double kSameFraction = 1e-9;
// Fractions of one layer may add up to this much above 1 through rounding.
constexpr double kFractionSumSlack = 1e-12;

std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

bool AppliesTo(const ParameterName& name, std::size_t spectrum) {
    return !name.spectrum || static_cast<std::size_t>(*name.spectrum) == spectrum;
}

double LayerTotal_1e15(const sintrel::RunInput& input, int layer) {
    const sintrel::LayerRange& range = input.slabs.layers[layer];
    double total = 0.0;
    for (int s = range.first_slab; s < range.end_slab; ++s) {
        total += input.slabs.slabs[s].thickness_atoms_cm2 / kAtomsCm2Per1e15AtomsCm2;
    }
    return total;
}

// The atom fractions of a slab, normalised to a sum of 1.
std::array<double, sintrel::kMaxColumns> Fractions(const sintrel::Slab& slab) {
    std::array<double, sintrel::kMaxColumns> fractions = slab.composition;
    double sum = 0.0;
    for (double f : fractions) sum += f;
    if (sum > 0.0) {
        for (double& f : fractions) f /= sum;
    }
    return fractions;
}

int ElementColumn(const SpectrumSetup& setup, const std::string& element) {
    const auto found = std::find(setup.elements.begin(), setup.elements.end(), element);
    return found == setup.elements.end() ? -1 : static_cast<int>(found - setup.elements.begin());
}

bool IsGraded(const sintrel::RunInput& input, int layer) {
    const sintrel::LayerRange& range = input.slabs.layers[layer];
    if (range.slab_count() < 2) return false;
    const auto first = Fractions(input.slabs.slabs[range.first_slab]);
    for (int s = range.first_slab + 1; s < range.end_slab; ++s) {
        const auto fractions = Fractions(input.slabs.slabs[s]);
        for (std::size_t k = 0; k < first.size(); ++k) {
            if (std::fabs(fractions[k] - first[k]) > kSameFraction) return true;
        }
    }
    return false;
}

double TextValue(const MainParameters& parameters, MainEdit edit, std::string_view what) {
    try {
        return ParseReal(parameters.Text(edit));
    } catch (const ValueError&) {
        throw FitError("the settings' " + std::string(what) + " \"" + parameters.Text(edit) +
                       "\" is not a number");
    }
}

bool SimulatesPileup(const sintrel::RunInput& input) {
    return input.options.pileup && input.options.mode == sintrel::SpectrometerMode::Rbs;
}

}  // namespace

double SettingsValue(const FitSpectrum& spectrum, const ParameterName& name) {
    const sintrel::RunInput& input = spectrum.setup.base_input;
    const MainParameters& parameters = spectrum.setup.parameters;
    switch (name.kind) {
        case ParameterKind::LayerThickness:
            return LayerTotal_1e15(input, name.layer);
        case ParameterKind::LayerFraction: {
            const int column = ElementColumn(spectrum.setup, name.element);
            return Fractions(input.slabs.slabs[input.slabs.layers[name.layer].first_slab])[column];
        }
        case ParameterKind::CalibrationGain:
            return TextValue(parameters, MainEdit::KeVPerChannel, "keV/channel");
        case ParameterKind::CalibrationOffset:
            return TextValue(parameters, MainEdit::OffsetChannel, "offset channel");
        case ParameterKind::Resolution:
            return input.options.mode == sintrel::SpectrometerMode::Rbs
                       ? input.detector.rbs_resolution_keV
                       : input.detector.meis_resolution_dE_over_E;
        case ParameterKind::Charge:
            return input.detector.dose_uC;
        case ParameterKind::Energy:
            return input.beam.incident_energy_eV / kEvPerKev;
    }
    return 0.0;
}

FitModel::FitModel(const sintrel::PhysicsData& data, std::vector<FitSpectrum> spectra,
                   std::vector<FitParameter> parameters)
    : data_(data), spectra_(std::move(spectra)), parameters_(std::move(parameters)) {
    if (spectra_.empty()) throw FitError("a fit needs at least one spectrum");
    for (const FitSpectrum& spectrum : spectra_) {
        std::vector<double> totals;
        const sintrel::RunInput& input = spectrum.setup.base_input;
        for (int layer = 0; layer < input.slabs.layer_count; ++layer) {
            totals.push_back(LayerTotal_1e15(input, layer));
        }
        layer_totals_.push_back(std::move(totals));
        for (const std::size_t point : spectrum.fit_points) {
            fit_counts_.push_back(spectrum.data.counts.at(point));
        }
    }
    CheckParameters();
    for (std::size_t p = 0; p < parameters_.size(); ++p) {
        if (parameters_[p].free) free_.push_back(p);
    }
}

void FitModel::CheckParameters() const {
    std::map<std::string, int> seen;
    // Per spectrum and layer: the sum of the largest fractions the fit may
    // give, and how many of the layer's elements are fitted.
    std::map<std::pair<std::size_t, int>, std::pair<double, int>> layer_fractions;
    for (const FitParameter& parameter : parameters_) {
        const ParameterName& name = parameter.name;
        const std::string text = ParameterNameText(name);
        if (seen[text]++ > 0) throw FitError("parameter \"" + text + "\" is given twice");
        if (!(parameter.min <= parameter.start && parameter.start <= parameter.max) ||
            !std::isfinite(parameter.min) || !std::isfinite(parameter.max)) {
            throw FitError("parameter \"" + text + "\": the bounds " + Number(parameter.min) +
                           " .. " + Number(parameter.max) + " do not hold the start value " +
                           Number(parameter.start));
        }
        if (parameter.free && !(parameter.max > parameter.min)) {
            throw FitError("parameter \"" + text + "\": a free parameter needs max above min");
        }
        if (name.spectrum && static_cast<std::size_t>(*name.spectrum) >= spectra_.size()) {
            throw FitError("parameter \"" + text + "\": the fit has only " +
                           std::to_string(spectra_.size()) + " spectra");
        }
        for (std::size_t s = 0; s < spectra_.size(); ++s) {
            if (!AppliesTo(name, s)) continue;
            const FitSpectrum& spectrum = spectra_[s];
            const sintrel::RunInput& input = spectrum.setup.base_input;
            const sintrel::SpectrometerMode mode = input.options.mode;
            switch (name.kind) {
                case ParameterKind::LayerThickness:
                case ParameterKind::LayerFraction:
                    if (name.layer >= input.slabs.layer_count) {
                        throw FitError("parameter \"" + text + "\": the target has " +
                                       std::to_string(input.slabs.layer_count) + " layers");
                    }
                    if (name.kind == ParameterKind::LayerThickness) {
                        if (parameter.min < 0.0) {
                            throw FitError("parameter \"" + text +
                                           "\": a thickness cannot be negative");
                        }
                        if (!(layer_totals_[s][name.layer] > 0.0)) {
                            throw FitError("parameter \"" + text +
                                           "\": the layer has no thickness to scale");
                        }
                        break;
                    }
                    if (ElementColumn(spectrum.setup, name.element) < 0 ||
                        SettingsValue(spectrum, name) <= 0.0) {
                        throw FitError("parameter \"" + text + "\": layer " +
                                       std::to_string(name.layer + 1) + " holds no element \"" +
                                       name.element + "\"");
                    }
                    if (IsGraded(input, name.layer)) {
                        throw FitError("parameter \"" + text + "\": layer " +
                                       std::to_string(name.layer + 1) +
                                       " is graded; its fractions cannot be fitted");
                    }
                    if (parameter.min < 0.0 || parameter.max > 1.0) {
                        throw FitError("parameter \"" + text +
                                       "\": a fraction's bounds lie within 0 .. 1");
                    }
                    if (s == 0) {
                        auto& [max_sum, count] = layer_fractions[{s, name.layer}];
                        max_sum += parameter.max;
                        ++count;
                    }
                    break;
                case ParameterKind::CalibrationGain:
                case ParameterKind::CalibrationOffset:
                    if (spectrum.data.axis != XAxis::Channel) {
                        throw FitError(
                            "parameter \"" + text + "\": " + spectrum.data.file.string() +
                            " is given over energy; a calibration is fitted to channels");
                    }
                    if (mode != sintrel::SpectrometerMode::Rbs &&
                        mode != sintrel::SpectrometerMode::Meis) {
                        throw FitError(
                            "parameter \"" + text +
                            "\": a linear calibration is fitted in RBS and MEIS mode only");
                    }
                    if (name.kind == ParameterKind::CalibrationGain && !(parameter.min > 0.0)) {
                        throw FitError("parameter \"" + text +
                                       "\": the gain's min must be above 0");
                    }
                    break;
                case ParameterKind::Resolution:
                    if (mode == sintrel::SpectrometerMode::Caiciss) {
                        throw FitError("parameter \"" + text +
                                       "\": the time-of-flight resolution is not fitted");
                    }
                    [[fallthrough]];
                case ParameterKind::Energy:
                    if (!(parameter.min > 0.0)) {
                        throw FitError("parameter \"" + text + "\": min must be above 0");
                    }
                    break;
                case ParameterKind::Charge:
                    if (!(parameter.min > 0.0)) {
                        throw FitError("parameter \"" + text + "\": min must be above 0");
                    }
                    if (!(input.detector.dose_uC > 0.0)) {
                        throw FitError("parameter \"" + text + "\": the settings' dose is 0");
                    }
                    break;
            }
        }
    }
    for (const auto& [key, sums] : layer_fractions) {
        const int layer = key.second;
        const sintrel::RunInput& input = spectra_[key.first].setup.base_input;
        const auto fractions = Fractions(input.slabs.slabs[input.slabs.layers[layer].first_slab]);
        const int elements = static_cast<int>(
            std::count_if(fractions.begin(), fractions.end(), [](double f) { return f > 0.0; }));
        if (sums.second >= elements) {
            throw FitError(
                "layer " + std::to_string(layer + 1) +
                ": every element's fraction is a parameter; leave one out to take the rest");
        }
        if (sums.first > 1.0 + kFractionSumSlack) {
            throw FitError(
                "layer " + std::to_string(layer + 1) +
                ": the largest fractions allowed add up to more than 1; lower their max values");
        }
    }
}

std::vector<double> FitModel::StartValues() const {
    std::vector<double> values;
    for (const FitParameter& parameter : parameters_) values.push_back(parameter.start);
    return values;
}

std::vector<double> FitModel::AllValues(std::span<const double> free_values) const {
    std::vector<double> values = StartValues();
    for (std::size_t i = 0; i < free_.size(); ++i) values[free_[i]] = free_values[i];
    return values;
}

bool FitModel::ChangesSimulation(std::size_t parameter, std::size_t spectrum) const {
    const ParameterName& name = parameters_[parameter].name;
    if (!AppliesTo(name, spectrum)) return false;
    switch (name.kind) {
        case ParameterKind::CalibrationGain:
        case ParameterKind::CalibrationOffset:
            return false;
        case ParameterKind::Charge:
            return SimulatesPileup(spectra_[spectrum].setup.base_input);
        default:
            return true;
    }
}

sintrel::RunInput FitModel::RunInputFor(std::size_t spectrum,
                                        std::span<const double> values) const {
    const FitSpectrum& fit_spectrum = spectra_[spectrum];
    sintrel::RunInput input = fit_spectrum.setup.base_input;
    std::map<int, std::vector<std::pair<int, double>>> fractions_by_layer;
    for (std::size_t p = 0; p < parameters_.size(); ++p) {
        const ParameterName& name = parameters_[p].name;
        if (!AppliesTo(name, spectrum)) continue;
        const double value = values[p];
        switch (name.kind) {
            case ParameterKind::LayerThickness: {
                const double ratio = value / layer_totals_[spectrum][name.layer];
                const sintrel::LayerRange& range = input.slabs.layers[name.layer];
                for (int s = range.first_slab; s < range.end_slab; ++s) {
                    input.slabs.slabs[s].thickness_atoms_cm2 *= ratio;
                }
                break;
            }
            case ParameterKind::LayerFraction:
                fractions_by_layer[name.layer].emplace_back(
                    ElementColumn(fit_spectrum.setup, name.element), value);
                break;
            case ParameterKind::Resolution:
                if (input.options.mode == sintrel::SpectrometerMode::Rbs) {
                    input.detector.rbs_resolution_keV = value;
                } else {
                    input.detector.meis_resolution_dE_over_E = value;
                }
                input.detector.effective_resolution = value;
                break;
            case ParameterKind::Charge:
                if (SimulatesPileup(input)) input.detector.dose_uC = value;
                break;
            case ParameterKind::Energy:
                input.beam.incident_energy_eV = value * kEvPerKev;
                break;
            case ParameterKind::CalibrationGain:
            case ParameterKind::CalibrationOffset:
                break;
        }
    }
    for (const auto& [layer, fitted] : fractions_by_layer) {
        double fitted_sum = 0.0;
        for (const auto& [column, fraction] : fitted) fitted_sum += fraction;
        if (fitted_sum > 1.0 + kFractionSumSlack) {
            throw FitError("layer " + std::to_string(layer + 1) + ": fractions add up to " +
                           Number(fitted_sum));
        }
        const sintrel::LayerRange& range = input.slabs.layers[layer];
        for (int s = range.first_slab; s < range.end_slab; ++s) {
            sintrel::Slab& slab = input.slabs.slabs[s];
            auto fractions = Fractions(slab);
            double rest_sum = 0.0;
            for (std::size_t k = 0; k < fractions.size(); ++k) {
                const bool is_fitted =
                    std::any_of(fitted.begin(), fitted.end(),
                                [&](const auto& f) { return f.first == static_cast<int>(k); });
                if (!is_fitted) rest_sum += fractions[k];
            }
            const double rest_scale =
                rest_sum > 0.0 ? std::max(0.0, 1.0 - fitted_sum) / rest_sum : 0.0;
            for (double& f : fractions) f *= rest_scale;
            for (const auto& [column, fraction] : fitted) fractions[column] = fraction;
            slab.composition = fractions;
        }
    }
    return input;
}

FitModel::SimulatedHistogram FitModel::Simulate(std::size_t spectrum,
                                                std::span<const double> values,
                                                bool share_columns) const {
    sintrel::RunInput input = RunInputFor(spectrum, values);
    // A fit reads only the total: the layer-by-layer spectra (a tenth of a
    // simulation's time) are not made. The total does not depend on them.
    input.options.layer_by_layer = false;
    const sintrel::RunResult result =
        share_columns ? sintrel::simulate_column_groups(input, data_,
                                                        sintrel::deal_columns_by_depth(input, 2))
                      : sintrel::simulate(input, data_);
    simulations_.fetch_add(1);
    SimulatedHistogram histogram;
    histogram.boundaries_eV = result.boundary_energy_eV;
    const std::size_t channels = histogram.boundaries_eV.size() - 1;
    histogram.counts.assign(channels, 0.0);
    for (std::size_t c = 0; c < channels; ++c) {
        const int channel = static_cast<int>(c);
        double counts = result.total.at(channel);
        if (result.pileup_corrected) {
            counts += result.pileup_added.at(channel) - result.pileup_removed.at(channel);
        }
        histogram.counts[c] = counts;
    }
    return histogram;
}

std::vector<EnergyBin> FitModel::Bins(std::size_t spectrum, std::span<const double> values) const {
    const FitSpectrum& fit_spectrum = spectra_[spectrum];
    if (fit_spectrum.data.axis == XAxis::Energy) return EnergyBins(fit_spectrum.data.x);
    const ParameterName gain{ParameterKind::CalibrationGain, -1, {}, {}};
    const ParameterName offset{ParameterKind::CalibrationOffset, -1, {}, {}};
    double gain_keV = SettingsValue(fit_spectrum, gain);
    double offset_channel = SettingsValue(fit_spectrum, offset);
    for (std::size_t p = 0; p < parameters_.size(); ++p) {
        const ParameterName& name = parameters_[p].name;
        if (!AppliesTo(name, spectrum)) continue;
        if (name.kind == ParameterKind::CalibrationGain) gain_keV = values[p];
        if (name.kind == ParameterKind::CalibrationOffset) offset_channel = values[p];
    }
    return ChannelBins(fit_spectrum.data.x, gain_keV, offset_channel);
}

double FitModel::ChargeScale(std::size_t spectrum, std::span<const double> values) const {
    const sintrel::RunInput& input = spectra_[spectrum].setup.base_input;
    if (SimulatesPileup(input)) return 1.0;
    for (std::size_t p = 0; p < parameters_.size(); ++p) {
        const ParameterName& name = parameters_[p].name;
        if (name.kind == ParameterKind::Charge && AppliesTo(name, spectrum)) {
            return values[p] / input.detector.dose_uC;
        }
    }
    return 1.0;
}

std::vector<double> FitModel::CountsAt(std::size_t spectrum, const SimulatedHistogram& histogram,
                                       std::span<const double> values,
                                       std::span<const std::size_t> points) const {
    const std::vector<EnergyBin> bins = Bins(spectrum, values);
    const double scale = ChargeScale(spectrum, values);
    std::vector<double> counts;
    counts.reserve(points.size());
    for (const std::size_t point : points) {
        counts.push_back(scale *
                         HistogramCounts(histogram.boundaries_eV, histogram.counts, bins[point]));
    }
    return counts;
}

FitModel::SimulationCache* FitModel::CachedLocked(std::span<const double> values) const {
    for (SimulationCache& entry : cache_) {
        if (std::ranges::equal(values, entry.values)) return &entry;
    }
    return nullptr;
}

void FitModel::Remember(SimulationCache entry) const {
    const std::lock_guard lock(cache_mutex_);
    if (SimulationCache* same = CachedLocked(entry.values)) {
        *same = std::move(entry);
        return;
    }
    cache_.push_front(std::move(entry));
    if (cache_.size() > kCachedPoints) cache_.pop_back();
}

std::vector<FitModel::SimulatedHistogram> FitModel::BaseHistograms(
    std::span<const double> values) const {
    {
        const std::lock_guard lock(cache_mutex_);
        if (const SimulationCache* cached = CachedLocked(values)) return cached->base;
    }
    // The fit waits for these simulations (a trial step): each takes both
    // cores.
    std::vector<SimulatedHistogram> base;
    for (std::size_t s = 0; s < spectra_.size(); ++s) {
        base.push_back(Simulate(s, values, /*share_columns=*/true));
    }
    Remember(SimulationCache{{values.begin(), values.end()}, base, std::nullopt});
    return base;
}

std::vector<double> FitModel::Expected(std::span<const double> values) const {
    const std::vector<SimulatedHistogram> base = BaseHistograms(values);
    std::vector<double> expected;
    for (std::size_t s = 0; s < spectra_.size(); ++s) {
        const std::vector<double> counts = CountsAt(s, base[s], values, spectra_[s].fit_points);
        expected.insert(expected.end(), counts.begin(), counts.end());
    }
    return expected;
}

double FitModel::Step(std::size_t parameter, double value) const {
    const FitParameter& p = parameters_[parameter];
    const double scale = std::max(std::fabs(value), kRangeShareOfStepScale * (p.max - p.min));
    const double step = kRelativeStep * scale;
    // Step inwards at the upper bound.
    return value + step > p.max ? -step : step;
}

FitModel::Derivatives FitModel::ExpectedAndDerivatives(std::span<const double> values) const {
    std::optional<std::vector<SimulatedHistogram>> cached_base;
    {
        const std::lock_guard lock(cache_mutex_);
        if (const SimulationCache* cached = CachedLocked(values)) {
            if (cached->derivatives) return *cached->derivatives;
            cached_base = cached->base;
        }
    }
    const std::size_t spectrum_count = spectra_.size();
    const std::size_t free_count = free_.size();
    // Stepped values of each free parameter.
    std::vector<std::vector<double>> stepped(free_count,
                                             std::vector<double>(values.begin(), values.end()));
    std::vector<double> steps(free_count);
    for (std::size_t j = 0; j < free_count; ++j) {
        steps[j] = Step(free_[j], values[free_[j]]);
        stepped[j][free_[j]] += steps[j];
    }

    // Simulations: the base of each spectrum (unless the values were just
    // simulated), then each free parameter's step on each spectrum whose
    // simulation it changes.
    struct Task {
        std::size_t spectrum;
        std::ptrdiff_t column;  // -1: the base values
    };
    std::vector<Task> tasks;
    for (std::size_t s = 0; s < spectrum_count; ++s) tasks.push_back({s, -1});
    std::vector<SimulatedHistogram> histograms(tasks.size());
    std::size_t first_task = 0;
    if (cached_base) {
        for (std::size_t s = 0; s < spectrum_count; ++s) histograms[s] = (*cached_base)[s];
        first_task = spectrum_count;
    }
    for (std::size_t j = 0; j < free_count; ++j) {
        for (std::size_t s = 0; s < spectrum_count; ++s) {
            if (ChangesSimulation(free_[j], s))
                tasks.push_back({s, static_cast<std::ptrdiff_t>(j)});
        }
    }
    histograms.resize(tasks.size());
    std::vector<std::exception_ptr> failures(tasks.size());
    std::atomic<std::size_t> next{first_task};
    auto work = [&] {
        for (std::size_t t = next.fetch_add(1); t < tasks.size(); t = next.fetch_add(1)) {
            try {
                const Task& task = tasks[t];
                histograms[t] = Simulate(
                    task.spectrum,
                    task.column < 0 ? values : std::span<const double>(stepped[task.column]));
            } catch (...) {
                failures[t] = std::current_exception();
            }
        }
    };
    const std::size_t thread_count = std::min<std::size_t>(
        tasks.size() - first_task, std::max(1u, std::thread::hardware_concurrency()));
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 1; i < thread_count; ++i) threads.emplace_back(work);
        work();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }

    auto histogram_of = [&](std::size_t s, std::ptrdiff_t column) -> const SimulatedHistogram& {
        for (std::size_t t = 0; t < tasks.size(); ++t) {
            if (tasks[t].spectrum == s && tasks[t].column == column) return histograms[t];
        }
        return histograms[s];  // the base: the first tasks
    };

    Derivatives result;
    std::vector<std::vector<double>> base_counts(spectrum_count);
    for (std::size_t s = 0; s < spectrum_count; ++s) {
        base_counts[s] = CountsAt(s, histograms[s], values, spectra_[s].fit_points);
        result.expected.insert(result.expected.end(), base_counts[s].begin(), base_counts[s].end());
    }
    result.columns.assign(free_count, {});
    for (std::size_t j = 0; j < free_count; ++j) {
        std::vector<double>& column = result.columns[j];
        column.reserve(result.expected.size());
        for (std::size_t s = 0; s < spectrum_count; ++s) {
            const std::ptrdiff_t key =
                ChangesSimulation(free_[j], s) ? static_cast<std::ptrdiff_t>(j) : -1;
            const std::vector<double> counts =
                CountsAt(s, histogram_of(s, key), stepped[j], spectra_[s].fit_points);
            for (std::size_t i = 0; i < counts.size(); ++i) {
                column.push_back((counts[i] - base_counts[s][i]) / steps[j]);
            }
        }
    }
    Remember(SimulationCache{
        {values.begin(), values.end()},
        {histograms.begin(), histograms.begin() + static_cast<std::ptrdiff_t>(spectrum_count)},
        result});
    return result;
}

std::vector<std::vector<double>> FitModel::ExpectedEverywhere(
    std::span<const double> values) const {
    const std::vector<SimulatedHistogram> base = BaseHistograms(values);
    std::vector<std::vector<double>> expected;
    for (std::size_t s = 0; s < spectra_.size(); ++s) {
        std::vector<std::size_t> all(spectra_[s].data.x.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
        expected.push_back(CountsAt(s, base[s], values, all));
    }
    return expected;
}

std::vector<std::vector<double>> FitModel::PointEnergies_keV(std::span<const double> values) const {
    std::vector<std::vector<double>> energies;
    for (std::size_t s = 0; s < spectra_.size(); ++s) {
        std::vector<double> middles;
        for (const EnergyBin& bin : Bins(s, values))
            middles.push_back(0.5 * (bin.low_keV + bin.high_keV));
        energies.push_back(std::move(middles));
    }
    return energies;
}

}  // namespace korvane::fit
