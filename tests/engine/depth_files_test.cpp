#include "engine/depth_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine_main.h"
#include "engine/slab_measures.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::KnownIsotope;
using testing::lines_of;
using testing::read_file;

constexpr double kGramsPerAmu = 1.6605402E-24;
constexpr double kAtomsCm2Per1e15 = 1.0E15;
constexpr double kAngstromPerCm = 1.0E8;

// Sum of mass x abundance of a list of natural isotopes (amu).
double mean_mass_amu(const std::vector<KnownIsotope>& isotopes) {
    double mass = 0.0;
    for (const KnownIsotope& isotope : isotopes) {
        mass += isotope.mass_amu * isotope.abundance_percent / 100.0;
    }
    return mass;
}

// Length (Angstrom) of an areal thickness (1E15 atoms/cm2) of a material of
// the given mean mass and density: t / n with n = rho / (M u).
double angstrom(double thickness_1e15, double mass_amu, double density_g_cm3) {
    const double atoms_per_cm3 = density_g_cm3 / (mass_amu * kGramsPerAmu);
    return thickness_1e15 * kAtomsCm2Per1e15 / atoms_per_cm3 * kAngstromPerCm;
}

void give_isotopes(ElementColumn& column, double z, const std::vector<KnownIsotope>& isotopes) {
    column.z = z;
    for (std::size_t slot = 0; slot < isotopes.size(); ++slot) {
        column.isotopes[slot] = {isotopes[slot].mass_amu, isotopes[slot].abundance_percent / 100.0};
    }
}

// Appends a layer of `count` slabs, each `thickness_1e15` thick, with one
// column's fraction set to 1 and that column's close-encounter probability.
void add_layer(SlabTable& table, int count, double thickness_1e15, double density_g_cm3, int column,
               double probability) {
    LayerRange& layer = table.layers[table.layer_count++];
    layer.first_slab = table.slab_count;
    for (int k = 0; k < count; ++k) {
        Slab& slab = table.slabs[table.slab_count++];
        slab.thickness_atoms_cm2 = thickness_1e15 * kAtomsCm2Per1e15;
        slab.density_g_cm3 = density_g_cm3;
        slab.composition[column] = 1.0;
        slab.close_encounter[column] = probability;
    }
    layer.end_slab = table.slab_count;
}

struct Profiles {
    std::vector<std::string> dep, pcl, pdep, pdep_angstrom;
};

Profiles profiles_of(const EngineState& state, int column) {
    std::ostringstream dep, pcl, pdep, pdep_angstrom;
    write_depth_profiles(state, column, {dep, pcl, pdep, pdep_angstrom});
    return {lines_of(dep.str()), lines_of(pcl.str()), lines_of(pdep.str()),
            lines_of(pdep_angstrom.str())};
}

// The numbers of a fixed-column line "F11.x(, 1X, F11.x)...", checking the
// field layout: every field 11 characters, one blank between fields.
std::vector<double> fields_of(const std::string& line, int field_count) {
    EXPECT_EQ(line.size(), static_cast<std::size_t>(11 * field_count + (field_count - 1)))
        << "'" << line << "'";
    std::vector<double> values;
    for (int field = 0; field < field_count; ++field) {
        if (field > 0) {
            EXPECT_EQ(line.at(12 * field - 1), ' ') << "'" << line << "'";
        }
        values.push_back(std::stod(line.substr(12 * field, 11)));
    }
    return values;
}

// Oxygen (column 1) in a first layer of 2 slabs of 10, density 1.14; silicon
// (column 2) in a second layer of 2 slabs of 10, density 2.33, with a
// close-encounter probability of 0.25.
std::unique_ptr<EngineState> oxygen_on_silicon() {
    auto state = make_run_state();
    give_isotopes(state->columns[0], 8, testing::kOxygenIsotopes);
    give_isotopes(state->columns[1], 14, testing::kSiliconIsotopes);
    add_layer(state->slabs, 2, 10.0, 1.14, 0, 1.0);
    add_layer(state->slabs, 2, 10.0, 2.33, 1, 0.25);
    return state;
}

