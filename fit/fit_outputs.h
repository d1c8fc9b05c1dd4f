#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fit/fit_job.h"
#include "fit/fit_setup.h"
#include "fit/fitter.h"

// What a finished fit leaves in its output folder:
//   result.json          every parameter's start, value and 1-sigma
//                        uncertainty, the reduced chi-square, iterations,
//                        simulations, convergence and why, the correlation
//                        matrix of the free parameters
//   fitted.mei           the first spectrum's settings with the fitted
//                        values (fitted-spectrumK.mei for spectrum K >= 2)
//   spectrumK.csv        energy, measured, simulated and residual of each
//                        point of spectrum K
//   report.txt           the same in short, for reading
namespace korvane::fit {

struct OutputFile {
    std::string name;
    std::string text;
};

// Every file's text, made in memory.
std::vector<OutputFile> FitOutputFiles(const FitJob& job, const PreparedFit& prepared,
                                       const FitResult& result);

// Writes the files into the folder (made when missing): each first to a
// temporary name beside it, then all renamed, so that a failure leaves no
// half-written file. Throws std::filesystem::filesystem_error or FitError.
void WriteOutputFiles(const std::filesystem::path& folder, const std::vector<OutputFile>& files);

// The residual shown under a spectrum: (measured - simulated) / sqrt(max(measured, 1)).
double ShownResidual(double measured, double simulated);

}  // namespace korvane::fit
