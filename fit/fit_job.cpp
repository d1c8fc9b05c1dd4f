#include "fit/fit_job.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fit/fit_error.h"
#include "fit/parameter_name.h"

namespace korvane::fit {
namespace {

using Json = nlohmann::ordered_json;

class JobReader {
public:
    explicit JobReader(std::filesystem::path job_file) : job_file_(std::move(job_file)) {}

    [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
        throw FitError(job_file_.string() + ": " + key + ": " + problem);
    }

    const Json& Required(const Json& object, const std::string& key,
                         const std::string& where) const {
        const auto found = object.find(key);
        if (found == object.end()) Fail(where + key, "missing");
        return *found;
    }

    std::string Text(const Json& value, const std::string& key) const {
        if (!value.is_string()) Fail(key, "a text is expected");
        return value.get<std::string>();
    }

    double Number(const Json& value, const std::string& key) const {
        if (!value.is_number()) Fail(key, "a number is expected");
        const double number = value.get<double>();
        if (!std::isfinite(number)) Fail(key, "a finite number is expected");
        return number;
    }

    int WholeNumber(const Json& value, const std::string& key, int least) const {
        if (!value.is_number_integer()) Fail(key, "a whole number is expected");
        const long long number = value.get<long long>();
        if (number < least || number > 1000000000LL) {
            Fail(key, "a whole number from " + std::to_string(least) + " is expected");
        }
        return static_cast<int>(number);
    }

    std::filesystem::path Path(const Json& value, const std::string& key) const {
        const std::filesystem::path path = Text(value, key);
        if (path.empty()) Fail(key, "a file name is expected");
        return path.is_absolute() ? path : job_file_.parent_path() / path;
    }

    XAxis Axis(const Json& value, const std::string& key) const {
        const std::string text = Text(value, key);
        if (text == "channel") return XAxis::Channel;
        if (text == "energy" || text == "keV") return XAxis::Energy;
        Fail(key, "\"" + text + "\" is neither \"channel\" nor \"energy\"");
    }

    SpectrumJob Spectrum(const Json& value, const std::string& key,
                         const std::filesystem::path& default_settings) const {
        if (!value.is_object()) Fail(key, "an object is expected");
        SpectrumJob spectrum;
        spectrum.settings_file = value.contains("settings")
                                     ? Path(value["settings"], key + ".settings")
                                     : default_settings;
        spectrum.data_file = Path(Required(value, "data", key + "."), key + ".data");
        spectrum.x_axis = Axis(Required(value, "x", key + "."), key + ".x");
        if (value.contains("header_lines")) {
            spectrum.header_lines = WholeNumber(value["header_lines"], key + ".header_lines", 0);
        }
        const XAxis unit = value.contains("range_unit")
                               ? Axis(value["range_unit"], key + ".range_unit")
                               : spectrum.x_axis;
        const Json& ranges = Required(value, "ranges", key + ".");
        if (!ranges.is_array() || ranges.empty())
            Fail(key + ".ranges", "a list of [from, to] pairs is expected");
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            const std::string range_key = key + ".ranges[" + std::to_string(i) + "]";
            const Json& range = ranges[i];
            if (!range.is_array() || range.size() != 2)
                Fail(range_key, "a pair [from, to] is expected");
            FitRange fit_range{Number(range[0], range_key), Number(range[1], range_key), unit};
            if (!(fit_range.to > fit_range.from))
                Fail(range_key, "the range is empty (to must exceed from)");
            spectrum.ranges.push_back(fit_range);
        }
        return spectrum;
    }

