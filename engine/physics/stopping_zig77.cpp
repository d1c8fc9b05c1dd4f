#include "engine/physics/stopping_zig77.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/physics/stopping_record_reader.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

constexpr int kZig77RecordLength = 6;

void require_light_ion(int z1) {
    if (z1 != 1 && z1 != 2) {
        throw std::invalid_argument("ZIG77 stopping: defined for Z1 = 1 and 2 only, not " +
                                    std::to_string(z1));
    }
}

}  // namespace

const char* zig77_file_name(int z1) {
    require_light_ion(z1);
    return z1 == 1 ? "h-stop.dat" : "he-stop.dat";
}

void load_zig77_coefficients(Zig77Coefficients& coefficients, int z1,
                             const DataFileLocator& files) {
    if (coefficients.loaded_z1 == z1) return;
    const std::string name = zig77_file_name(z1);
    std::ifstream in = open_coefficient_file(files, name, "Cannot open file  " + name + " ",
                                             /*wait_for_key=*/true);
    ListDirectedReader reader(in, name);
    coefficients = Zig77Coefficients{};
    reader.skip_line();
    std::array<double, kZig77RecordLength> record{};
    for (int z2 = 1; z2 <= kMaxTargetZ; ++z2) {
        if (!reader.read_record(record)) {
            reader.fail("the file ends after " + std::to_string(z2 - 1) + " of 92 records");
        }
        for (int j = 0; j < 5; ++j) coefficients.p[z2 - 1][j] = record[j + 1];
    }
    coefficients.loaded_z1 = z1;
}

double stopping_zig77(Zig77Coefficients& coefficients, const DataFileLocator& files,
                      double energy_keV, int z1, int z2) {
    load_zig77_coefficients(coefficients, z1, files);
    if (z2 < 1 || z2 > kMaxTargetZ) {
        throw std::out_of_range("ZIG77 stopping: element " + std::to_string(z2) +
                                " outside 1 to 92");
    }
    const std::array<double, 5>& p = coefficients.p[z2 - 1];
    const double e = energy_keV;
    double s_low = 0.0;
    double s_high = 0.0;
    if (z1 == 1) {
        // h-stop.dat: p1 is the exponent, p2 the factor.
        s_low = p[1] * std::pow(e, p[0]);
        s_high = (p[2] / e) * std::log(1.0 + p[3] / e + p[4] * e);
    } else {
        // he-stop.dat: p1 is the factor, p2 the exponent; the high-energy form in MeV.
        s_low = p[0] * std::pow(e, p[1]);
        s_high =
            (kKevPerMev * p[2] / e) * std::log(1.0 + kKevPerMev * p[3] / e + p[4] * e / kKevPerMev);
    }
    return s_low * s_high / (s_low + s_high);
}

}  // namespace sintrel