TEST(DepthProfiles, MiddleDepthsCompositionAndThicknessPerSlab) {
    const auto state = oxygen_on_silicon();
    const Profiles silicon = profiles_of(*state, 1);
    ASSERT_EQ(silicon.dep.size(), 4u);  // every slab, also where silicon is absent
    ASSERT_EQ(silicon.pcl.size(), 4u);
    ASSERT_EQ(silicon.pdep.size(), 4u);
    ASSERT_EQ(silicon.pdep_angstrom.size(), 4u);

    const double middles[] = {5, 15, 25, 35};
    const double compositions[] = {0, 0, 1, 1};
    const double probabilities[] = {0, 0, 0.25, 0.25};
    for (int s = 0; s < 4; ++s) {
        const auto dep = fields_of(silicon.dep[s], 3);
        EXPECT_DOUBLE_EQ(dep[0], middles[s]) << silicon.dep[s];
        EXPECT_DOUBLE_EQ(dep[1], compositions[s]);
        EXPECT_DOUBLE_EQ(dep[2], 10.0);
        const auto pcl = fields_of(silicon.pcl[s], 2);
        EXPECT_DOUBLE_EQ(pcl[0], middles[s]);
        EXPECT_DOUBLE_EQ(pcl[1], probabilities[s]);
        const auto pdep = fields_of(silicon.pdep[s], 3);
        EXPECT_DOUBLE_EQ(pdep[0], middles[s]);
        EXPECT_DOUBLE_EQ(pdep[1], compositions[s] * probabilities[s]);
        EXPECT_DOUBLE_EQ(pdep[2], 10.0);
    }
    EXPECT_EQ(silicon.dep[2], "     25.000     1.00000     10.0000");
    EXPECT_EQ(silicon.pdep[3], "     35.000     0.25000     10.0000");

    // The oxygen column lists the same slabs with its own fractions.
    const Profiles oxygen = profiles_of(*state, 0);
    EXPECT_EQ(oxygen.dep[0], "      5.000     1.00000     10.0000");
    EXPECT_EQ(oxygen.dep[3], "     35.000     0.00000     10.0000");
    EXPECT_EQ(oxygen.pcl[1], "     15.000     1.00000");
}

TEST(DepthProfiles, AngstromTopsAddTheSlabLengthsAbove) {
    const auto state = oxygen_on_silicon();
    const double oxygen_slab = angstrom(10, mean_mass_amu(testing::kOxygenIsotopes), 1.14);
    const double silicon_slab = angstrom(10, mean_mass_amu(testing::kSiliconIsotopes), 2.33);
    const double tops[] = {0, oxygen_slab, 2 * oxygen_slab, 2 * oxygen_slab + silicon_slab};
    const double weighted[] = {0, 0, 0.25, 0.25};

    const Profiles silicon = profiles_of(*state, 1);
    EXPECT_EQ(silicon.pdep_angstrom[0], "      0.000     0.00000");
    for (int s = 0; s < 4; ++s) {
        const auto fields = fields_of(silicon.pdep_angstrom[s], 2);
        EXPECT_NEAR(fields[0], tops[s], 0.0005 + 1e-9) << silicon.pdep_angstrom[s];  // F11.3
        EXPECT_DOUBLE_EQ(fields[1], weighted[s]);
    }
}