    ParameterJob Parameter(const std::string& name, const Json& value) const {
        const std::string key = "parameters." + name;
        try {
            ParseParameterName(name);
        } catch (const FitError& error) {
            Fail(key, error.what());
        }
        if (!value.is_object()) Fail(key, "an object with min and max is expected");
        ParameterJob parameter;
        parameter.name = name;
        if (value.contains("start")) parameter.start = Number(value["start"], key + ".start");
        parameter.min = Number(Required(value, "min", key + "."), key + ".min");
        parameter.max = Number(Required(value, "max", key + "."), key + ".max");
        if (value.contains("free")) {
            if (!value["free"].is_boolean()) Fail(key + ".free", "true or false is expected");
            parameter.free = value["free"].get<bool>();
        }
        if (!(parameter.max >= parameter.min)) Fail(key, "max is below min");
        if (parameter.start &&
            !(*parameter.start >= parameter.min && *parameter.start <= parameter.max)) {
            Fail(key, "the bounds exclude the start value");
        }
        return parameter;
    }

    std::optional<GlobalSearch> Global(const Json& value) const {
        const std::string key = "global_search";
        if (value.is_boolean()) {
            return value.get<bool>() ? std::optional<GlobalSearch>(GlobalSearch{}) : std::nullopt;
        }
        if (!value.is_object()) Fail(key, "true, false or an object is expected");
        GlobalSearch search;
        if (value.contains("algorithm")) {
            const std::string algorithm = Text(value["algorithm"], key + ".algorithm");
            if (algorithm == "crs2") {
                search.algorithm = GlobalAlgorithm::Crs2;
            } else if (algorithm == "direct-l") {
                search.algorithm = GlobalAlgorithm::DirectL;
            } else {
                Fail(key + ".algorithm",
                     "\"" + algorithm + "\" is neither \"crs2\" nor \"direct-l\"");
            }
        }
        if (value.contains("evaluations")) {
            search.max_evaluations = WholeNumber(value["evaluations"], key + ".evaluations", 1);
        }
        return search;
    }

    FitJob Job(const Json& root) const {
        if (!root.is_object()) Fail("(top)", "an object is expected");
        FitJob job;
        job.job_file = job_file_;
        job.settings_file = Path(Required(root, "settings", ""), "settings");
        const Json& spectra = Required(root, "spectra", "");
        if (!spectra.is_array() || spectra.empty())
            Fail("spectra", "a list of at least one spectrum is expected");
        for (std::size_t i = 0; i < spectra.size(); ++i) {
            job.spectra.push_back(
                Spectrum(spectra[i], "spectra[" + std::to_string(i) + "]", job.settings_file));
        }
        const Json& parameters = Required(root, "parameters", "");
        if (!parameters.is_object() || parameters.empty()) {
            Fail("parameters", "an object naming at least one parameter is expected");
        }
        for (const auto& [name, value] : parameters.items())
            job.parameters.push_back(Parameter(name, value));
        if (root.contains("global_search"))
            job.options.global_search = Global(root["global_search"]);
        if (root.contains("max_iterations")) {
            job.options.max_iterations = WholeNumber(root["max_iterations"], "max_iterations", 1);
        }
        job.output_folder = Path(Required(root, "output", ""), "output");
        for (const auto& [key, value] : root.items()) {
            static constexpr const char* kKnownKeys[] = {
                "settings",       "spectra", "parameters", "global_search",
                "max_iterations", "output",  "comment"};
            if (std::find(std::begin(kKnownKeys), std::end(kKnownKeys), key) ==
                std::end(kKnownKeys)) {
                Fail(key, "unknown key");
            }
        }
        return job;
    }

private:
    std::filesystem::path job_file_;
};

}  // namespace

FitJob ParseFitJob(const std::string& text, const std::filesystem::path& job_file) {
    const JobReader reader(job_file);
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& error) {
        // Syntax errors, and numbers beyond the range of a double.
        throw FitError(job_file.string() + ": not a JSON job file: " + error.what());
    }
    return reader.Job(root);
}

FitJob ReadFitJob(const std::filesystem::path& job_file) {
    std::ifstream in(job_file, std::ios::binary);
    if (!in) throw FitError(job_file.string() + ": job file cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseFitJob(text.str(), job_file);
}

}  // namespace korvane::fit
