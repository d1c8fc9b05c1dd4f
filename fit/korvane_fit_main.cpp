// korvane-fit: fits simulations to measured spectra as JSON job files say.
//
//     korvane-fit JOB.json [JOB2.json ...]
//
// Jobs are fitted one after another; each writes its output folder (see
// fit/fit_outputs.h). Progress goes to standard error. Exit status 0 when
// every job was fitted (converged or not: result.json says), 1 when a job
// could not be read, set up or written (the message names the file, key or
// parameter), 2 for a wrong command line.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/data_files.h"
#include "engine/engine_stop.h"
#include "engine/physics_data.h"
#include "fit/fit_error.h"
#include "fit/fit_job.h"
#include "fit/fit_outputs.h"
#include "fit/fit_setup.h"
#include "fit/fitter.h"

namespace {

constexpr int kExitFitted = 0;
constexpr int kExitJobFailed = 1;
constexpr int kExitUsage = 2;

// Every simulation of a fit takes its run state (some 2 MiB) afresh and
// frees it at the end. By default glibc hands such blocks back to the
// kernel (unmapped, or trimmed from a thread's heap) and the next
// simulation faults every page in again: thousands of page faults a fit,
// a tenth of its time. Keeping freed memory in the process up to this much
// lets the next simulation reuse it; blocks up to 32 MiB (the most glibc
// allows on 64-bit machines) come from the heap rather than from mappings
// of their own.
constexpr int kKeptFreedMemoryBytes = 256 << 20;
constexpr int kLargestHeapBlockBytes = 32 << 20;

void KeepFreedMemoryForTheNextSimulation() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreedMemoryBytes);
#endif
}

std::string StopText(const sintrel::EngineStop& stop) {
    std::string text;
    for (const std::string& line : stop.lines()) {
        if (!text.empty()) text += " / ";
        text += line;
    }
    return text;
}

bool FitOneJob(const std::filesystem::path& job_file, const sintrel::PhysicsData& data) {
    using namespace korvane::fit;
    try {
        const FitJob job = ReadFitJob(job_file);
        const PreparedFit prepared = PrepareFit(job, data);
        std::fprintf(stderr, "%s: %zu spectra, %zu points, %zu free parameters\n",
                     job_file.string().c_str(), prepared.model->Spectra().size(),
                     prepared.model->FitCounts().size(), prepared.model->FreeParameters().size());
        const FitResult result =
            RunFit(*prepared.model, job.options, [](const FitProgress& progress) {
                std::fprintf(stderr, "  iteration %3d  deviance %.6g\n", progress.iteration,
                             progress.deviance);
            });
        WriteOutputFiles(job.output_folder, FitOutputFiles(job, prepared, result));
        std::fprintf(stderr, "%s: %s, reduced chi2 %.4f, results in %s\n",
                     job_file.string().c_str(), result.converged ? "converged" : "not converged",
                     result.reduced_chi2, job.output_folder.string().c_str());
        return true;
    } catch (const sintrel::EngineStop& stop) {
        std::fprintf(stderr, "%s: the simulation stopped: %s\n", job_file.string().c_str(),
                     StopText(stop).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: korvane-fit JOB.json [JOB2.json ...]\n");
        return kExitUsage;
    }
    KeepFreedMemoryForTheNextSimulation();
    try {
        const sintrel::PhysicsData data(sintrel::DataFileLocator::for_executable(argv[0]));
        bool all_fitted = true;
        for (int i = 1; i < argc; ++i) all_fitted = FitOneJob(argv[i], data) && all_fitted;
        return all_fitted ? kExitFitted : kExitJobFailed;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return kExitJobFailed;
    }
}
