// The coefficient files of the ZIG77, ZIG85, MRS and SRIM2K stopping models:
// layouts, record counts, and stopping values computed from them with the
// models' formulas written out here.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/data/data_text.h"

namespace {

using data_test::numbers;
using data_test::read_lines;

constexpr double kAvogadroPer1E15 = 602.214076;  // MeV cm2/g * (g/mol) -> eV/(1E15 atoms/cm2)

// Lines that hold numbers (the ZBL-form files have no header).
std::vector<std::vector<double>> records(const std::string& name, std::size_t skip) {
    const auto lines = read_lines(data_test::data_file(name));
    std::vector<std::vector<double>> rows;
    for (std::size_t i = skip; i < lines.size(); ++i) rows.push_back(numbers(lines[i]));
    return rows;
}

// The ZBL-form proton stopping of the engine's ZIG85/MRS model at x keV/amu.
double zbl_proton_stopping(const std::vector<double>& a, int z2, double x) {
    const double p = std::max(x, 25.0);
    const double low = a[0] * std::pow(p, a[1]) + a[2] * std::pow(p, a[3]);
    const double high = a[4] / std::pow(p, a[5]) * std::log(a[6] / p + a[7] * p);
    double s = low * high / (low + high);
    if (x <= 25.0) s *= std::pow(x / 25.0, z2 <= 6 ? 0.25 : 0.45);
    return s;
}

// Block-1 element values and block-2 coefficients of element z, found the
// way the engine reads them (by the first value of each record).
struct ZblRows {
    std::vector<double> element;  // Z, then values 1..7
    std::vector<double> proton;   // A1..A8
};

ZblRows zbl_rows(const std::string& name, int z) {
    const auto rows = records(name, 0);
    ZblRows found;
    for (std::size_t i = 0; i < 92; ++i) {
        if (static_cast<int>(rows[i][0]) == z) found.element = rows[i];
    }
    for (std::size_t i = 92; i < 184; ++i) {
        if (static_cast<int>(rows[i][0]) == z)
            found.proton.assign(rows[i].begin() + 1, rows[i].end());
    }
    return found;
}

TEST(ZblFormFiles, HoldTwoBlocksOf92RecordsInOrderOfZ) {
    for (const std::string name : {"zig85.dat", "MRSstop.dat"}) {
        const auto rows = records(name, 0);
        ASSERT_EQ(rows.size(), 184u) << name;
        for (std::size_t i = 0; i < 184; ++i) {
            EXPECT_EQ(rows[i][0], static_cast<double>(i % 92 + 1)) << name << " record " << i + 1;
            EXPECT_EQ(rows[i].size(), i < 92 ? 8u : 9u) << name << " record " << i + 1;
        }
        // Values the engine uses: ion mass 2, target mass 3, atomic density 5
        // (1E22 atoms/cm3), Fermi velocity 6, screening factor 7.
        const ZblRows si = zbl_rows(name, 14);
        EXPECT_NEAR(si.element[2], 27.977, 0.01) << name << " most abundant isotope mass";
        EXPECT_NEAR(si.element[3], 28.086, 0.01) << name;
        EXPECT_NEAR(si.element[5], 4.98, 0.03) << name << " silicon atoms per cm3 / 1E22";
        EXPECT_NEAR(zbl_rows(name, 2).element[2], 4.003, 0.001) << name << " He ion mass";
    }
}

TEST(ZblFormFiles, Zbl85ElectronicStoppingMatchesPublishedValues) {
    // ZBL-85 (TRIM-85) electronic stopping in silicon, eV/(1E15 atoms/cm2).
    const ZblRows si = zbl_rows("zig85.dat", 14);

    const double e_h = 100.0 / 1.007825;  // 100 keV protons, keV/amu
    EXPECT_NEAR(zbl_proton_stopping(si.proton, 14, e_h), 26.31, 0.002 * 26.31);

    // 2000 keV 4He: proton stopping at the same speed, effective charge of He.
    const double e_he = 2000.0 / 4.002603;
    const double b = std::log(e_he);
    const double a = 0.2865 + 0.1266 * b - 0.001429 * b * b + 0.02402 * std::pow(b, 3) -
                     0.01135 * std::pow(b, 4) + 0.001475 * std::pow(b, 5);
    const double h = 1.0 - std::exp(-std::min(30.0, a));
    const double g = 1.0 + (0.007 + 0.00005 * 14) * std::exp(-std::pow(7.6 - b, 2));
    EXPECT_NEAR(zbl_proton_stopping(si.proton, 14, e_he) * h * g * g * 4.0, 48.47, 0.002 * 48.47);
}

TEST(ZblFormFiles, MrsCoefficientsAreTheScoef95Set) {
    // MRSstop.dat block 2 and SCOEF.95A columns 9..16 are the same numbers.
    const auto scoef = records("SCOEF.95A", 2);
    for (int z : {1, 2, 14, 29, 79, 92}) {
        const ZblRows mrs = zbl_rows("MRSstop.dat", z);
        const auto& row = scoef.at(static_cast<std::size_t>(z - 1));
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_NEAR(mrs.proton[k], row[8 + k], 1e-9 * std::fabs(row[8 + k])) << "Z=" << z;
        }
    }
}

