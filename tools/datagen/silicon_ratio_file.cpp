/*
 * Writes the silicon proton ratio file: the comment header, then a ratio of 1 every 100 keV from
 * 1000 keV up to but not including 2992 keV, then a closing row at exactly 2992 keV.
 */
#include "tools/datagen/silicon_ratio_file.h"

#include <array>

#include "tools/datagen/text_format.h"

namespace sintrel::datagen {

namespace {

// The engine uses the table for protons of 1000 to 2992 keV; the table must
// span that window exactly, since it gives 0 outside its own range.
constexpr double kFirstEnergyKeV = 1000.0;
// This value is used both as the loop bound and as the closing row, so the table ends exactly at
// the top of the window.
constexpr double kLastEnergyKeV = 2992.0;
constexpr double kEnergyStepKeV = 100.0;

constexpr std::array<const char*, 11> kHeader = {
    "# 28Si(p,p)28Si at 150 degrees: ratio of the cross section to Rutherford",
    "# columns: proton energy [keV, laboratory], sigma / sigma_Rutherford",
    "#",
    "# NO EVALUATED CROSS SECTION IS BUNDLED: every ratio below is 1, so the",
    "# program computes plain Rutherford scattering for 28Si. The true cross",
    "# section departs from Rutherford by tens of percent near resonances.",
    "# To use evaluated data, convert an R33 file (e.g. from IBANDL/SigmaCalc):",
    "#   r33ratio input.r33 28Si-p-p-28Si-150deg.dat",
    "# The table must cover 1000 to 2992 keV (0 is returned outside it) with",
    "# increasing energies and at most 299 points. See PROVENANCE.md.",
    "#  E[keV]   ratio",
};

}  // namespace

std::string write_silicon_proton_ratio_file() {
    std::string text;
    for (const char* line : kHeader) text += std::string(line) + "\n";
    // The strict bound stops the grid at 2900 keV, which gives 20 rows; each step adds a whole
    // 100, so the sums stay exact.
    for (double e = kFirstEnergyKeV; e < kLastEnergyKeV; e += kEnergyStepKeV) {
        text += format("%8.1f  %.4f\n", e, 1.0);
    }
    // The closing row makes 21 rows in all and covers 2900 to 2992 keV, where a table ending at
    // 2900 keV would return 0.
    text += format("%8.1f  %.4f\n", kLastEnergyKeV, 1.0);
    return text;
}

}  // namespace sintrel::datagen
