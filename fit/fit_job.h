#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fit/fitter.h"
#include "fit/measured_spectrum.h"

// A fit as a job file describes it, paths resolved against the job file's
// folder.
namespace korvane::fit {

struct SpectrumJob {
    std::filesystem::path settings_file;  // beam, geometry, detector
    std::filesystem::path data_file;      // the measured spectrum
    XAxis x_axis = XAxis::Channel;
    std::optional<int> header_lines;
    std::vector<FitRange> ranges;
};

struct ParameterJob {
    std::string name;
    std::optional<double> start;  // none: the settings' value
    double min = 0.0;
    double max = 0.0;
    bool free = true;
};

struct FitJob {
    std::filesystem::path job_file;
    std::filesystem::path settings_file;  // the sample (and the first spectrum's defaults)
    std::vector<SpectrumJob> spectra;
    std::vector<ParameterJob> parameters;
    FitOptions options;
    std::filesystem::path output_folder;
};

// Reads a JSON job file:
//
//   {
//     "settings": "sample.mei",
//     "spectra": [ { "settings": "sample.mei",        (optional: the sample's)
//                    "data": "measured.dat",
//                    "x": "channel" | "energy",
//                    "header_lines": 1,               (optional: detected)
//                    "ranges": [[300, 1900]],
//                    "range_unit": "keV" | "channel"  (optional: the x unit) } ],
//     "parameters": { "layer1.thickness": { "start": 105, "min": 10, "max": 500,
//                                           "free": true } },
//     "global_search": { "algorithm": "crs2" | "direct-l", "evaluations": 400 },
//     "max_iterations": 100,
//     "output": "fit-result"
//   }
//
// Throws FitError naming the file and key for a file that cannot be read, is
// not JSON, lacks a key, or holds a value of the wrong kind; parameter names
// are checked here too.
FitJob ReadFitJob(const std::filesystem::path& job_file);

// The job from text; `job_file` names it and gives the folder that relative
// paths start from.
FitJob ParseFitJob(const std::string& text, const std::filesystem::path& job_file);

}  // namespace korvane::fit