TEST(ScoefFiles, HoldTwoHeaderRecordsAnd93RowsOfTheirWidth) {
    const struct {
        const char* name;
        std::size_t columns;
    } files[] = {{"SCOEF.95A", 16}, {"SCOEF.95B", 38}};
    for (const auto& f : files) {
        const auto lines = read_lines(data_test::data_file(f.name));
        ASSERT_EQ(lines.size(), 95u) << f.name;
        for (std::size_t i = 2; i < lines.size(); ++i) {
            EXPECT_EQ(numbers(lines[i]).size(), f.columns) << f.name << " line " << i + 1;
        }
    }
    const auto a = records("SCOEF.95A", 2);
    EXPECT_EQ(a[13][0], 14.0);
    EXPECT_NEAR(a[13][3], 28.086, 0.001);      // natural atomic weight of Si
    for (double v : a[92]) EXPECT_EQ(v, 0.0);  // closing row
    const auto b = records("SCOEF.95B", 2);
    EXPECT_EQ(b[92][25], 10.0);  // Fermi-velocity correction grid
    EXPECT_EQ(b[92][37], 10000.0);
}

TEST(Ziegler77Files, HydrogenFileReproducesThePerAmuFitAtTheProtonEnergy) {
    // Andersen-Ziegler coefficients are for e = E / 1.007276 keV/amu; the file
    // is read with the proton energy E itself.
    const auto published = [] {
        std::vector<std::vector<double>> rows;
        for (const auto& line : read_lines(std::string(KORVANE_PHYSDATA_DIR) +
                                           "/az77/az77_hydrogen_coefficients.txt")) {
            if (!line.empty() && line[0] != '#') rows.push_back(numbers(line));
        }
        return rows;
    }();
    const auto file = records("h-stop.dat", 1);
    ASSERT_EQ(file.size(), 92u);
    for (int z : {1, 6, 14, 47, 79, 92}) {
        const auto& p = published.at(static_cast<std::size_t>(z - 1));
        const auto& r = file.at(static_cast<std::size_t>(z - 1));
        ASSERT_EQ(r.size(), 6u);
        for (double e_kev : {20.0, 100.0, 500.0, 2000.0}) {
            const double e = e_kev / 1.007276;
            const double low_ref = p[2] * std::pow(e, 0.45);
            const double high_ref = p[3] / e * std::log(1.0 + p[4] / e + p[5] * e);
            const double reference = low_ref * high_ref / (low_ref + high_ref);
            const double low = r[2] * std::pow(e_kev, r[1]);
            const double high = r[3] / e_kev * std::log(1.0 + r[4] / e_kev + r[5] * e_kev);
            EXPECT_NEAR(low * high / (low + high), reference, 1e-5 * reference)
                << "Z=" << z << " E=" << e_kev;
        }
    }
}

TEST(Ziegler77Files, ColumnsGiveStoppingNearTheNistValues) {
    // H in Si at 100 keV (PSTAR 504.4 MeV cm2/g) and He in Si at 1 MeV
    // (ASTAR 1295 MeV cm2/g): the 1977 fits lie +2.8% and +4.7% above them
    // (asserted within 4% and 6%); exchanged columns would miss by far more.
    const double si_g_per_mol = 28.0855;
    const auto h = records("h-stop.dat", 1).at(13);
    const double e = 100.0;
    const double h_low = h[2] * std::pow(e, h[1]);
    const double h_high = h[3] / e * std::log(1.0 + h[4] / e + h[5] * e);
    const double pstar = 504.4 * si_g_per_mol / kAvogadroPer1E15;
    EXPECT_NEAR(h_low * h_high / (h_low + h_high), pstar, 0.04 * pstar);

    const auto he = records("he-stop.dat", 1).at(13);
    const double e_kev = 1000.0;
    const double he_low = he[1] * std::pow(e_kev, he[2]);
    const double he_high =
        1000.0 * he[3] / e_kev * std::log(1.0 + 1000.0 * he[4] / e_kev + 0.001 * he[5] * e_kev);
    const double astar = 1295.0 * si_g_per_mol / kAvogadroPer1E15;
    EXPECT_NEAR(he_low * he_high / (he_low + he_high), astar, 0.06 * astar);
}

}  // namespace