TEST(DepthProfiles, FiftyUnitsOfSiliconAtItsDensityAreAboutOneHundredAngstrom) {
    // Natural silicon: M = sum of mass x abundance (NIST), rho = 2.33 g/cm3.
    // 50E15 atoms/cm2 x 28.0855 u x 1.6605402E-24 g/u / 2.33 g/cm3 = 100.08 A.
    const double silicon_mass = mean_mass_amu(testing::kSiliconIsotopes);
    const double expected_angstrom = 50.0E15 * silicon_mass * kGramsPerAmu / 2.33 * 1.0E8;
    ASSERT_NEAR(expected_angstrom, 100.0, 0.1);

    auto state = make_run_state();
    give_isotopes(state->columns[0], 14, testing::kSiliconIsotopes);
    add_layer(state->slabs, 2, 50.0, 2.33, 0, 1.0);

    const Slab& slab = state->slabs.slabs[0];
    EXPECT_NEAR(slab_mean_mass_amu(state->columns, slab), silicon_mass, 1e-12);
    EXPECT_NEAR(slab_atom_density_per_cm3(2.33, silicon_mass), 4.9960e22, 0.0001e22);
    EXPECT_NEAR(slab_thickness_angstrom(slab.thickness_atoms_cm2, 2.33, silicon_mass),
                expected_angstrom, 1e-9);

    const Profiles profiles = profiles_of(*state, 0);
    EXPECT_NEAR(fields_of(profiles.pdep_angstrom[1], 2)[0], expected_angstrom, 0.0005 + 1e-9);
}

TEST(DepthProfiles, MeanMassWeighsEveryColumnByItsFraction) {
    // SiO2 by atom fractions 1/3 Si, 2/3 O.
    auto state = make_run_state();
    give_isotopes(state->columns[0], 14, testing::kSiliconIsotopes);
    give_isotopes(state->columns[3], 8, testing::kOxygenIsotopes);
    Slab slab;
    slab.composition[0] = 1.0 / 3.0;
    slab.composition[3] = 2.0 / 3.0;
    const double expected =
        (mean_mass_amu(testing::kSiliconIsotopes) + 2.0 * mean_mass_amu(testing::kOxygenIsotopes)) /
        3.0;
    EXPECT_NEAR(slab_mean_mass_amu(state->columns, slab), expected, 1e-12);
    EXPECT_NEAR(expected, 20.028, 0.001);  // (28.0855 + 2 x 15.9994) / 3
}

TEST(DepthProfiles, SlabsWithoutDensityOrMassAddNoLengthAndNothingInfinite) {
    // Slab 2 has density 0, slab 3 no composition at all (mass 0): neither
    // has a length in Angstrom, and the depths below them stay finite.
    auto state = make_run_state();
    give_isotopes(state->columns[0], 14, testing::kSiliconIsotopes);
    add_layer(state->slabs, 1, 50.0, 2.33, 0, 1.0);
    add_layer(state->slabs, 1, 50.0, 0.0, 0, 1.0);
    add_layer(state->slabs, 1, 50.0, 2.33, 0, 1.0);
    state->slabs.slabs[2].composition[0] = 0.0;
    add_layer(state->slabs, 1, 50.0, 2.33, 0, 1.0);

    EXPECT_EQ(slab_thickness_angstrom(50.0E15, 0.0, 28.0), 0.0);
    EXPECT_EQ(slab_thickness_angstrom(50.0E15, -1.0, 28.0), 0.0);
    EXPECT_EQ(slab_thickness_angstrom(50.0E15, 2.33, 0.0), 0.0);

    const double silicon_slab = angstrom(50, mean_mass_amu(testing::kSiliconIsotopes), 2.33);
    const double tops[] = {0, silicon_slab, silicon_slab, silicon_slab};
    const Profiles profiles = profiles_of(*state, 0);
    ASSERT_EQ(profiles.pdep_angstrom.size(), 4u);
    for (int s = 0; s < 4; ++s) {
        EXPECT_NEAR(fields_of(profiles.pdep_angstrom[s], 2)[0], tops[s], 0.0005 + 1e-9);
    }
    for (const auto* file :
         {&profiles.dep, &profiles.pcl, &profiles.pdep, &profiles.pdep_angstrom}) {
        for (const std::string& line : *file) {
            EXPECT_EQ(line.find_first_of("naifNAIF"), std::string::npos) << line;
        }
    }
}

