/*
 * Reads the ZIG85 or MRS coefficient file into a per-element table and evaluates electronic and
 * nuclear stopping from it. load_zbl_coefficients reads two blocks, element values ending at Z =
 * 92 and then up to 92 records of eight proton coefficients, and remembers which file it holds, so
 * asking for the other file reads again. stopping_zbl85 loads on demand, fetches the ion and
 * target rows through element, and derives electronic stopping from the target's proton fit:
 * directly for H, through the helium energy and factor for He, and through heavy-ion scaling
 * otherwise; nuclear stopping is added separately.
 */
#include "engine/physics/stopping_zbl85.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/engine_stop.h"
#include "engine/physics/stopping_effective_charge.h"
#include "engine/physics/stopping_nuclear.h"
#include "engine/physics/stopping_record_reader.h"
#include "engine/units_and_constants.h"

namespace sintrel {

namespace {

// Energy per mass (keV/amu) below which proton stopping follows a power of the velocity.
constexpr double kProtonFitLowLimit = 25.0;
// Highest energy per mass (keV/amu) of the formulas.
constexpr double kMaxEnergyPerMass = 100000.0;
// Below this energy (keV) the ion is at rest.
constexpr double kRestEnergy_keV = 1e-10;
// Element value 5 is given in 1E22 atoms/cm3.

constexpr int kElementValueCount = 7;
constexpr int kProtonCoefficientCount = 8;

int record_z(const ListDirectedReader& reader, double first_value) {
    // The first value of a record is truncated to its element number; out-of-range values go to
    // reader.fail.
    const int z = static_cast<int>(first_value);
    if (z < 1 || z > kMaxTargetZ) {
        reader.fail("element number " + std::to_string(z) + " outside 1 to 92");
    }
    return z;
}

void print_limits_exceeded(std::ostream& log) {
    log << " INPUT PARAMETERS EXCEED LIMTS OF THIS PROGRAM\n";
}

}  // namespace

std::string zbl_file_name(ZblFile file) {
    switch (file) {
        case ZblFile::Zig85:
            return "zig85.dat";
        case ZblFile::Mrs:
            return "MRSstop.dat";
        case ZblFile::None:
            break;
    }
    throw std::invalid_argument("ZBL coefficients: no file selected");
}

const ZblElement& ZblCoefficients::element(ZblFile file, int z) const {
    if (z < 1 || z > kMaxTargetZ) {
        throw std::out_of_range("ZBL coefficients: element " + std::to_string(z) +
                                " outside 1 to 92");
    }
    const ZblElement& row = elements[z - 1];
    // Block 2 may hold fewer than 92 records, so an element missing from either block is found
    // only here, at lookup, as a data file error.
    if (!row.has_element_values || !row.has_proton_coefficients) {
        throw EngineStop({"Data File Error (" + zbl_file_name(file) + ")",
                          "no record for element Z = " + std::to_string(z)});
    }
    return row;
}

void load_zbl_coefficients(ZblCoefficients& coefficients, ZblFile file,
                           const DataFileLocator& files) {
    // Only the file named in loaded is kept; a request for the other file replaces every row.
    if (coefficients.loaded == file) return;
    const std::string name = zbl_file_name(file);
    std::ifstream in = open_coefficient_file(files, name, "Cannot open file  " + name + " ",
                                             /*wait_for_key=*/true);
    ListDirectedReader reader(in, name);
    // Clearing first means no row or flag from a previously loaded file survives into this one.
    coefficients = ZblCoefficients{};

    // Block 1: Z and the element values 1 to 7, ending with the record of Z = 92.
    std::array<double, 1 + kElementValueCount> values{};
    // Records may come in any order and a repeated Z overwrites the earlier one; the record of Z =
    // 92 ends the block, so any record after it belongs to block 2.
    for (;;) {
        if (!reader.read_record(values)) reader.fail("the element block ends before Z = 92");
        const int z = record_z(reader, values[0]);
        ZblElement& element = coefficients.elements[z - 1];
        element.has_element_values = true;
        element.ion_mass_amu = values[2];
        element.atomic_mass_amu = values[3];
        element.atomic_density_per_cm3 = values[5] * kAtomsCm3Per1e22AtomsCm3;
        element.fermi_velocity = values[6];
        element.screening_factor = values[7];
        if (z == kMaxTargetZ) break;
    }

    // Block 2: Z and the proton coefficients A1 to A8.
    std::array<double, 1 + kProtonCoefficientCount> proton{};
    // At most 92 records are read, and an early end of file ends the block without an error here.
    for (int record = 0; record < kMaxTargetZ && reader.read_record(proton); ++record) {
        const int z = record_z(reader, proton[0]);
        ZblElement& element = coefficients.elements[z - 1];
        element.has_proton_coefficients = true;
        std::copy(proton.begin() + 1, proton.end(), element.proton.begin());
    }
    coefficients.loaded = file;
}

// Below 25 keV/amu the fit is taken at 25 and scaled by a power of the velocity ratio. Worked: x =
// 6.25 gives (0.25)^0.45 ≈ 0.536 for Z2 = 13 and (0.25)^0.25 ≈ 0.707 for Z2 = 6.
double proton_stopping_zbl85(const std::array<double, 8>& a, int z2, double x_keV_per_amu) {
    const double p = std::max(x_keV_per_amu, kProtonFitLowLimit);
    const double s_low = a[0] * std::pow(p, a[1]) + a[2] * std::pow(p, a[3]);
    const double s_high = (a[4] / std::pow(p, a[5])) * std::log(a[6] / p + a[7] * p);
    // The product over the sum lets the smaller of the low- and high-energy terms dominate the
    // result.
    double s = s_low * s_high / (s_low + s_high);
    if (x_keV_per_amu <= kProtonFitLowLimit) {
        // Light targets (Z2 <= 6) have a flatter velocity dependence.
        const double power = z2 <= 6 ? 0.25 : 0.45;
        s *= std::pow(x_keV_per_amu / kProtonFitLowLimit, power);
    }
    return s;
}

StoppingParts stopping_zbl85(ZblCoefficients& coefficients, ZblFile file,
                             const DataFileLocator& files, std::ostream& log, double energy_keV,
                             int z1, int z2, double m1_amu) {
    // The ion number is checked before any file is opened, so a bad Z1 prints the limits message
    // and gives empty parts without reading coefficients.
    if (z1 < 1 || z1 > kMaxTargetZ) {
        print_limits_exceeded(log);
        return {};
    }
    load_zbl_coefficients(coefficients, file, files);
    const ZblElement& ion = coefficients.element(file, z1);
    const ZblElement& target = coefficients.element(file, z2);
    // An m1_amu of 0 takes the ion mass from the ion's element record. Worked: He at 400000 keV
    // with 4 amu gives e = 100000 keV/amu, which passes the strict limit.
    const double ion_mass_amu = m1_amu == 0.0 ? ion.ion_mass_amu : m1_amu;
    const double e = energy_keV / ion_mass_amu;  // keV/amu
    if (e > kMaxEnergyPerMass) {
        print_limits_exceeded(log);
        return {};
    }
    // This rest check comes after the limit check, so a tiny energy with a huge e still prints the
    // limits message.
    if (energy_keV < kRestEnergy_keV) return {};

    StoppingParts parts;
    if (z1 == 1) {
        parts.electronic = proton_stopping_zbl85(target.proton, z2, e);
    } else if (z1 == 2) {
        parts.electronic = proton_stopping_zbl85(target.proton, z2, helium_proton_energy(e)) *
                           helium_stopping_factor(e, z2);
    } else {
        const HeavyIonScaling scaling =
            heavy_ion_scaling(z1, z2, e, target.fermi_velocity, ion.screening_factor);
        parts.electronic =
            proton_stopping_zbl85(target.proton, z2, scaling.proton_energy_keV_per_amu) *
            scaling.charge_factor;
    }
    // Nuclear stopping takes the full energy in keV and the ion mass chosen above, not the
    // per-mass energy e.
    parts.nuclear = nuclear_stopping(energy_keV, z1, z2, ion_mass_amu, target.atomic_mass_amu);
    return parts;
}

}  // namespace sintrel
