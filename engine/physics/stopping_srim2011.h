#pragma once

#include <array>
#include <memory>
#include <ostream>
#include <span>
#include <vector>

#include "engine/data_files.h"
#include "engine/physics/spline.h"
#include "engine/physics/stopping_setup.h"

namespace sintrel {

// One SRIM 2011 file as read and checked (engine/physics/stopping_srim2011.cpp).
struct Srim2011File;

// Tabulated stopping of H and He in every element, splined against ln(E / keV).
struct Srim2011Tables {
    static constexpr int kIons = 2;  // H, He
    static constexpr int kSeries = kIons * kMaxTargetZ;
    static constexpr int kHeaderLines = 7;

    bool loaded = false;
    std::array<int, kIons> energy_count{};  // records of the proton and the helium file
    // Per ion: ln(E / keV) of each record, and per element Z2 its stopping
    // value in each record. A run has one ion and a few elements: the values
    // are kept for the elements asked for and the run's target elements;
    // another element (or the other ion) is read again from its file if it is
    // ever asked for.
    std::array<std::array<double, kMaxSplineKnots>, kIons> knots{};
    std::array<std::array<std::vector<double>, kMaxTargetZ>, kIons> stopping;  // [ion][Z2 - 1]
    std::array<std::array<bool, kMaxTargetZ>, kIons> stopping_kept{};
    // The spline of series (Z1 - 1) * 92 + Z2 (index (Z1 - 1) * 92 + Z2 - 1),
    // built from the records when the series is first asked for: a run uses
    // the few elements of its target, and all 184 would be megabytes.
    std::array<std::unique_ptr<SplineSeries>, kSeries> series;
    // The file each ion's values came from (as read, shared with later runs
    // when the locator keeps parsed tables).
    std::array<std::shared_ptr<const Srim2011File>, kIons> files;
};

// The stopping of ion z1 (1 or 2) in element z2 at each of energies_keV
// into `column` (same length): the values stopping_srim2011 gives, energy by
// energy. A column of the same file, element and energies that an earlier
// run worked out is taken as it was (when the locator keeps parsed tables,
// the file keeps the columns worked out from it; a replaced file is read
// again and starts without any).
void srim2011_stopping_column(Srim2011Tables& tables, const DataFileLocator& files,
                              std::ostream& log, int z1, int z2,
                              std::span<const int> target_elements,
                              std::span<const double> energies_keV, std::span<double> column);

// "SRIM2011-H.dat" for Z1 = 1, "SRIM2011-He.dat" for Z1 = 2.
const char* srim2011_file_name(int z1);

// Reads and checks both files (proton file first), once per run, keeping the stopping values
// of ion z1_asked (1 or 2; none for another ion) in element z2_asked and in the
// target_elements (Z2 values); a later request for values not kept reads that ion's file
// again. The spline of a series is built at its first use. Each file:
// seven header lines, then records of an energy (keV) and the stopping in Z2 = 1 to 92
// (eV/(1E15 atoms/cm2)); energies positive and increasing, at most 300 records.
void load_srim2011_tables(Srim2011Tables& tables, const DataFileLocator& files, int z1_asked,
                          int z2_asked, std::span<const int> target_elements = {});

// Stopping of H or He at energy_keV in element z2 (eV/(1E15 atoms/cm2)); 0 without a message
// outside the tabulated energies. Other ions print "Error in sub. SRIM08!,  Z1 != 1 and 2 "
// with Z1 and give 0. target_elements: the run's elements, whose values are kept with z2's.
double stopping_srim2011(Srim2011Tables& tables, const DataFileLocator& files, std::ostream& log,
                         double energy_keV, int z1, int z2,
                         std::span<const int> target_elements = {});

}  // namespace sintrel
