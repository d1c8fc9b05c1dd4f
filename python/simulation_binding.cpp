// Simulations from Python: the engine runs with the interpreter lock
// released (Python threads simulate in parallel), and its spectra and depth
// profiles come back as NumPy arrays over the channels of the run.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/result_files.h"
#include "engine/result_line_format.h"
#include "engine/run_result.h"
#include "engine/simulate.h"
#include "engine/slab_measures.h"
#include "engine/units_and_constants.h"
#include "gui/model/element_table.h"
#include "python/module_parts.h"

namespace sintrel_python {
namespace {

using Array = py::array_t<double>;

// The depth profile of one element column, slab by slab from the surface.
struct DepthProfile {
    std::vector<double> middle_depth_1e15_cm2;  // depth of the slab's middle
    std::vector<double> thickness_1e15_cm2;     // slab thickness
    std::vector<double> top_depth_angstrom;     // depth of the slab's top
    std::vector<double> composition;            // atom fraction
    std::vector<double> close_encounter;        // close-encounter probability
};

struct Simulation {
    sintrel::RunResult result;
    std::vector<DepthProfile> profiles;  // one per entry of result.columns
};

std::vector<DepthProfile> DepthProfiles(const sintrel::RunInput& input,
                                        const sintrel::RunResult& result,
                                        const sintrel::PhysicsData& data) {
    // The run state after diffusion and isotope expansion, as the console
    // program has it when it writes its depth files.
    std::ostringstream log;
    const std::unique_ptr<sintrel::EngineState> state = sintrel::prepare_run(input, data, log);
    const sintrel::SlabTable& table = state->slabs;
    const sintrel::SlabValues thicknesses_angstrom =
        sintrel::slab_thicknesses_angstrom(state->columns, table);
    std::vector<DepthProfile> profiles;
    for (const sintrel::ColumnSpectra& column : result.columns) {
        DepthProfile profile;
        double depth_above_1e15 = 0.0;
        double depth_above_angstrom = 0.0;
        for (int index = 0; index < table.slab_count; ++index) {
            const sintrel::Slab& slab = table.slabs[index];
            const double thickness_1e15 =
                slab.thickness_atoms_cm2 / sintrel::kAtomsCm2Per1e15AtomsCm2;
            profile.middle_depth_1e15_cm2.push_back(depth_above_1e15 + 0.5 * thickness_1e15);
            profile.thickness_1e15_cm2.push_back(thickness_1e15);
            profile.top_depth_angstrom.push_back(depth_above_angstrom);
            profile.composition.push_back(slab.composition[column.column_index]);
            profile.close_encounter.push_back(slab.close_encounter[column.column_index]);
            depth_above_1e15 += thickness_1e15;
            depth_above_angstrom += thicknesses_angstrom[index];
        }
        profiles.push_back(std::move(profile));
    }
    return profiles;
}

Array ToArray(const std::vector<double>& values) {
    Array array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

// Channel c's value for c = 0 .. count - 1, times `factor`.
Array ChannelArray(const sintrel::ChannelSpectrum& spectrum, int count, double factor) {
    Array array(count);
    double* out = array.mutable_data();
    for (int c = 0; c < count; ++c) out[c] = factor * spectrum.at(c);
    return array;
}

const char* ModeName(sintrel::SpectrometerMode mode) {
    switch (mode) {
        case sintrel::SpectrometerMode::Rbs:
            return "RBS";
        case sintrel::SpectrometerMode::Meis:
            return "MEIS";
        case sintrel::SpectrometerMode::Soris:
            return "SORIS";
        case sintrel::SpectrometerMode::Caiciss:
            return "CAICISS";
    }
    return "MEIS";
}

// The element names of the columns: the settings' names where they are
// known, else the element symbols, tagged with the file stem's letter when
// one element fills several columns.
std::vector<std::string> ColumnNames(const sintrel::RunResult& result,
                                     const std::vector<std::string>& known_names) {
    std::vector<std::string> names;
    for (const sintrel::ColumnSpectra& column : result.columns) {
        const auto index = static_cast<std::size_t>(column.column_index);
        if (index < known_names.size()) {
            names.push_back(known_names[index]);
            continue;
        }
        std::string name = korvane::ZToSymbol(static_cast<int>(column.z));
        if (column.file_stem.size() > 2) name += "_" + column.file_stem.substr(2);
        names.push_back(name);
    }
    return names;
}

py::dict ToPython(const Simulation& simulation, const std::vector<std::string>& known_names) {
    const sintrel::RunResult& result = simulation.result;
    const sintrel::SpectrumAxes axes = sintrel::spectrum_axes(result);
    const double sign = sintrel::spectrum_sign(result.mode);
    int count = axes.last_channel() + 1;
    if (result.pileup_corrected) count = std::max(count, result.pileup_added.last_channel() + 1);

    Array channel(count);
    Array energy_keV(count);
    Array total(count);
    for (int c = 0; c < count; ++c) {
        channel.mutable_data()[c] = c;
        energy_keV.mutable_data()[c] = sintrel::spectrum_channel_energy_keV(axes, c);
        total.mutable_data()[c] =
            result.total.at(c) - result.pileup_removed.at(c) + result.pileup_added.at(c);
    }
    std::vector<double> boundaries_keV;
    for (double boundary_eV : result.boundary_energy_eV)
        boundaries_keV.push_back(boundary_eV / sintrel::kEvPerKev);

    const std::vector<std::string> names = ColumnNames(result, known_names);
    py::list columns;
    for (std::size_t k = 0; k < result.columns.size(); ++k) {
        const sintrel::ColumnSpectra& column = result.columns[k];
        const DepthProfile& profile = simulation.profiles[k];
        Array layers(
            {static_cast<py::ssize_t>(column.layers.size()), static_cast<py::ssize_t>(count)});
        for (std::size_t layer = 0; layer < column.layers.size(); ++layer) {
            for (int c = 0; c < count; ++c)
                layers.mutable_at(static_cast<py::ssize_t>(layer), c) =
                    sign * column.layers[layer].at(c);
        }
        py::dict depth;
        depth["middle_depth_1e15_cm2"] = ToArray(profile.middle_depth_1e15_cm2);
        depth["thickness_1e15_cm2"] = ToArray(profile.thickness_1e15_cm2);
        depth["top_depth_angstrom"] = ToArray(profile.top_depth_angstrom);
        depth["composition"] = ToArray(profile.composition);
        depth["close_encounter"] = ToArray(profile.close_encounter);
        py::dict entry;
        entry["name"] = names[k];
        entry["z"] = column.z;
        entry["file_stem"] = column.file_stem;
        entry["spectrum"] = ChannelArray(column.element, count, sign);
        entry["layers"] = layers;
        entry["depth"] = depth;
        columns.append(entry);
    }

    py::dict out;
    out["mode"] = ModeName(result.mode);
    out["channel"] = channel;
    out["energy_keV"] = energy_keV;
    out["boundary_energy_keV"] = ToArray(boundaries_keV);
    out["total"] = total;
    out["total_uncorrected"] = ChannelArray(result.total, count, 1.0);
    out["pileup_corrected"] = result.pileup_corrected;
    out["pileup_removed"] = ChannelArray(result.pileup_removed, count, 1.0);
    out["pileup_added"] = ChannelArray(result.pileup_added, count, 1.0);
    out["offset_channel"] = result.offset_channel;
    out["columns"] = columns;
    out["log"] = result.log;
    return out;
}

py::dict SimulateInput(const sintrel::RunInput& input, const std::vector<std::string>& names,
                       const DataHandle& data) {
    Simulation simulation;
    {
        py::gil_scoped_release unlocked;
        simulation.result = sintrel::simulate(input, *data.data);
        simulation.profiles = DepthProfiles(input, simulation.result, *data.data);
    }
    return ToPython(simulation, names);
}

// A written line of a result file, for comparing arrays with the files.
// The line's form is chosen on form_yield when given (the uncorrected total
// of a pile-up corrected run), else on the yield itself.
std::string ResultFileLine(const std::string& kind_name, bool energy_axis, double x, double yield,
                           std::optional<double> form_yield) {
    sintrel::SpectrumFileKind kind = sintrel::SpectrumFileKind::Total;
    if (kind_name == "element")
        kind = sintrel::SpectrumFileKind::Element;
    else if (kind_name == "layer")
        kind = sintrel::SpectrumFileKind::Layer;
    else if (kind_name != "total")
        throw py::value_error("kind: element, layer or total");
    const sintrel::LineForm form = sintrel::line_form_for_yield(kind, form_yield.value_or(yield));
    return energy_axis ? sintrel::energy_axis_line(kind, form, x, yield)
                       : sintrel::channel_axis_line(kind, form, static_cast<long long>(x), yield);
}

}  // namespace

void RegisterSimulation(py::module_& module) {
    py::class_<DataHandle>(module, "PhysicsData",
                           "The engine's physical data folder and the tables read from it.")
        .def(py::init(
                 [](const std::string& folder) { return std::make_unique<DataHandle>(folder); }),
             py::arg("folder"))
        .def_property_readonly("folder", [](const DataHandle& d) { return d.folder.string(); });

    module.def("build_data_folder", [] { return std::string(SINTREL_PYTHON_BUILD_DATA_DIR); });
    module.def(
        "simulate_settings",
        [](const SettingsHandle& settings, const DataHandle& data) {
            return SimulateInput(settings.setup.base_input, settings.setup.elements, data);
        },
        py::arg("settings"), py::arg("data"));
    module.def(
        "simulate_run_input",
        [](const RunInputHandle& run, const DataHandle& data) {
            return SimulateInput(run.input, {}, data);
        },
        py::arg("run"), py::arg("data"));
    module.def("result_file_line", &ResultFileLine, py::arg("kind"), py::arg("energy_axis"),
               py::arg("x"), py::arg("yield_"), py::arg("form_yield") = py::none());
}

}  // namespace sintrel_python
