// The stopping models on the data files shipped in data/: the files load with the engine's
// readers, and each model lands near real SRIM-2008 output for H and He in silicon.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/physics/sigma0.h"
#include "engine/physics/stopping_table.h"
#include "engine/physics/stopping_zbl85.h"
#include "engine/physics/table_spline.h"

namespace sintrel {
namespace {

const std::filesystem::path kDataDir = std::filesystem::path(KORVANE_SOURCE_DIR) / "data";

// The data files ship with the sources: a missing one is a failure, not a skip.
bool shipped(const char* name) {
    return std::filesystem::exists(kDataDir / name);
}

constexpr double kHydrogen1_amu = 1.007825;
constexpr double kHelium4_amu = 4.002603;

// Published ZBL-85 electronic stopping in Si, within 0.2 %.
TEST(StoppingDataFiles, Zig85GivesThePublishedSiliconValues) {
    ASSERT_TRUE(shipped("zig85.dat")) << "data/zig85.dat is not in this tree";
    ZblCoefficients coefficients;
    std::ostringstream log;
    const DataFileLocator files({kDataDir});
    EXPECT_NEAR(
        stopping_zbl85(coefficients, ZblFile::Zig85, files, log, 2000.0, 2, 14, kHelium4_amu)
            .electronic,
        48.47, 48.47 * 0.002);
    EXPECT_NEAR(
        stopping_zbl85(coefficients, ZblFile::Zig85, files, log, 100.0, 1, 14, kHydrogen1_amu)
            .electronic,
        26.31, 26.31 * 0.002);
    EXPECT_TRUE(log.str().empty());
}

// SRIM-2008 electronic + nuclear stopping in Si, eV/(1E15 atoms/cm2), from
// physdata/srim-reference-tables/nptool_proton_Si.dat and nptool_He4_Si.dat (solid target).
struct Reference {
    int z1;
    double m1_amu;
    double energy_keV;
    double srim2008;
};
constexpr Reference kSilicon[] = {
    {1, kHydrogen1_amu, 100.0, 23.127 + 0.040},   {1, kHydrogen1_amu, 500.0, 11.911 + 0.011},
    {1, kHydrogen1_amu, 1000.0, 8.1839 + 0.0062}, {1, kHydrogen1_amu, 2000.0, 5.2423 + 0.0034},
    {2, kHelium4_amu, 100.0, 41.432 + 0.517},     {2, kHelium4_amu, 500.0, 67.713 + 0.151},
    {2, kHelium4_amu, 1000.0, 61.203 + 0.086},    {2, kHelium4_amu, 2000.0, 46.877 + 0.048},
};

// The older models differ from SRIM-2008 by up to 14 % (ZBL-85 and SRIM-95 protons at
// 100 keV); the tables in the SRIM2011 slot (ICRU-49 / NIST based) by up to 3 %. A file read
// with its columns mixed up misses by far more.
TEST(StoppingDataFiles, EveryModelLandsNearSrim2008InSilicon) {
    struct Model {
        const char* word;
        const char* file;
        double tolerance;
    };
    const Model models[] = {
        {"ZIG77", "he-stop.dat", 0.15},        {"ZIG85", "zig85.dat", 0.15},
        {"MRS", "MRSstop.dat", 0.15},          {"SRIM2K", "SCOEF.95B", 0.15},
        {"SRIM2011", "SRIM2011-He.dat", 0.03},
    };
    for (const Model& model : models) {
        ASSERT_TRUE(shipped(model.file)) << "data/" << model.file << " is not in this tree";
        for (const Reference& ref : kSilicon) {
            SCOPED_TRACE(::testing::Message()
                         << model.word << ", Z1 " << ref.z1 << " at " << ref.energy_keV << " keV");
            auto state = std::make_unique<StoppingState>();
            std::ostringstream log;
            const StoppingSetup setup = make_stopping_setup(
                stopping_model_from_word(model.word), SpectrometerMode::Rbs, ref.z1, ref.m1_amu,
                10.0, 2000.0, DataFileLocator({kDataDir}), log);
            const double value = stopping_cross_section(*state, setup, ref.energy_keV, 14);
            EXPECT_NEAR(value / ref.srim2008, 1.0, model.tolerance) << value;
            EXPECT_TRUE(log.str().empty()) << log.str();
        }
    }
}

// The two-column tables of the data folder read through the named-table store: no point is
// dropped, the 28Si ratio table is flat at 1 (no evaluated data bundled) over 1000 to 2992 keV,
// and the He+ fraction stays a fraction, 0 outside the tabulated speeds.
TEST(StoppingDataFiles, TwoColumnTablesLoadThroughTheSplineStore) {
    ASSERT_TRUE(shipped("he1.dat") && shipped("28Si-p-p-28Si-150deg.dat"));
    auto store = std::make_unique<SplineTableStore>();
    const DataFileLocator files({kDataDir});
    std::ostringstream log;
    for (double energy_keV : {1000.0, 1500.0, 2992.0}) {
        EXPECT_NEAR(table_spline(*store, files, "28Si-p-p-28Si-150deg.dat", energy_keV, log), 1.0,
                    1e-12);
    }
    EXPECT_EQ(table_spline(*store, files, "28Si-p-p-28Si-150deg.dat", 999.0, log), 0.0);
    for (double speed = 0.5; speed <= 15.0; speed += 0.37) {
        const double fraction = table_spline(*store, files, "he1.dat", speed, log);
        EXPECT_GE(fraction, -1e-6) << speed;  // the spline may dip a hair below 0
        EXPECT_LE(fraction, 1.0) << speed;
    }
    EXPECT_EQ(table_spline(*store, files, "he1.dat", 15.01, log), 0.0);
    EXPECT_EQ(store->table_count, 2);
    EXPECT_TRUE(log.str().empty()) << log.str();
}

// sigma0.dat through the engine's own reader: every (Z1, Z2) pair has a width that is positive
// over the medium-energy range the fit was made for (20 to 420 keV ion energy).
TEST(StoppingDataFiles, Sigma0TableReadsWithPositiveWidthsOverItsFitRange) {
    ASSERT_TRUE(shipped("sigma0.dat"));
    const Sigma0Table table = Sigma0Table::read(kDataDir / "sigma0.dat");
    for (int z1 = 1; z1 <= 2; ++z1) {
        const double ion_mass_amu = z1 == 1 ? kHydrogen1_amu : kHelium4_amu;
        for (int z2 = 1; z2 <= 92; ++z2) {
            for (double energy_keV : {20.0, 100.0, 420.0}) {
                const double sigma0_eV = sigma0_value(table, z1, z2, energy_keV / ion_mass_amu);
                EXPECT_GT(sigma0_eV, 0.0) << "Z1 " << z1 << " Z2 " << z2 << " E " << energy_keV;
                EXPECT_TRUE(std::isfinite(sigma0_eV));
            }
        }
    }
}

}  // namespace
}  // namespace sintrel
