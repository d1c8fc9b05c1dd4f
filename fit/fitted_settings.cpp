#include "fit/fitted_settings.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "gui/model/main_settings.h"
#include "gui/model/number_text.h"
#include "gui/model/settings_text_writer.h"
#include "gui/model/slab_settings.h"
#include "gui/model/target_cells.h"
#include "gui/model/target_settings.h"
#include "gui/model/target_tables.h"

namespace korvane::fit {
namespace {

// Enough digits for any fitted value to come back as it was.
std::string FittedNumber(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// A stored number scaled by `ratio`; a text that is no number stays.
void Scale(std::string& text, double ratio) {
    try {
        text = FittedNumber(ParseReal(text) * ratio);
    } catch (const ValueError&) {
    }
}

void FitLayerThickness(TargetTables& tables, int layer, double ratio) {
    Scale(tables.Thickness(layer).thickness_A, ratio);
    Scale(tables.Slabs(layer).slab_thickness, ratio);
    Scale(tables.Slabs(layer).total, ratio);
}

// Every element cell of the layer gets the fraction the fitted run gives
// its element.
void FitLayerFractions(TargetTables& tables, int layer, const SpectrumSetup& setup,
                       const sintrel::RunInput& fitted) {
    const sintrel::Slab& slab = fitted.slabs.slabs[fitted.slabs.layers[layer].first_slab];
    double sum = 0.0;
    for (double f : slab.composition) sum += f;
    for (int column = 1; column <= tables.LastElementColumn(); ++column) {
        const ElementCell cell = tables.Composition(column, layer);
        if (cell.IsEmpty()) continue;
        const auto found = std::find(setup.elements.begin(), setup.elements.end(), cell.name);
        if (found == setup.elements.end()) continue;
        const double fraction = slab.composition[found - setup.elements.begin()] / sum;
        tables.SetCell(ElementGrid::Composition, column, layer,
                       cell.name + " " + FittedNumber(fraction));
    }
}

}  // namespace

std::string FittedSettingsText(const FitModel& model, std::span<const double> values,
                               std::size_t spectrum, const SettingsDocument& sample_settings,
                               const SettingsDocument& spectrum_settings) {
    const FitSpectrum& fit_spectrum = model.Spectra()[spectrum];
    const sintrel::RunInput fitted = model.RunInputFor(spectrum, values);
    MainParameters parameters = fit_spectrum.setup.parameters;
    TargetTables tables;
    ApplyTargetSettings(sample_settings, tables);
    const bool automatic_slabs = ReadAutoSlabs(sample_settings);

    for (std::size_t p = 0; p < model.Parameters().size(); ++p) {
        const ParameterName& name = model.Parameters()[p].name;
        if (name.spectrum && static_cast<std::size_t>(*name.spectrum) != spectrum) continue;
        const double value = values[p];
        switch (name.kind) {
            case ParameterKind::LayerThickness:
                FitLayerThickness(tables, name.layer, value / SettingsValue(fit_spectrum, name));
                break;
            case ParameterKind::LayerFraction:
                FitLayerFractions(tables, name.layer, fit_spectrum.setup, fitted);
                break;
            case ParameterKind::CalibrationGain:
                parameters.Text(MainEdit::KeVPerChannel) = FittedNumber(value);
                break;
            case ParameterKind::CalibrationOffset:
                parameters.Text(MainEdit::OffsetChannel) = FittedNumber(value);
                break;
            case ParameterKind::Resolution:
                parameters.Text(parameters.mode == MeasurementMode::Rbs
                                    ? MainEdit::SystemResolution
                                    : MainEdit::MeisResolution) = FittedNumber(value);
                break;
            case ParameterKind::Charge:
                parameters.Text(MainEdit::TotalCurrent) = FittedNumber(value);
                break;
            case ParameterKind::Energy:
                parameters.Text(MainEdit::Energy) = FittedNumber(value);
                break;
        }
    }

    SettingsTextWriter writer;
    WriteMainParameters(parameters, writer);
    WriteDepthScale(tables, writer);
    WriteAutoSlabs(automatic_slabs, writer);
    WriteTargetStructure(tables, writer);
    std::set<std::string, std::less<>> written_keys;
    const SettingsDocument written = SettingsDocument::Parse(writer.Text());
    for (const SettingsLine& line : written.Lines()) {
        written_keys.emplace(line.Key());
    }
    for (const SettingsLine& line : spectrum_settings.Lines()) {
        if (written_keys.contains(line.Key())) continue;
        const std::vector<std::string> values_of_line(line.Words().begin() + 1, line.Words().end());
        writer.Line(line.Key(), line.Key().size() + 1, values_of_line);
    }
    return writer.Text();
}

}  // namespace korvane::fit
