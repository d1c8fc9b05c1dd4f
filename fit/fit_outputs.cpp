#include "fit/fit_outputs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fit/fit_error.h"
#include "fit/fitted_settings.h"

namespace korvane::fit {
namespace {

using Json = nlohmann::ordered_json;

Json NumberOrNull(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

std::string Formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string ResultJson(const FitJob& job, const FitModel& model, const FitResult& result) {
    Json root;
    root["job"] = job.job_file.string();
    root["converged"] = result.converged;
    root["termination"] = result.termination;
    root["cancelled"] = result.cancelled;
    root["iterations"] = result.iterations;
    root["simulations"] = result.simulations;
    root["residual_evaluations"] = result.residual_evaluations;
    root["jacobian_evaluations"] = result.jacobian_evaluations;
    root["global_search_evaluations"] = result.global_evaluations;
    root["points"] = result.points;
    root["free_parameters"] = result.free_parameters;
    root["deviance"] = result.deviance;
    root["reduced_chi2"] = NumberOrNull(result.reduced_chi2);
    root["pearson_reduced_chi2"] = NumberOrNull(result.pearson_reduced_chi2);
    Json parameters = Json::array();
    for (std::size_t p = 0; p < model.Parameters().size(); ++p) {
        const FitParameter& parameter = model.Parameters()[p];
        Json entry;
        entry["name"] = ParameterNameText(parameter.name);
        entry["unit"] = std::string(ParameterUnit(parameter.name.kind));
        entry["free"] = parameter.free;
        entry["start"] = result.start_values[p];
        entry["value"] = result.values[p].value;
        entry["uncertainty"] = NumberOrNull(result.values[p].uncertainty);
        entry["min"] = parameter.min;
        entry["max"] = parameter.max;
        entry["at_bound"] = result.values[p].at_bound;
        parameters.push_back(entry);
    }
    root["parameters"] = parameters;
    Json correlation;
    Json names = Json::array();
    for (const std::size_t p : model.FreeParameters())
        names.push_back(ParameterNameText(model.Parameters()[p].name));
    correlation["parameters"] = names;
    correlation["matrix"] = result.correlation;
    root["correlation"] = correlation;
    return root.dump(2) + "\n";
}

std::string SpectrumCsv(const FitSpectrum& spectrum, const std::vector<double>& energies_keV,
                        const std::vector<double>& simulated) {
    std::ostringstream out;
    out << "energy_keV,x,measured,simulated,residual,in_fit\n";
    std::size_t next_fit = 0;
    for (std::size_t i = 0; i < spectrum.data.x.size(); ++i) {
        const bool in_fit =
            next_fit < spectrum.fit_points.size() && spectrum.fit_points[next_fit] == i;
        if (in_fit) ++next_fit;
        const double measured = spectrum.data.counts[i];
        out << Formatted("%.6f", energies_keV[i]) << ',' << Formatted("%.10g", spectrum.data.x[i])
            << ',' << Formatted("%.10g", measured) << ',' << Formatted("%.8g", simulated[i]) << ','
            << Formatted("%.6f", ShownResidual(measured, simulated[i])) << ',' << (in_fit ? 1 : 0)
            << "\n";
    }
    return out.str();
}

std::string Report(const FitJob& job, const FitModel& model, const FitResult& result) {
    std::ostringstream out;
    out << "Fit of " << job.job_file.string() << "\n";
    out << (result.converged ? "Converged" : "Not converged") << ": " << result.termination << "\n";
    out << "Iterations " << result.iterations << ", simulations " << result.simulations;
    if (result.global_evaluations > 0)
        out << " (global search: " << result.global_evaluations << " evaluations)";
    out << "\n";
    out << "Points " << result.points << ", free parameters " << result.free_parameters << "\n";
    out << "Poisson deviance " << Formatted("%.4f", result.deviance) << ", reduced chi2 "
        << Formatted("%.4f", result.reduced_chi2) << " (Pearson "
        << Formatted("%.4f", result.pearson_reduced_chi2) << ")\n\n";
    for (std::size_t p = 0; p < model.Parameters().size(); ++p) {
        const FitParameter& parameter = model.Parameters()[p];
        const ParameterResult& value = result.values[p];
        out << ParameterNameText(parameter.name) << " = " << Formatted("%.8g", value.value);
        if (std::isfinite(value.uncertainty)) out << " +- " << Formatted("%.3g", value.uncertainty);
        out << " " << ParameterUnit(parameter.name.kind);
        if (!parameter.free) out << " (fixed)";
        if (value.at_bound) out << " (at its bound: the uncertainty is not to be trusted)";
        out << "   start " << Formatted("%.8g", result.start_values[p]) << "\n";
    }
    if (!result.covariance_computed && result.free_parameters > 0 && !result.cancelled) {
        out << "\nNo covariance: the free parameters are not determined independently by the "
               "data.\n";
    }
    const auto& free = model.FreeParameters();
    for (std::size_t i = 0; i < result.correlation.size(); ++i) {
        for (std::size_t j = i + 1; j < result.correlation.size(); ++j) {
            if (std::fabs(result.correlation[i][j]) > 0.9) {
                out << "Strong correlation " << Formatted("%.3f", result.correlation[i][j])
                    << " between " << ParameterNameText(model.Parameters()[free[i]].name) << " and "
                    << ParameterNameText(model.Parameters()[free[j]].name) << "\n";
            }
        }
    }
    return out.str();
}

}  // namespace

double ShownResidual(double measured, double simulated) {
    return (measured - simulated) / std::sqrt(std::max(measured, 1.0));
}

std::vector<OutputFile> FitOutputFiles(const FitJob& job, const PreparedFit& prepared,
                                       const FitResult& result) {
    const FitModel& model = *prepared.model;
    std::vector<double> values;
    for (const ParameterResult& value : result.values) values.push_back(value.value);
    std::vector<OutputFile> files;
    files.push_back({"result.json", ResultJson(job, model, result)});
    const auto simulated = model.ExpectedEverywhere(values);
    const auto energies = model.PointEnergies_keV(values);
    for (std::size_t s = 0; s < model.Spectra().size(); ++s) {
        const std::string number = std::to_string(s + 1);
        files.push_back({s == 0 ? "fitted.mei" : "fitted-spectrum" + number + ".mei",
                         FittedSettingsText(model, values, s, prepared.sample_settings,
                                            prepared.spectrum_settings[s])});
        files.push_back({"spectrum" + number + ".csv",
                         SpectrumCsv(model.Spectra()[s], energies[s], simulated[s])});
    }
    files.push_back({"report.txt", Report(job, model, result)});
    return files;
}

void WriteOutputFiles(const std::filesystem::path& folder, const std::vector<OutputFile>& files) {
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> temporary;
    try {
        for (const OutputFile& file : files) {
            const std::filesystem::path path = folder / (file.name + ".partial");
            temporary.push_back(path);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << file.text;
            out.close();
            if (!out) throw FitError(path.string() + ": cannot be written");
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::filesystem::rename(temporary[i], folder / files[i].name);
        }
    } catch (...) {
        std::error_code ignored;
        for (const auto& path : temporary) std::filesystem::remove(path, ignored);
        throw;
    }
}

}  // namespace korvane::fit
