// Fits from Python through the fit library's own path (the one korvane-fit
// takes): the spectra made ready as PrepareFit makes them, the parameters
// resolved against them, RunFit, and the results as NumPy arrays. The
// interpreter lock is released while the fit simulates.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine_stop.h"
#include "fit/fit_error.h"
#include "fit/fit_job.h"
#include "fit/fit_model.h"
#include "fit/fit_outputs.h"
#include "fit/fit_setup.h"
#include "fit/fitter.h"
#include "fit/measured_spectrum.h"
#include "python/module_parts.h"

namespace sintrel_python {
namespace {

using namespace korvane::fit;
using Array = py::array_t<double>;

// name, start (None: the settings' value), min, max, free
using ParameterTuple = std::tuple<std::string, std::optional<double>, double, double, bool>;

Array ToArray(const std::vector<double>& values) {
    Array array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

XAxis AxisOf(const std::string& name) {
    if (name == "channel") return XAxis::Channel;
    if (name == "energy") return XAxis::Energy;
    throw sintrel::EngineStop({"x axis \"" + name + "\" is neither \"channel\" nor \"energy\""},
                              false, sintrel::StopKind::input);
}

std::string AxisName(XAxis axis) {
    return axis == XAxis::Channel ? "channel" : "energy";
}

// A spectrum that cannot be read is an input fault of the caller.
template <typename Read>
MeasuredSpectrum AsInput(Read read) {
    try {
        return read();
    } catch (const FitError& error) {
        throw sintrel::EngineStop({error.what()}, false, sintrel::StopKind::input);
    }
}

MeasuredSpectrum ReadSpectrum(const std::string& path, const std::string& axis,
                              std::optional<int> header_lines) {
    return AsInput([&] { return ReadMeasuredSpectrum(path, AxisOf(axis), header_lines); });
}

MeasuredSpectrum SpectrumOfArrays(std::vector<double> x, std::vector<double> counts,
                                  const std::string& axis, const std::string& name) {
    if (x.size() != counts.size())
        throw sintrel::EngineStop({name + ": " + std::to_string(x.size()) + " x values but " +
                                   std::to_string(counts.size()) + " counts"},
                                  false, sintrel::StopKind::input);
    MeasuredSpectrum spectrum;
    spectrum.file = name;
    spectrum.axis = AxisOf(axis);
    spectrum.x = std::move(x);
    spectrum.counts = std::move(counts);
    return AsInput([&] { return CheckedMeasuredSpectrum(std::move(spectrum)); });
}

// One spectrum of a fit made ready as PrepareFit makes it: the setup of the
// settings, the measured points, and the points inside the ranges (ranges
// in keV on a channel spectrum are placed with the settings' calibration).
FitSpectrum PreparedSpectrum(const SettingsHandle& settings, const MeasuredSpectrum& measured,
                             const std::vector<FitRange>& ranges) {
    FitSpectrum spectrum;
    spectrum.setup = settings.setup;
    spectrum.data = measured;
    const ParameterName gain{ParameterKind::CalibrationGain, -1, {}, {}};
    const ParameterName offset{ParameterKind::CalibrationOffset, -1, {}, {}};
    const bool needs_calibration = spectrum.data.axis == XAxis::Channel &&
                                   std::any_of(ranges.begin(), ranges.end(), [](const FitRange& r) {
                                       return r.unit == XAxis::Energy;
                                   });
    spectrum.fit_points = PointsInRanges(spectrum.data, ranges,
                                         needs_calibration ? SettingsValue(spectrum, gain) : 1.0,
                                         needs_calibration ? SettingsValue(spectrum, offset) : 0.0);
    return spectrum;
}

std::vector<ParameterJob> ParameterJobs(const std::vector<ParameterTuple>& tuples) {
    std::vector<ParameterJob> jobs;
    for (const auto& [name, start, min, max, free] : tuples) {
        ParseParameterName(name);  // a wrong name fails here, named
        jobs.push_back({name, start, min, max, free});
    }
    return jobs;
}

py::dict ResultToPython(const FitModel& model, const FitResult& result) {
    py::list names;
    for (const FitParameter& parameter : model.Parameters())
        names.append(ParameterNameText(parameter.name));
    py::list free_names;
    for (std::size_t index : model.FreeParameters())
        free_names.append(ParameterNameText(model.Parameters()[index].name));
    std::vector<double> values;
    std::vector<double> uncertainties;
    std::vector<bool> at_bound;
    for (const ParameterResult& value : result.values) {
        values.push_back(value.value);
        uncertainties.push_back(value.uncertainty);
        at_bound.push_back(value.at_bound);
    }
    const auto free_count = static_cast<py::ssize_t>(result.correlation.size());
    Array correlation({free_count, free_count});
    for (py::ssize_t i = 0; i < free_count; ++i)
        for (py::ssize_t j = 0; j < free_count; ++j)
            correlation.mutable_at(i, j) = result.correlation[i][j];

    py::list curves;
    const std::vector<std::vector<double>> fitted = model.ExpectedEverywhere(values);
    const std::vector<std::vector<double>> energies = model.PointEnergies_keV(values);
    for (std::size_t s = 0; s < model.Spectra().size(); ++s) {
        const FitSpectrum& spectrum = model.Spectra()[s];
        py::dict curve;
        curve["x"] = ToArray(spectrum.data.x);
        curve["axis"] = AxisName(spectrum.data.axis);
        curve["energy_keV"] = ToArray(energies[s]);
        curve["measured"] = ToArray(spectrum.data.counts);
        curve["fitted"] = ToArray(fitted[s]);
        curve["fit_points"] = py::cast(spectrum.fit_points);
        curves.append(curve);
    }

    py::dict out;
    out["names"] = names;
    out["free_names"] = free_names;
    out["start_values"] = ToArray(result.start_values);
    out["values"] = ToArray(values);
    out["uncertainties"] = ToArray(uncertainties);
    out["at_bound"] = py::cast(at_bound);
    out["correlation"] = correlation;
    out["covariance_computed"] = result.covariance_computed;
    out["points"] = result.points;
    out["free_parameters"] = result.free_parameters;
    out["deviance"] = result.deviance;
    out["pearson_chi2"] = result.pearson_chi2;
    out["reduced_chi2"] = result.reduced_chi2;
    out["pearson_reduced_chi2"] = result.pearson_reduced_chi2;
    out["iterations"] = result.iterations;
    out["residual_evaluations"] = result.residual_evaluations;
    out["jacobian_evaluations"] = result.jacobian_evaluations;
    out["simulations"] = result.simulations;
    out["global_evaluations"] = result.global_evaluations;
    out["converged"] = result.converged;
    out["termination"] = result.termination;
    out["curves"] = curves;
    return out;
}

FitOptions OptionsOf(int max_iterations, const std::optional<std::string>& global_algorithm,
                     int global_evaluations) {
    FitOptions options;
    options.max_iterations = max_iterations;
    if (global_algorithm) {
        GlobalSearch search;
        if (*global_algorithm == "crs2")
            search.algorithm = GlobalAlgorithm::Crs2;
        else if (*global_algorithm == "direct-l")
            search.algorithm = GlobalAlgorithm::DirectL;
        else
            throw FitError("global_search: \"" + *global_algorithm +
                           "\" is neither \"crs2\" nor \"direct-l\"");
        search.max_evaluations = global_evaluations;
        options.global_search = search;
    }
    return options;
}

py::dict Fit(const SettingsHandle& settings, const MeasuredSpectrum& measured,
             const std::vector<ParameterTuple>& parameters,
             const std::vector<std::pair<double, double>>& range_pairs,
             const std::optional<std::string>& range_unit, int max_iterations,
             const std::optional<std::string>& global_algorithm, int global_evaluations,
             const DataHandle& data) {
    const std::vector<ParameterJob> jobs = ParameterJobs(parameters);
    const FitOptions options = OptionsOf(max_iterations, global_algorithm, global_evaluations);
    const XAxis unit =
        range_unit ? AxisOf(*range_unit == "keV" ? "energy" : *range_unit) : measured.axis;
    std::vector<FitRange> ranges;
    for (const auto& [from, to] : range_pairs) ranges.push_back({from, to, unit});

    std::unique_ptr<FitModel> model;
    FitResult result;
    {
        py::gil_scoped_release unlocked;
        std::vector<FitSpectrum> spectra{PreparedSpectrum(settings, measured, ranges)};
        std::vector<FitParameter> resolved = ResolveParameters(jobs, spectra);
        model = std::make_unique<FitModel>(*data.data, std::move(spectra), std::move(resolved));
        result = RunFit(*model, options);
    }
    return ResultToPython(*model, result);
}

py::dict FitJobFile(const std::string& job_file, bool write_outputs, const DataHandle& data) {
    FitJob job;
    PreparedFit prepared;
    FitResult result;
    {
        py::gil_scoped_release unlocked;
        job = ReadFitJob(job_file);
        prepared = PrepareFit(job, *data.data);
        result = RunFit(*prepared.model, job.options);
        if (write_outputs)
            WriteOutputFiles(job.output_folder, FitOutputFiles(job, prepared, result));
    }
    py::dict out = ResultToPython(*prepared.model, result);
    out["output_folder"] = job.output_folder.string();
    return out;
}

// The counts the model expects at every point of x for the given parameter
// values (the settings' values for the rest).
Array ExpectedCounts(const SettingsHandle& settings, std::vector<double> x, const std::string& axis,
                     const std::vector<std::pair<std::string, double>>& values,
                     const DataHandle& data) {
    MeasuredSpectrum grid;
    grid.file = "model";
    grid.axis = AxisOf(axis);
    grid.counts.assign(x.size(), 0.0);
    grid.x = std::move(x);
    std::vector<FitParameter> parameters;
    for (const auto& [name, value] : values)
        parameters.push_back({ParseParameterName(name), value, value, value, false});
    std::vector<double> counts;
    {
        py::gil_scoped_release unlocked;
        FitSpectrum spectrum;
        spectrum.setup = settings.setup;
        spectrum.data = grid;
        for (std::size_t i = 0; i < spectrum.data.x.size(); ++i) spectrum.fit_points.push_back(i);
        const FitModel model(*data.data, {spectrum}, parameters);
        counts = model.ExpectedEverywhere(model.StartValues()).front();
    }
    return ToArray(counts);
}

}  // namespace

void RegisterFit(py::module_& module) {
    py::class_<MeasuredSpectrum>(
        module, "MeasuredSpectrum",
        "A measured spectrum: counts at channel numbers or energies (keV).")
        .def_property_readonly("file", [](const MeasuredSpectrum& s) { return s.file.string(); })
        .def_property_readonly("axis", [](const MeasuredSpectrum& s) { return AxisName(s.axis); })
        .def_property_readonly("x", [](const MeasuredSpectrum& s) { return ToArray(s.x); })
        .def_property_readonly("counts",
                               [](const MeasuredSpectrum& s) { return ToArray(s.counts); });

    module.def("read_measured_spectrum", &ReadSpectrum, py::arg("path"), py::arg("x"),
               py::arg("header_lines") = py::none());
    module.def("measured_spectrum", &SpectrumOfArrays, py::arg("x"), py::arg("counts"),
               py::arg("axis"), py::arg("name"));
    module.def("fit", &Fit, py::arg("settings"), py::arg("spectrum"), py::arg("parameters"),
               py::arg("ranges"), py::arg("range_unit"), py::arg("max_iterations"),
               py::arg("global_algorithm"), py::arg("global_evaluations"), py::arg("data"));
    module.def("fit_job", &FitJobFile, py::arg("job_file"), py::arg("write_outputs"),
               py::arg("data"));
    module.def("expected_counts", &ExpectedCounts, py::arg("settings"), py::arg("x"),
               py::arg("axis"), py::arg("values"), py::arg("data"));
}

}  // namespace sintrel_python
