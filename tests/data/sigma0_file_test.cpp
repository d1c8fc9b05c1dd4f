// "sigma0.dat": width of the exponential low-energy tail of the EMG peak,
// sigma0 = a0 e^1/2 + a1 e + a2 e^3/2 (eV, e in keV/amu), fitted to the
// Oen-Robinson energy loss of a head-on collision.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/data/data_text.h"
#include "tests/data/engine_spline.h"

namespace {

using data_test::numbers;
using data_test::read_lines;

constexpr double kHydrogenU = 1.007825;
constexpr double kHeliumU = 4.002603;
constexpr double kMeisTopKeV = 420.0;

struct Sigma0Record {
    int z1 = 0, z2 = 0;
    double a0 = 0, a1 = 0, a2 = 0;
    double at(double e) const { return a0 * std::sqrt(e) + a1 * e + a2 * e * std::sqrt(e); }
};

std::vector<Sigma0Record> read_sigma0() {
    std::vector<Sigma0Record> records;
    for (const std::string& line : read_lines(data_test::data_file("sigma0.dat"))) {
        const auto v = numbers(line);
        EXPECT_EQ(v.size(), 5u) << line;
        records.push_back(
            {static_cast<int>(v.at(0)), static_cast<int>(v.at(1)), v.at(2), v.at(3), v.at(4)});
    }
    return records;
}

TEST(Sigma0File, HoldsTwoBlocksOf92RecordsForHydrogenThenHelium) {
    const auto records = read_sigma0();
    ASSERT_EQ(records.size(), 184u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].z1, i < 92 ? 1 : 2);
        EXPECT_EQ(records[i].z2, static_cast<int>(i % 92) + 1);
    }
}

TEST(Sigma0File, IsPositiveAtEveryEnergyUpToTheMeisRange) {
    // The three-term fit is meant for MEIS energies; beyond about 600 keV
    // (protons) or 830 keV (helium) it can turn negative.
    for (const Sigma0Record& r : read_sigma0()) {
        const double e_top = kMeisTopKeV / (r.z1 == 1 ? kHydrogenU : kHeliumU);
        for (int k = 1; k <= 2000; ++k) {
            const double e = e_top * k / 2000.0;
            ASSERT_GT(r.at(e), 0.0) << "Z1=" << r.z1 << " Z2=" << r.z2 << " e=" << e;
        }
    }
}

// --- The Oen-Robinson loss, computed here from the shipped stopping tables.

double zbl_nuclear(int z1, double m1, int z2, double m2, double e_kev) {
    const double screening = std::pow(z1, 0.23) + std::pow(z2, 0.23);
    const double eps = 32.53 * m2 * e_kev / (z1 * z2 * (m1 + m2) * screening);
    const double s = eps >= 30.0
                         ? std::log(eps) / (2.0 * eps)
                         : 0.5 * std::log(1.0 + 1.1383 * eps) /
                               (eps + 0.01321 * std::pow(eps, 0.21226) + 0.19593 * std::sqrt(eps));
    return s * 8.462 * z1 * z2 * m1 / ((m1 + m2) * screening);
}

double electronic_stopping(int z1, int z2, double m2, double e_kev) {
    const auto lines =
        read_lines(data_test::data_file(z1 == 1 ? "SRIM2011-H.dat" : "SRIM2011-He.dat"));
    std::vector<double> x, y;
    for (std::size_t i = 7; i < lines.size(); ++i) {
        const auto v = numbers(lines[i]);
        x.push_back(std::log(v.at(0)));
        y.push_back(v.at(static_cast<std::size_t>(z2)));
    }
    const double total = data_test::EngineSpline(x, y)(std::log(e_kev));
    return total - zbl_nuclear(z1, z1 == 1 ? kHydrogenU : kHeliumU, z2, m2, e_kev);
}

double oen_robinson_loss_ev(int z1, int z2, double m2, double e_kev) {
    const double a_cm = 0.8853 * 0.529177e-8 / std::sqrt(std::cbrt(z1 * z1) + std::cbrt(z2 * z2));
    const double ecm_ev = 1000.0 * e_kev * m2 / ((z1 == 1 ? kHydrogenU : kHeliumU) + m2);
    // Head-on closest approach in the Moliere potential: Newton on V(r) = Ecm.
    auto potential = [&](double r) {
        const double x = r / a_cm;
        return 1.439968e-7 * z1 * z2 / r *
               (0.35 * std::exp(-0.3 * x) + 0.55 * std::exp(-1.2 * x) + 0.10 * std::exp(-6.0 * x));
    };
    double r = 1.439968e-7 * z1 * z2 / ecm_ev;  // bare Coulomb start, beyond the root
    for (int i = 0; i < 100; ++i) {
        const double h = r * 1e-6;
        const double slope = (potential(r + h) - potential(r - h)) / (2.0 * h);
        r -= (potential(r) - ecm_ev) / slope;
    }
    const double se_ev_cm2 = electronic_stopping(z1, z2, m2, e_kev) * 1e-15;
    return 0.045 * se_ev_cm2 / (std::numbers::pi * a_cm * a_cm) * std::exp(-0.3 * r / a_cm);
}

TEST(Sigma0File, FollowsTheOenRobinsonHeadOnLossOverTheMeisRange) {
    // Measured deviations of the fit at these points: H/Si 100 keV +1.6%,
    // H/Au 200 keV +2.4%, He/C 50 keV +0.4%, He/Si 100 keV -1.2%, He/Au 300 keV
    // +0.4%; over all elements and 20-420 keV the largest are 10.4% (H in Be)
    // and 5.5% (He in Al). Bounds: measured plus about one percent.
    const struct {
        int z1, z2;
        double m2_u, e_kev, bound;
    } cases[] = {{1, 14, 28.086, 100.0, 0.025},
                 {1, 79, 196.967, 200.0, 0.035},
                 {2, 6, 12.011, 50.0, 0.015},
                 {2, 14, 28.086, 100.0, 0.02},
                 {2, 79, 196.967, 300.0, 0.015}};
    const auto records = read_sigma0();
    for (const auto& c : cases) {
        const Sigma0Record& r = records.at(static_cast<std::size_t>((c.z1 - 1) * 92 + c.z2 - 1));
        const double e = c.e_kev / (c.z1 == 1 ? kHydrogenU : kHeliumU);
        const double q = oen_robinson_loss_ev(c.z1, c.z2, c.m2_u, c.e_kev);
        EXPECT_NEAR(r.at(e), q, c.bound * q) << "Z1=" << c.z1 << " Z2=" << c.z2 << " E=" << c.e_kev
                                             << " keV: " << 100.0 * (r.at(e) / q - 1.0) << "%";
    }
}

}  // namespace
