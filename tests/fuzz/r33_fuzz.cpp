// Fuzz target: the R33 reader. A bad file must end in FileLineError; a table
// it accepts must hold what the reader promises (at least two points,
// positive and strictly increasing energies, finite non-negative values).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "engine/crosssec/r33_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void check_table(const sintrel::R33Table& table) {
    using korvane::fuzz::wrong_result;
    if (table.energies_keV.size() < 2) wrong_result("R33 table with fewer than two points");
    if (table.values.size() != table.energies_keV.size())
        wrong_result("R33 table with unequal energy and value counts");
    for (std::size_t k = 0; k < table.energies_keV.size(); ++k) {
        const double energy_keV = table.energies_keV[k];
        if (!std::isfinite(energy_keV) || energy_keV <= 0.0)
            wrong_result("R33 energy not a positive number");
        if (k > 0 && !(energy_keV > table.energies_keV[k - 1]))
            wrong_result("R33 energies not strictly increasing");
        if (!std::isfinite(table.values[k]) || table.values[k] < 0.0)
            wrong_result("R33 value not a non-negative number");
    }
    if (!std::isfinite(table.theta_deg)) wrong_result("R33 angle not finite");
    if (!(table.incident_mass_amu > 0.0) || !(table.target_mass_amu > 0.0) ||
        !std::isfinite(table.incident_mass_amu) || !std::isfinite(table.target_mass_amu))
        wrong_result("R33 mass not a positive number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream input(korvane::fuzz::text_of(data, size));
    try {
        check_table(sintrel::read_r33(input, "fuzz.r33"));
    } catch (const sintrel::FileLineError&) {
    }
    return 0;
}
