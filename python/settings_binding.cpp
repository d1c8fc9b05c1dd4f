// Reading the run descriptions: settings files (".mei") from a file or a
// text, engine input files ("strag.dat"), and the materials of layers built
// in code (formula, mean atomic mass, tabulated density).
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_stop.h"
#include "engine/input_reader.h"
#include "engine/run_context.h"
#include "fit/fit_error.h"
#include "fit/fit_model.h"
#include "fit/parameter_name.h"
#include "fit/spectrum_setup.h"
#include "gui/model/density_formula.h"
#include "gui/model/element_table.h"
#include "gui/model/layer_composition.h"
#include "gui/model/material_densities.h"
#include "gui/model/slab_computation.h"
#include "gui/model/slab_division.h"
#include "gui/model/target_model.h"
#include "gui/model/target_settings.h"
#include "gui/run/strag_dat_writer.h"
#include "python/module_parts.h"

namespace sintrel_python {
namespace {

// An input the caller gave that cannot be used, reported as the engine
// reports its input faults (InputError in Python).
[[noreturn]] void ThrowInputError(const std::string& message) {
    throw sintrel::EngineStop({message}, false, sintrel::StopKind::input);
}

SettingsHandle SettingsOfDocument(std::string source, std::string text,
                                  korvane::SettingsDocument document,
                                  const std::filesystem::path& folder) {
    try {
        korvane::fit::SpectrumSetup setup = korvane::fit::BuildSpectrumSetup(
            korvane::fit::MainParametersOf(document), document, folder, source);
        return SettingsHandle{std::move(source), std::move(text), std::move(document),
                              std::move(setup)};
    } catch (const korvane::fit::FitError& error) {
        ThrowInputError(error.what());
    }
}

SettingsHandle ReadSettings(const std::string& path) {
    korvane::SettingsDocument document;
    try {
        document = korvane::fit::ReadSettingsDocument(path);
    } catch (const korvane::fit::FitError& error) {
        ThrowInputError(error.what());
    }
    std::ostringstream text;
    for (const korvane::SettingsLine& line : document.Lines()) {
        for (std::size_t i = 0; i < line.WordCount(); ++i)
            text << (i ? " " : "") << line.Words()[i];
        text << '\n';
    }
    return SettingsOfDocument(path, text.str(), std::move(document),
                              std::filesystem::path(path).parent_path());
}

SettingsHandle SettingsFromText(const std::string& text, const std::string& name) {
    // Relative file paths in the text are taken from the working folder.
    return SettingsOfDocument(name, text, korvane::SettingsDocument::Parse(text), {});
}

// A settings value by its fit parameter name ("layer1.thickness", "charge").
double SettingsParameterValue(const SettingsHandle& settings, const std::string& name) {
    korvane::fit::FitSpectrum spectrum;
    spectrum.setup = settings.setup;
    const korvane::fit::ParameterName parsed = korvane::fit::ParseParameterName(name);
    if (korvane::fit::IsTargetParameter(parsed.kind) &&
        parsed.layer >= spectrum.setup.base_input.slabs.layer_count) {
        throw korvane::fit::FitError("parameter \"" + name + "\": the target has only " +
                                     std::to_string(spectrum.setup.base_input.slabs.layer_count) +
                                     " layers");
    }
    return korvane::fit::SettingsValue(spectrum, parsed);
}

// The engine input file ("strag.dat") the desktop program writes for these
// settings, for running the same job in the console engine.
std::string EngineInputText(const SettingsHandle& settings) {
    try {
        const korvane::DensityList no_densities;  // the stored densities stand
        korvane::TargetModel target(settings.setup.parameters, no_densities);
        target.ApplySettings(settings.document);
        const std::vector<std::string> elements = target.CollectElementsForRun();
        const korvane::RunSlabPlan plan = target.PlanRunSlabs();
        return korvane::StragDatText({settings.setup.parameters, target.Tables(), plan, elements});
    } catch (const std::exception& error) {
        ThrowInputError(settings.source + ": " + error.what());
    }
}

RunInputHandle ReadRunInput(const std::string& path, const DataHandle& data) {
    const std::filesystem::path file(path);
    std::ostringstream log;
    std::istringstream no_keys;
    const sintrel::RunContext context{log, no_keys,
                                      file.parent_path().empty() ? "." : file.parent_path(),
                                      sintrel::DataFileLocator({data.folder})};
    sintrel::RunFiles files;
    files.input = sintrel::FileName(file.filename().string());
    try {
        return RunInputHandle{path, sintrel::read_run_input(context, files)};
    } catch (const sintrel::EngineStop& stop) {
        // Whatever stops the reader is about the input file (or the
        // close-encounter files it names).
        if (stop.kind() != sintrel::StopKind::run) throw;
        throw sintrel::EngineStop(stop.lines(), false, sintrel::StopKind::input);
    }
}

// The element-amount pairs of a formula ("SiO2" -> Si 1, O 2).
std::vector<std::pair<std::string, std::string>> FormulaPairs(const std::string& formula) {
    const korvane::ParsedFormula parsed = korvane::ParseFormula(formula);
    if (!parsed.valid) {
        for (const korvane::FormulaPair& pair : parsed.pairs) {
            if (!korvane::IsElementSymbol(pair.symbol))
                ThrowInputError("unknown element \"" + pair.symbol + "\" in \"" + formula + "\"");
        }
        ThrowInputError("\"" + formula + "\" is not a chemical formula of known elements");
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const korvane::FormulaPair& pair : parsed.pairs)
        pairs.emplace_back(pair.symbol, pair.amount);
    return pairs;
}

// The mean atomic mass (u) of a layer of these elements and amounts, as the
// target window computes it.
double MeanMass_u(const std::vector<std::pair<std::string, std::string>>& pairs) {
    korvane::SettingsDocument document;
    document.AddLine({"TargetColRow", std::to_string(pairs.size() + 2), "2"});
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& [symbol, amount] = pairs[i];
        if (!korvane::IsElementSymbol(symbol))
            ThrowInputError("unknown element \"" + symbol + "\"");
        document.AddLine(
            {"Target", std::to_string(i + 1), "0", symbol, amount, symbol, "1.", symbol, "1."});
    }
    korvane::TargetTables tables;
    korvane::ApplyTargetSettings(document, tables);
    const std::optional<double> mean_mass_u = korvane::LayerMeanMass(tables, 0);
    if (!mean_mass_u) ThrowInputError("a layer's amounts add up to 0 or are not numbers");
    return *mean_mass_u;
}

// The density (g/cm3) of the shipped table for a material of these
// proportions, if it lists one.
std::optional<double> TableDensity(const std::vector<std::pair<std::string, std::string>>& pairs,
                                   const DataHandle& data) {
    const std::filesystem::path table = data.folder / korvane::kMaterialDensitiesFileName;
    if (!std::filesystem::exists(table)) return std::nullopt;
    std::string query;
    for (const auto& [symbol, amount] : pairs) query += symbol + " " + amount + " ";
    try {
        const std::optional<korvane::MaterialDensity> found =
            korvane::ReadMaterialDensities(table).Find(query);
        if (found) return found->density_g_cm3;
    } catch (const korvane::MaterialTableError& error) {
        throw sintrel::EngineStop({error.what()}, false, sintrel::StopKind::data_file);
    }
    return std::nullopt;
}

}  // namespace