TEST(DepthProfiles, NonFiniteValueStopsInsteadOfBeingWritten) {
    auto state = oxygen_on_silicon();
    state->slabs.slabs[3].close_encounter[1] = std::numeric_limits<double>::quiet_NaN();
    std::ostringstream dep, pcl, pdep, pdep_angstrom;
    EXPECT_THROW(write_depth_profiles(*state, 1, {dep, pcl, pdep, pdep_angstrom}),
                 std::domain_error);
    for (const auto* out : {&dep, &pcl, &pdep, &pdep_angstrom}) {
        EXPECT_EQ(out->str().find("nan"), std::string::npos);
    }
}

TEST(DepthFiles, OneSetPerNonEmptyColumnWithRepeatedElementsLettered) {
    // Oxygen in columns 1 and 4, silicon in column 3: 08a, 14, 08b.
    testing::TempFolder folder;
    auto state = make_run_state();
    give_isotopes(state->columns[0], 8, testing::kOxygenIsotopes);
    give_isotopes(state->columns[2], 14, testing::kSiliconIsotopes);
    give_isotopes(state->columns[3], 8, testing::kOxygenIsotopes);
    add_layer(state->slabs, 3, 10.0, 2.2, 0, 1.0);
    state->slabs.slabs[1].composition = {0.5, 0, 0, 0.5};

    write_depth_files(*state, folder.path());

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"08a.dep", "08a.pcl", "08a.pdep", "08a.pdepA",
                                               "08b.dep", "08b.pcl", "08b.pdep", "08b.pdepA",
                                               "14.dep", "14.pcl", "14.pdep", "14.pdepA"}));
    const auto second_oxygen = lines_of(read_file(folder.path() / "08b.dep"));
    ASSERT_EQ(second_oxygen.size(), 3u);
    EXPECT_EQ(second_oxygen[0], "      5.000     0.00000     10.0000");
    EXPECT_EQ(second_oxygen[1], "     15.000     0.50000     10.0000");
}

TEST(DepthFiles, MissingFolderIsAnErrorNotASilentSkip) {
    testing::TempFolder folder;
    auto state = oxygen_on_silicon();
    EXPECT_THROW(write_depth_files(*state, folder.path() / "no-such-folder"), std::runtime_error);
}

TEST(DepthFiles, RunWritesThemBeforeTheSpectraForEveryColumnOfTheInput) {
    // The default input: Au (2 slabs of 5, 19.32 g/cm3) on Si (3 slabs of
    // 10, 2.33 g/cm3); silicon is present only in the second layer.
    testing::ContextFixture fixture;
    std::filesystem::create_directory(fixture.folder() / "spc");
    testing::write_file(fixture.folder() / "isotope.dat", testing::synthetic_isotope_table());
    testing::write_file(fixture.folder() / "EBinding.dat", testing::synthetic_binding_table());
    testing::write_file(fixture.folder() / "strag.dat", testing::InputFile{}.text());
    run_engine({}, fixture.context());

    const std::filesystem::path spc = fixture.folder() / "spc";
    const auto silicon = lines_of(read_file(spc / "14.dep"));
    EXPECT_EQ(silicon,
              (std::vector<std::string>{
                  "      2.500     0.00000      5.0000", "      7.500     0.00000      5.0000",
                  "     15.000     1.00000     10.0000", "     25.000     1.00000     10.0000",
                  "     35.000     1.00000     10.0000"}))
        << fixture.log();

    const double gold_slab = angstrom(5, 196.9665687, 19.32);
    const double silicon_slab = angstrom(10, mean_mass_amu(testing::kSiliconIsotopes), 2.33);
    const auto silicon_tops = lines_of(read_file(spc / "14.pdepA"));
    ASSERT_EQ(silicon_tops.size(), 5u);
    EXPECT_NEAR(fields_of(silicon_tops[2], 2)[0], 2 * gold_slab, 0.0005 + 1e-9);
    EXPECT_NEAR(fields_of(silicon_tops[4], 2)[0], 2 * gold_slab + 2 * silicon_slab, 0.0005 + 1e-9);
    EXPECT_EQ(lines_of(read_file(spc / "79.pcl")).size(), 5u);
}

}  // namespace
}  // namespace sintrel
