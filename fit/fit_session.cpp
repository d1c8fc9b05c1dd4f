#include "fit/fit_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <system_error>

#include "fit/fit_error.h"
#include "fit/fit_outputs.h"
#include "fit/fitted_settings.h"
#include "gui/model/main_settings.h"
#include "gui/model/number_text.h"
#include "gui/model/target_settings.h"
#include "gui/results/exp_fields.h"
#include "gui/run/engine_command.h"

namespace korvane::fit {
namespace {

// Where the settings come from, in messages.
constexpr std::string_view kSettingsSource = "the current settings";

// Default bounds of a parameter around its settings value.
constexpr double kWideFactor = 10.0;     // thickness, resolution, charge: /10 .. x10
constexpr double kGainFactor = 2.0;      // keV/channel: /2 .. x2
constexpr double kEnergyFraction = 0.5;  // incident energy: +-50 %
constexpr double kOffsetSpan_channels = 100.0;
constexpr double kSmallestWideBound = 1e-6;  // a zero start still gets a range above 0

FitParameter RowParameter(ParameterName name, double value) {
    FitParameter parameter{std::move(name), value, 0.0, 0.0, false};
    switch (parameter.name.kind) {
        case ParameterKind::LayerThickness:
        case ParameterKind::Resolution:
        case ParameterKind::Charge:
            parameter.min = value > 0.0 ? value / kWideFactor : 0.0;
            parameter.max = value > 0.0 ? value * kWideFactor : kSmallestWideBound;
            break;
        case ParameterKind::LayerFraction:
            parameter.min = 0.0;
            parameter.max = 1.0;
            break;
        case ParameterKind::CalibrationGain:
            parameter.min = value / kGainFactor;
            parameter.max = value * kGainFactor;
            break;
        case ParameterKind::CalibrationOffset:
            parameter.min = value - kOffsetSpan_channels;
            parameter.max = value + kOffsetSpan_channels;
            break;
        case ParameterKind::Energy:
            parameter.min = value * (1.0 - kEnergyFraction);
            parameter.max = value * (1.0 + kEnergyFraction);
            break;
    }
    return parameter;
}

// The elements a layer holds (a non-zero fraction in its first slab).
std::vector<std::string> LayerElements(const SpectrumSetup& setup, int layer) {
    const sintrel::RunInput& input = setup.base_input;
    const sintrel::Slab& slab = input.slabs.slabs[input.slabs.layers[layer].first_slab];
    std::vector<std::string> elements;
    for (std::size_t column = 0; column < setup.elements.size(); ++column) {
        if (slab.composition[column] > 0.0) elements.push_back(setup.elements[column]);
    }
    return elements;
}

std::vector<std::size_t> AllPoints(const MeasuredSpectrum& spectrum) {
    std::vector<std::size_t> points(spectrum.x.size());
    std::iota(points.begin(), points.end(), std::size_t{0});
    return points;
}

std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

double RangeEnd(std::string_view text, std::string_view range) {
    const std::string end = Trimmed(text);
    if (!IsNumber(end)) {
        throw FitError("fit range \"" + Trimmed(range) + "\": \"" + end + "\" is not a number");
    }
    return ParseReal(end);
}

}  // namespace

FitSession::FitSession(FitSessionInput input)
    : settings_(SettingsDocument::Parse(input.settings_text)) {
    if (input.spectra.empty()) throw FitError("no measured spectrum is loaded");
    const SpectrumSetup setup =
        BuildSpectrumSetup(input.parameters, settings_, {}, std::string(kSettingsSource));
    for (MeasuredSpectrum& data : input.spectra) {
        FitSpectrum spectrum{setup, std::move(data), {}};
        if (input.ranges.empty()) {
            spectrum.fit_points = AllPoints(spectrum.data);
        } else {
            const bool channel = spectrum.data.axis == XAxis::Channel;
            const ParameterName gain{ParameterKind::CalibrationGain, -1, {}, {}};
            const ParameterName offset{ParameterKind::CalibrationOffset, -1, {}, {}};
            try {
                spectrum.fit_points = PointsInRanges(
                    spectrum.data, input.ranges, channel ? SettingsValue(spectrum, gain) : 1.0,
                    channel ? SettingsValue(spectrum, offset) : 0.0);
            } catch (const FitError& error) {
                throw FitError(spectrum.data.file.string() + ": " + error.what());
            }
        }
        spectra_.push_back(std::move(spectrum));
    }
}

std::vector<ParameterRow> FitSession::DefaultRows() const {
    const FitSpectrum& first = spectra_.front();
    std::vector<ParameterName> names;
    for (int layer = 0; layer < first.setup.base_input.slabs.layer_count; ++layer) {
        names.push_back({ParameterKind::LayerThickness, layer, {}, {}});
        const std::vector<std::string> elements = LayerElements(first.setup, layer);
        if (elements.size() < 2) continue;
        for (const std::string& element : elements)
            names.push_back({ParameterKind::LayerFraction, layer, element, {}});
    }
    const bool any_channel_spectrum =
        std::any_of(spectra_.begin(), spectra_.end(),
                    [](const FitSpectrum& s) { return s.data.axis == XAxis::Channel; });
    if (any_channel_spectrum) {
        names.push_back({ParameterKind::CalibrationGain, -1, {}, {}});
        names.push_back({ParameterKind::CalibrationOffset, -1, {}, {}});
    }
    for (ParameterKind kind :
         {ParameterKind::Resolution, ParameterKind::Charge, ParameterKind::Energy}) {
        names.push_back({kind, -1, {}, {}});
    }

    std::vector<ParameterRow> rows;
    for (ParameterName& name : names) {
        const double value = SettingsValue(first, name);
        rows.push_back({RowParameter(std::move(name), value), value});
    }
    return rows;
}

std::unique_ptr<FitModel> FitSession::MakeModel(const sintrel::PhysicsData& data,
                                                const std::vector<ParameterRow>& rows) const {
    std::vector<FitParameter> parameters;
    for (const ParameterRow& row : rows) {
        if (row.parameter.free || row.parameter.start != row.settings_value)
            parameters.push_back(row.parameter);
    }
    if (std::none_of(parameters.begin(), parameters.end(),
                     [](const FitParameter& p) { return p.free; })) {
        throw FitError("no parameter is free");
    }
    return std::make_unique<FitModel>(data, spectra_, std::move(parameters));
}

FittedWindows FittedWindowsState(const FitModel& model, std::span<const double> values,
                                 const SettingsDocument& settings,
                                 const MainParameters& current_parameters,
                                 const TargetTables& current_tables) {
    // Every spectrum has the main window's settings, so the first spectrum's
    // fitted settings hold every fitted value.
    const SettingsDocument fitted =
        SettingsDocument::Parse(FittedSettingsText(model, values, 0, settings, settings));
    FittedWindows windows{current_parameters, current_tables};
    ApplyMainParameters(fitted, windows.parameters);
    ApplyTargetSettings(fitted, windows.tables);
    return windows;
}

std::vector<FitCurve> FitCurves(const FitModel& model, std::span<const double> values) {
    const std::vector<std::vector<double>> simulated = model.ExpectedEverywhere(values);
    const std::vector<std::vector<double>> energies = model.PointEnergies_keV(values);
    std::vector<FitCurve> curves;
    for (std::size_t s = 0; s < model.Spectra().size(); ++s) {
        const FitSpectrum& spectrum = model.Spectra()[s];
        FitCurve curve;
        curve.energies_keV = energies[s];
        curve.measured = spectrum.data.counts;
        curve.simulated = simulated[s];
        curve.in_fit.assign(curve.measured.size(), false);
        for (std::size_t point : spectrum.fit_points) curve.in_fit[point] = true;
        for (std::size_t i = 0; i < curve.measured.size(); ++i)
            curve.residuals.push_back(ShownResidual(curve.measured[i], curve.simulated[i]));
        curves.push_back(std::move(curve));
    }
    return curves;
}

sintrel::DataFileLocator ProgramDataFiles(const std::filesystem::path& program_folder) {
    std::vector<std::filesystem::path> folders{program_folder, program_folder / "data"};
    std::error_code error;
    const std::filesystem::path engine =
        std::filesystem::canonical(program_folder / kEngineProgramName, error);
    if (!error) folders.push_back(engine.parent_path() / "data");
    return sintrel::DataFileLocator(std::move(folders));
}

std::vector<FitRange> ParseRangesText(std::string_view text) {
    std::vector<FitRange> ranges;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        const std::string_view range = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (Trimmed(range).empty()) continue;
        // The dash between the ends: the first one after a character that
        // is not an exponent's sign.
        std::size_t dash = std::string_view::npos;
        for (std::size_t i = 1; i < range.size(); ++i) {
            const char before = range[i - 1];
            if (range[i] == '-' && before != 'e' && before != 'E' && before != '-') {
                if (!Trimmed(range.substr(0, i)).empty()) {
                    dash = i;
                    break;
                }
            }
        }
        if (dash == std::string_view::npos) {
            throw FitError("fit range \"" + Trimmed(range) + "\": give it as from-to in keV");
        }
        const double from = RangeEnd(range.substr(0, dash), range);
        const double to = RangeEnd(range.substr(dash + 1), range);
        if (!(from < to)) {
            throw FitError("fit range \"" + Trimmed(range) + "\": its start is not below its end");
        }
        ranges.push_back({from, to, XAxis::Energy});
    }
    return ranges;
}