void RegisterSettings(py::module_& module) {
    py::class_<SettingsHandle>(module, "Settings",
                               "A settings file: beam, geometry, detector and target, and the "
                               "engine's run description built from them.")
        .def_readonly("source", &SettingsHandle::source)
        .def_readonly("text", &SettingsHandle::text)
        .def_property_readonly(
            "elements", [](const SettingsHandle& s) { return s.setup.elements; },
            "The target's element names; element k is column k of the run.")
        .def_property_readonly(
            "layer_count",
            [](const SettingsHandle& s) { return s.setup.base_input.slabs.layer_count; })
        .def("engine_input_text", &EngineInputText,
             "The engine input file (\"strag.dat\") of these settings, as the desktop program "
             "writes it.")
        .def("value", &SettingsParameterValue, py::arg("name"),
             "The settings' value of a fit parameter (\"layer1.thickness\" in 1E15 atoms/cm2, "
             "\"charge\" in uC, ...).");

    py::class_<RunInputHandle>(module, "RunInput", "An engine input file (\"strag.dat\") as read.")
        .def_readonly("source", &RunInputHandle::source);

    module.def("read_settings", &ReadSettings, py::arg("path"));
    module.def("settings_from_text", &SettingsFromText, py::arg("text"), py::arg("name"));
    module.def("read_run_input", &ReadRunInput, py::arg("path"), py::arg("data"));
    module.def("formula_pairs", &FormulaPairs, py::arg("formula"));
    module.def("mean_mass_u", &MeanMass_u, py::arg("pairs"));
    module.def("table_density_g_cm3", &TableDensity, py::arg("pairs"), py::arg("data"));
    module.def("thickness_angstrom", &korvane::Thickness_A, py::arg("areal_density_1e15_cm2"),
               py::arg("density_g_cm3"), py::arg("mean_mass_u"));
    module.def(
        "rough_density_g_cm3",
        [](double mean_mass_u) { return korvane::RoughDensity_g_cm3(mean_mass_u); },
        py::arg("mean_mass_u"));
}

}  // namespace sintrel_python
