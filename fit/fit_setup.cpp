#include "fit/fit_setup.h"

#include <algorithm>

#include "fit/fit_error.h"

namespace korvane::fit {
namespace {

// A parameter's value in the settings, when it names something there; the
// model's checks give the precise message otherwise.
std::optional<double> SettingsStart(const FitSpectrum& spectrum, const ParameterName& name) {
    const sintrel::RunInput& input = spectrum.setup.base_input;
    if (IsTargetParameter(name.kind) && name.layer >= input.slabs.layer_count) return std::nullopt;
    if (name.kind == ParameterKind::LayerFraction &&
        std::find(spectrum.setup.elements.begin(), spectrum.setup.elements.end(), name.element) ==
            spectrum.setup.elements.end()) {
        return std::nullopt;
    }
    return SettingsValue(spectrum, name);
}

}  // namespace

std::vector<FitParameter> ResolveParameters(const std::vector<ParameterJob>& jobs,
                                            const std::vector<FitSpectrum>& spectra) {
    std::vector<FitParameter> parameters;
    for (const ParameterJob& job : jobs) {
        FitParameter parameter;
        parameter.name = ParseParameterName(job.name);
        parameter.min = job.min;
        parameter.max = job.max;
        parameter.free = job.free;
        const std::size_t first_spectrum =
            parameter.name.spectrum ? static_cast<std::size_t>(*parameter.name.spectrum) : 0;
        if (first_spectrum >= spectra.size()) {
            throw FitError("parameter \"" + job.name + "\": the fit has only " +
                           std::to_string(spectra.size()) + " spectra");
        }
        if (job.start) {
            parameter.start = *job.start;
        } else {
            try {
                const std::optional<double> start =
                    SettingsStart(spectra[first_spectrum], parameter.name);
                // Left at 0 when the name fits nothing: the model says why.
                parameter.start = start.value_or(0.0);
            } catch (const FitError& error) {
                throw FitError("parameter \"" + job.name + "\": " + error.what());
            }
            if (!(parameter.start >= parameter.min && parameter.start <= parameter.max)) {
                throw FitError("parameter \"" + job.name +
                               "\": the bounds exclude the start value " +
                               std::to_string(parameter.start) + " taken from the settings");
            }
        }
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

PreparedFit PrepareFit(const FitJob& job, const sintrel::PhysicsData& data) {
    PreparedFit prepared;
    prepared.sample_settings = ReadSettingsDocument(job.settings_file);
    std::vector<FitSpectrum> spectra;
    for (const SpectrumJob& spectrum_job : job.spectra) {
        SettingsDocument settings = ReadSettingsDocument(spectrum_job.settings_file);
        FitSpectrum spectrum;
        spectrum.setup = BuildSpectrumSetup(MainParametersOf(settings), prepared.sample_settings,
                                            job.settings_file.parent_path(),
                                            spectrum_job.settings_file.string());
        spectrum.data = ReadMeasuredSpectrum(spectrum_job.data_file, spectrum_job.x_axis,
                                             spectrum_job.header_lines);
        const ParameterName gain{ParameterKind::CalibrationGain, -1, {}, {}};
        const ParameterName offset{ParameterKind::CalibrationOffset, -1, {}, {}};
        const bool needs_calibration =
            spectrum.data.axis == XAxis::Channel &&
            std::any_of(spectrum_job.ranges.begin(), spectrum_job.ranges.end(),
                        [](const FitRange& r) { return r.unit == XAxis::Energy; });
        spectrum.fit_points =
            PointsInRanges(spectrum.data, spectrum_job.ranges,
                           needs_calibration ? SettingsValue(spectrum, gain) : 1.0,
                           needs_calibration ? SettingsValue(spectrum, offset) : 0.0);
        prepared.spectrum_settings.push_back(std::move(settings));
        spectra.push_back(std::move(spectrum));
    }
    std::vector<FitParameter> parameters = ResolveParameters(job.parameters, spectra);
    prepared.model = std::make_unique<FitModel>(data, std::move(spectra), std::move(parameters));
    return prepared;
}

}  // namespace korvane::fit
