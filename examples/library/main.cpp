// Simulates the RBS example (2 MeV 4He on gold over silicon) through the
// engine library and prints the area of the gold peak.
//
//     sintrel-library-example [DATA_FOLDER]
//
// The example stands alone (its own header is included from this folder) so
// that it can be copied out of the repository.
//
// The physical data folder is the argument, else $SINTREL_DATA, else the
// folder the program was built against.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <numeric>
#include <stdexcept>
#include <string>

#include "engine/sintrel.h"
#include "rbs_au_si_input.h"

namespace {

constexpr double kGoldZ = 79.0;

std::filesystem::path data_folder(int argc, char** argv) {
    if (argc > 1) return argv[1];
    if (const char* from_environment = std::getenv("SINTREL_DATA")) return from_environment;
    return SINTREL_EXAMPLE_DATA_DIR;
}

// Counts in the element spectrum of the column of atomic number z.
double peak_area(const sintrel::RunResult& result, double z) {
    for (const sintrel::ColumnSpectra& column : result.columns) {
        if (column.z != z) continue;
        const auto& values = column.element.values;
        return sintrel::spectrum_sign(result.mode) *
               std::accumulate(values.begin(), values.end(), 0.0);
    }
    throw std::runtime_error("the result has no column of Z = " + std::to_string(z));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const sintrel::PhysicsData data(sintrel::DataFileLocator({data_folder(argc, argv)}));
        const sintrel::RunResult result = sintrel::simulate(rbs_au_si_input(), data);
        std::printf("Au peak area: %.3f counts\n", peak_area(result, kGoldZ));
        return EXIT_SUCCESS;
    } catch (const sintrel::SimulationError& error) {
        for (const std::string& line : error.lines()) std::fprintf(stderr, "%s\n", line.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return EXIT_FAILURE;
}