std::string RangesText(const std::vector<FitRange>& ranges) {
    std::string text;
    for (const FitRange& range : ranges) {
        if (!text.empty()) text += "; ";
        text += Number(range.from) + "-" + Number(range.to);
    }
    return text;
}

std::vector<FitRange> RangesOfRegions(const RegionList& regions) {
    std::vector<FitRange> ranges;
    for (std::size_t region = 0; region < regions.Count(); ++region) {
        const std::optional<ResultsTab> tab = regions.MarkerTab(region);
        const std::optional<Range> interval = regions.Interval(region);
        if (!tab || !interval || regions.BeingMarked() == region) continue;
        if (*tab != ResultsTab::EnergySpectra && *tab != ResultsTab::EnergyDetail) continue;
        if (!(interval->min < interval->max)) continue;
        ranges.push_back({interval->min, interval->max, XAxis::Energy});
    }
    return ranges;
}

std::vector<MeasuredSpectrum> MeasuredSpectraOfSlots(const ExpSlots& slots) {
    std::vector<MeasuredSpectrum> spectra;
    for (const std::size_t slot : slots.SlotsInUse()) {
        const ExpSlot& exp = slots[slot];
        spectra.push_back(ReadMeasuredSpectrum(
            exp.source_file, exp.channel_numbers ? XAxis::Channel : XAxis::Energy));
    }
    return spectra;
}

}  // namespace korvane::fit
