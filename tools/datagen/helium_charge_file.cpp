/*
 * Writes he1.dat, the He+ fraction of helium leaving silicon as a function of speed, from the
 * Schiwietz-Grande equilibrium charge model. schiwietz_grande_solid gives a mean charge and a
 * width. helium_singly_charged_fraction turns these into the He+ share of a Gaussian sampled at
 * charges 0, 1 and 2. The writer emits a header that quotes two measured fractions beside the
 * model's values, then 191 speed-fraction lines.
 */
#include "tools/datagen/helium_charge_file.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/units_and_constants.h"
#include "tools/datagen/text_format.h"

namespace sintrel::datagen {

namespace {

constexpr int kHeliumZ = 2;

// y is the mean charge or its complement zp minus the mean. The factor grows as y nears 0, which
// shrinks the width that divides by it.
double width_factor(double y, int zp) {
    return std::sqrt((y + 0.37 * std::pow(zp, 0.6)) / y);
}

// Buck, Wheatley and Feldman, Surf. Sci. 35 (1973) 345: He+ fractions of
// 4He backscattered from Cu, Au and Si at 30 and 150 keV.
constexpr double kBuckLowSpeed1E8CmS = 1.203;
constexpr double kBuckLowFraction = 0.10;
constexpr double kBuckHighSpeed1E8CmS = 2.689;
constexpr double kBuckHighFraction = 0.58;

std::string header() {
    // The model is evaluated at the two measured speeds, so the header always prints the model's
    // current values next to the measurements.
    const double low = helium_singly_charged_fraction(kHeliumChargeTargetZ, kBuckLowSpeed1E8CmS);
    const double high = helium_singly_charged_fraction(kHeliumChargeTargetZ, kBuckHighSpeed1E8CmS);
    return "# he1.dat: equilibrium He+ fraction of helium leaving a solid (silicon)\n"
           "# columns: speed v [1E8 cm/s], fraction of He+ among He0, He+, He2+\n"
           "# Model, not measured data: mean charge and width of Schiwietz and\n"
           "# Grande, NIM B 175-177 (2001) 125, solid targets, Zp = 2, Zt = 14; the\n"
           "# Gaussian at q = 0, 1, 2 normalised to 1 gives the He+ fraction.\n" +
           format("# Measured (Buck et al., Surf. Sci. 35 (1973) 345): %.2f at v = %.3f\n",
                  kBuckLowFraction, kBuckLowSpeed1E8CmS) +
           format("# (table %.3f) and %.2f at v = %.3f (table %.3f).\n", low, kBuckHighFraction,
                  kBuckHighSpeed1E8CmS, high) +
           "# Replace by measured fractions when known: two columns, increasing v,\n"
           "# at most 299 lines of data. Outside the table the engine uses 0.\n"
           "# Written by tools/datagen; see PROVENANCE.md.\n"
           "#  v[1E8cm/s]  F(He+)\n";
}

// Fractions below this are written as 0: far beyond the model's accuracy.
constexpr double kNegligibleFraction = 1e-9;

void add_point(std::string& text, double v) {
    double fraction = helium_singly_charged_fraction(kHeliumChargeTargetZ, v);
    // The negated comparison also turns a NaN fraction into 0, not only fractions below the
    // threshold.
    if (!(fraction >= kNegligibleFraction)) fraction = 0.0;
    text += format("%8.2f  %.6e\n", v, fraction);
}

}  // namespace

ChargeDistribution schiwietz_grande_solid(int zp, int zt, double v_1e8_cm_s) {
    const double reduced_velocity =
        v_1e8_cm_s / kChargeStateBohrVelocity_1e8_cm_per_s * std::pow(zp, -0.52);
    const double x =
        std::pow(reduced_velocity * std::pow(zt, -0.019 * reduced_velocity) / 1.68, 1.0 + 1.8 / zp);
    const double x4 = std::pow(x, 4);
    ChargeDistribution d;
    // When x is near 0 the numerator goes as 12x and the denominator as 0.07/x, so the mean charge
    // tends to 0. For large x the x^4 terms dominate and it tends to zp.
    d.mean_charge = zp * (12.0 * x + x4) / (0.07 / x + 6.0 + 0.3 * std::sqrt(x) + 10.37 * x + x4);
    d.width = 0.7 / (std::pow(zp, -0.27) * std::pow(zt, 0.035 - 0.0009 * zp) *
                     width_factor(d.mean_charge, zp) * width_factor(zp - d.mean_charge, zp));
    return d;
}

double helium_singly_charged_fraction(int zt, double v_1e8_cm_s) {
    const ChargeDistribution d = schiwietz_grande_solid(kHeliumZ, zt, v_1e8_cm_s);
    // Fully stripped limit: the width formula degenerates (0/0) as the mean
    // charge reaches 2, and no He+ is left.
    if (!(d.width > 0.0) || !std::isfinite(d.width)) return 0.0;
    // Each charge state is weighted by the Gaussian at its charge, then normalised. With a mean
    // charge of 1, q = 1 gets the largest weight and q = 0 and q = 2 get equal ones.
    std::array<double, 3> weight{};
    double sum = 0.0;
    for (std::size_t q = 0; q < weight.size(); ++q) {
        const double offset = static_cast<double>(q) - d.mean_charge;
        weight[q] = std::exp(-offset * offset / (2.0 * d.width * d.width));
        sum += weight[q];
    }
    return weight[1] / sum;
}

std::string write_helium_charge_file() {
    std::string text = header();
    // Integer counters avoid accumulating a floating step. The loops give 91 points and then 100,
    // 191 lines in all.
    for (int i = 10; i <= 100; ++i) add_point(text, 0.05 * i);  // 0.50 .. 5.00
    for (int i = 51; i <= 150; ++i) add_point(text, 0.1 * i);   // 5.1 .. 15.0
    return text;
}

}  // namespace sintrel::datagen
