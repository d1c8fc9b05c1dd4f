#include "engine/pcl_files.h"
#include "engine/derived_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input_reader.h"
#include "engine/pcl_geometry.h"
#include "engine/pcl_slab_builder.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::ContextFixture;
using testing::InputFile;
using testing::lines_of;
using testing::read_file;
using testing::stop_lines;
using testing::write_file;

constexpr double kDegree = 0.01745329251993889;  // radians per degree
constexpr double kPiOfTheEngine = 3.141592653589;
constexpr double kUnit = 1e15;  // atoms/cm2 per 1E15 atoms/cm2
const std::filesystem::path kFixtures = std::filesystem::path(KORVANE_TEST_FIXTURES) / "pcl";

// ---------------------------------------------------------------------------
// Slab building from atom lines.

struct Built {
    std::array<ElementColumn, kMaxColumns> columns{};
    std::unique_ptr<SlabTable> table = std::make_unique<SlabTable>();
};

Built build(const std::vector<PclAtomLine>& lines, double min_distance_angstrom = 0.5) {
    Built built;
    build_pcl_target(lines, min_distance_angstrom, "test.pcl", 83, built.columns, *built.table);
    return built;
}

// z, depth (angstrom), probability, areal density (1E15 atoms/cm2).
PclAtomLine atom(double z, double depth, double probability, double areal) {
    return PclAtomLine{z, depth, probability, areal, 0};
}

TEST(PclTarget, AtomsWithinTheMinimumDistanceShareASlab) {
    // Si (3 units, p 0.6) and O (1 unit, p 0.2), 0.4 A apart: one slab of 4
    // units, fractions 3/4 and 1/4, each column with its own probability.
    const Built built = build({atom(14, 10.0, 0.6, 3.0), atom(8, 10.4, 0.2, 1.0)});
    ASSERT_EQ(built.table->slab_count, 1);
    const Slab& slab = built.table->slabs[0];
    EXPECT_DOUBLE_EQ(slab.thickness_atoms_cm2, 4.0 * kUnit);
    EXPECT_DOUBLE_EQ(slab.composition[0], 0.75);
    EXPECT_DOUBLE_EQ(slab.composition[1], 0.25);
    EXPECT_DOUBLE_EQ(slab.close_encounter[0], 0.6);
    EXPECT_DOUBLE_EQ(slab.close_encounter[1], 0.2);
    EXPECT_EQ(built.columns[0].z, 14.0);
    EXPECT_EQ(built.columns[1].z, 8.0);
}

TEST(PclTarget, TheSameElementTwiceGetsTheAtomWeightedProbability) {
    // Si 2 units at p 0.5, O 1 unit at p 0.2, Si 1 unit at p 0.8, all at one
    // depth: Si 3 of 4 units with p = (0.5 * 2 + 0.8 * 1) / 3 = 0.6.
    const Built built =
        build({atom(14, 5.0, 0.5, 2.0), atom(8, 5.0, 0.2, 1.0), atom(14, 5.0, 0.8, 1.0)});
    ASSERT_EQ(built.table->slab_count, 1);
    const Slab& slab = built.table->slabs[0];
    EXPECT_DOUBLE_EQ(slab.thickness_atoms_cm2, 4.0 * kUnit);
    EXPECT_NEAR(slab.composition[0], 0.75, 1e-15);
    EXPECT_NEAR(slab.composition[1], 0.25, 1e-15);
    EXPECT_NEAR(slab.close_encounter[0], 0.6, 1e-15);
    EXPECT_NEAR(slab.close_encounter[1], 0.2, 1e-15);
    EXPECT_EQ(built.columns[2].z, 0.0);
}

TEST(PclTarget, DepthsAreComparedWithTheFirstLineOfTheSlab) {
    // Steps of 0.3 A with a minimum distance of 0.5 A: 0.3 joins the slab of
    // 0; 0.6 is 0.6 from it and starts a slab, which 0.9 joins; 1.2 starts
    // the third.
    const Built built =
        build({atom(14, 0.0, 1.0, 1.0), atom(14, 0.3, 1.0, 1.0), atom(14, 0.6, 1.0, 1.0),
               atom(14, 0.9, 1.0, 1.0), atom(14, 1.2, 1.0, 1.0)});
    ASSERT_EQ(built.table->slab_count, 3);
    EXPECT_DOUBLE_EQ(built.table->slabs[0].thickness_atoms_cm2, 2.0 * kUnit);
    EXPECT_DOUBLE_EQ(built.table->slabs[1].thickness_atoms_cm2, 2.0 * kUnit);
    EXPECT_DOUBLE_EQ(built.table->slabs[2].thickness_atoms_cm2, 1.0 * kUnit);
    // A minimum distance of 0 keeps only equal depths together; going back
    // up by more than the distance also starts a slab.
    EXPECT_EQ(build({atom(14, 1.0, 1, 1), atom(8, 1.0, 1, 1), atom(14, 1.1, 1, 1)}, 0.0)
                  .table->slab_count,
              2);
    EXPECT_EQ(build({atom(14, 1.0, 1, 1), atom(14, 0.2, 1, 1)}).table->slab_count, 2);
}

TEST(PclTarget, ReplacesTheInputFilesTarget) {
    Built built;
    // The input file's target: Au and Si columns, 3 slabs with their own
    // densities, asymmetry factors and probabilities.
    built.columns[0].z = 79;
    built.columns[0].chosen_mass_amu = 197;
    built.columns[0].stopping_coefficient = 1.1;
    built.columns[1].z = 14;
    for (int slab = 0; slab < 3; ++slab) {
        Slab& s = built.table->slabs[slab];
        s.composition = {0.5, 0.5};
        s.close_encounter.fill(0.7);
        s.asymmetry.fill(0.5);
        s.thickness_atoms_cm2 = 5 * kUnit;
        s.density_g_cm3 = 10.0 + slab;
        s.diffusion_1e15_atoms_cm2 = 2.0;
    }
    built.table->slab_count = 3;
    built.table->layer_count = 1;
    built.table->layers[0] = LayerRange{0, 3, 2.0};

    // Atoms Si, O, Au in four slabs 1 A apart.
    build_pcl_target({atom(14, 0, 0.9, 1), atom(8, 1, 0.8, 1), atom(79, 2, 0.7, 1),
                      atom(14, 3, 0.6, 1), atom(8, 3, 0.5, 3)},
                     0.5, "test.pcl", 83, built.columns, *built.table);

    // Columns in the order of first appearance, all with natural isotopes;
    // the per-element coefficients stay.
    EXPECT_EQ(built.columns[0].z, 14.0);
    EXPECT_EQ(built.columns[1].z, 8.0);
    EXPECT_EQ(built.columns[2].z, 79.0);
    for (const ElementColumn& column : built.columns) EXPECT_FALSE(column.chosen_mass_amu);
    EXPECT_EQ(built.columns[0].stopping_coefficient, 1.1);

    const SlabTable& table = *built.table;
    ASSERT_EQ(table.slab_count, 4);
    const std::array<double, kMaxColumns> only_au{0, 0, 1};
    EXPECT_EQ(table.slabs[2].composition, only_au);
    EXPECT_EQ(table.slabs[2].close_encounter[2], 0.7);
    EXPECT_EQ(table.slabs[2].close_encounter[0], 0.0);  // no Si in this slab
    EXPECT_DOUBLE_EQ(table.slabs[3].composition[0], 0.25);
    EXPECT_DOUBLE_EQ(table.slabs[3].composition[1], 0.75);
    for (int slab = 0; slab < kMaxSlabs; ++slab) {
        const Slab& s = table.slabs[slab];
        EXPECT_EQ(s.asymmetry[0], 1.0);
        EXPECT_EQ(s.diffusion_1e15_atoms_cm2, 0.0);
        if (slab >= 4) {
            ASSERT_EQ(s.thickness_atoms_cm2, 0.0) << slab;
            ASSERT_EQ(s.composition[0] + s.composition[1] + s.close_encounter[1], 0.0) << slab;
        }
    }
    // Densities stay with their slab numbers; slabs beyond the input file's
    // last slab take its density.
    EXPECT_EQ(table.slabs[0].density_g_cm3, 10.0);
    EXPECT_EQ(table.slabs[2].density_g_cm3, 12.0);
    EXPECT_EQ(table.slabs[3].density_g_cm3, 12.0);
    // The layer list stays.
    EXPECT_EQ(table.layer_count, 1);
    EXPECT_EQ(table.layers[0].end_slab, 3);
}

TEST(PclTarget, LinesWithoutAtomsLeaveNoNaN) {
    // A slab started by a line of areal density 0, joined by another such
    // line of a new element and then by real atoms.
    const Built built = build({atom(14, 0, 0.5, 0.0), atom(8, 0, 0.3, 0.0), atom(8, 0, 0.9, 2.0)});
    const Slab& slab = built.table->slabs[0];
    EXPECT_DOUBLE_EQ(slab.thickness_atoms_cm2, 2.0 * kUnit);
    EXPECT_DOUBLE_EQ(slab.composition[0], 0.0);
    EXPECT_DOUBLE_EQ(slab.composition[1], 1.0);
    EXPECT_DOUBLE_EQ(slab.close_encounter[1], 0.9);
    for (int column = 0; column < kMaxColumns; ++column) {
        EXPECT_TRUE(std::isfinite(slab.composition[column]));
        EXPECT_TRUE(std::isfinite(slab.close_encounter[column]));
    }
}

TEST(PclTarget, RefusesWhatTheEngineCannotHold) {
    std::vector<PclAtomLine> ten_elements;
    for (int z = 1; z <= 10; ++z) ten_elements.push_back(atom(z, 0, 1, 1));
    std::vector<PclAtomLine> eleven_elements = ten_elements;
    eleven_elements.push_back(atom(11, 0, 1, 1));
    std::vector<PclAtomLine> full_stack;
    for (int slab = 0; slab < kMaxSlabs; ++slab) full_stack.push_back(atom(14, slab, 1, 1));
    std::vector<PclAtomLine> too_deep = full_stack;
    too_deep.push_back(atom(14, kMaxSlabs, 1, 1));

    EXPECT_EQ(build(ten_elements).columns[9].z, 10.0);
    EXPECT_EQ(build(full_stack).table->slab_count, kMaxSlabs);

    struct Case {
        std::vector<PclAtomLine> lines;
        std::string expected;
    };
    const std::vector<Case> cases{
        {eleven_elements, "more than 10 different elements"},
        {too_deep, "more than 2500 slabs"},
        {{atom(0, 0, 1, 1)}, "Z must be a whole number from 1 to 83"},
        {{atom(14.5, 0, 1, 1)}, "Z must be a whole number from 1 to 83"},
        {{atom(84, 0, 1, 1)}, "Z must be a whole number from 1 to 83"},
        {{atom(14, 0, 1, -1)}, "Negative areal density"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = stop_lines([&] { build(c.lines); });
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
        EXPECT_NE(text.find("test.pcl"), std::string::npos) << text;
    }
}

// ---------------------------------------------------------------------------
// Beam geometry from the direction headers.

TEST(PclGeometry, AzimuthsDecideTheSignOfTheEmergentAngle) {
    // theta1 = 30, theta2 = 40 degrees. Within 10 degrees of azimuth the beam
    // and the detector are on the same side of the normal: emergent -40.
    // The shown scattering angle is pi minus the angle between the two
    // directions: 180 - 10 = 170 degrees in the same plane and side,
    // 180 - 70 = 110 on opposite sides.
    struct Case {
        double phi1, phi2;
        double emergent_deg;
        double shown_scattering_deg;
    };
    const auto between = [](double phi1, double phi2) {
        // Spherical law of cosines, written out for this case.
        const double t1 = 30 * kDegree, t2 = 40 * kDegree;
        const double cosine = std::cos(t1) * std::cos(t2) +
                              std::sin(t1) * std::sin(t2) * std::cos((phi1 - phi2) * kDegree);
        return 180.0 - std::acos(cosine) / kDegree;
    };
    const std::vector<Case> cases{
        {0, 0, -40, 170.0},
        {0, 5, -40, between(0, 5)},
        {0, 10, -40, between(0, 10)},
        {0, 10.5, 40, between(0, 10.5)},
        {0, 180, 40, 110.0},
        {90, 270, 40, 110.0},
        {355, 5, -40, between(355, 5)},
        {-5, 3, -40, between(-5, 3)},
        {45, 200, 40, between(45, 200)},
    };
    for (const Case& c : cases) {
        const PclGeometry geometry = pcl_geometry({30, c.phi1}, PclDirection{40, c.phi2},
                                                  99 * kDegree, SpectrometerMode::Meis);
        SCOPED_TRACE(std::to_string(c.phi1) + " / " + std::to_string(c.phi2));
        EXPECT_NEAR(geometry.incident_angle_rad, 30 * kDegree, 1e-15);
        EXPECT_NEAR(geometry.emergent_angle_rad, c.emergent_deg * kDegree, 1e-15);
        EXPECT_NEAR(geometry.shown_scattering_angle_rad / kDegree,
                    c.shown_scattering_deg - (3.14159265358979 - kPiOfTheEngine) / kDegree, 1e-9);
        EXPECT_NEAR(geometry.shown_theta2_deg, c.emergent_deg, 1e-12);
        EXPECT_EQ(geometry.shown_phi1_deg, c.phi1);
        EXPECT_EQ(geometry.shown_phi2_deg, c.phi2);
    }
}

TEST(PclGeometry, WithoutAnOutputFileTheInputFilesEmergentAngleStays) {
    // Emergent 20 degrees from the input file.
    PclGeometry geometry =
        pcl_geometry({35, 10}, std::nullopt, 20 * kDegree, SpectrometerMode::Rbs);
    EXPECT_NEAR(geometry.incident_angle_rad, 35 * kDegree, 1e-15);
    EXPECT_NEAR(geometry.emergent_angle_rad, 20 * kDegree, 1e-15);
    EXPECT_NEAR(geometry.shown_scattering_angle_rad, kPiOfTheEngine - 55 * kDegree, 1e-15);
    EXPECT_EQ(geometry.shown_phi2_deg, 0.0);
    // A negative sum turns both angles.
    geometry = pcl_geometry({-35, 10}, std::nullopt, 20 * kDegree, SpectrometerMode::Rbs);
    EXPECT_NEAR(geometry.incident_angle_rad, 35 * kDegree, 1e-15);
    EXPECT_NEAR(geometry.emergent_angle_rad, -20 * kDegree, 1e-15);
    EXPECT_NEAR(geometry.shown_scattering_angle_rad, kPiOfTheEngine - 15 * kDegree, 1e-15);
}

TEST(PclGeometry, CaicissLooksBackAlongTheBeam) {
    // With and without an output file: emergent = 1 degree - incident, so
    // that pi - incident - emergent = 179 degrees; 179 degrees shown.
    for (const bool with_output : {true, false}) {
        const std::optional<PclDirection> outgoing =
            with_output ? std::optional<PclDirection>(PclDirection{40, 0}) : std::nullopt;
        const PclGeometry geometry =
            pcl_geometry({30, 0}, outgoing, 20 * kDegree, SpectrometerMode::Caiciss);
        EXPECT_NEAR(geometry.emergent_angle_rad, (1 - 30) * kDegree, 1e-15);
        EXPECT_NEAR(geometry.shown_scattering_angle_rad, 3.1241393610690613, 1e-15);
        EXPECT_NEAR(kPiOfTheEngine - geometry.incident_angle_rad - geometry.emergent_angle_rad,
                    179 * kDegree, 1e-12);
        // THETA2 shows the emergent angle before the CAICISS rule with an
        // output file (-40: same azimuth), after it without one.
        EXPECT_NEAR(geometry.shown_theta2_deg, with_output ? -40.0 : -29.0, 1e-12);
    }
}

// ---------------------------------------------------------------------------
// The files.

std::string pcl_text(const std::string& direction_line, const std::vector<std::string>& data) {
    std::string text = " close-encounter probabilities\n" + direction_line + "\n Z depth P\n";
    for (const std::string& line : data) text += line + "\n";
    return text;
}

// A run state as the input file leaves it: 2 MeV, incident 5 and emergent
// 10 degrees, MEIS, minimum distance 0.5 A, the given close-encounter names.
std::unique_ptr<EngineState> state_for(const std::string& in_name,
                                       const std::string& out_name = "NULL",
                                       const std::string& mode = "MEIS") {
    auto state = make_run_state();
    state->options.mode = run_options_from_keywords({mode}).mode;
    state->beam.incident_energy_eV = 2.0e6;
    state->beam.incident_angle_rad = 5 * kDegree;
    state->beam.emergent_angle_rad = 10 * kDegree;
    state->detector.min_layer_distance_angstrom = 0.5;
    state->files.close_encounter_in = FileName(in_name);
    state->files.close_encounter_out = FileName(out_name);
    return state;
}

void copy_fixtures(const ContextFixture& fixture) {
    for (const char* name : {"si001-in.pcl", "si001-out.pcl"})
        std::filesystem::copy_file(kFixtures / name, fixture.folder() / name);
}

TEST(ReadPclFiles, FixtureFilesRebuildTheTargetAndTheBeam) {
    ContextFixture fixture;
    copy_fixtures(fixture);
    auto state = state_for("si001-in.pcl", "si001-out.pcl");
    read_pcl_files(fixture.context(), *state);

    // Header: 120 keV, in at 54.74 degrees (azimuth 45), out at 15 degrees
    // (azimuth 225, the other side of the normal: emergent positive).
    EXPECT_DOUBLE_EQ(state->beam.incident_energy_eV, 120.0e3);
    EXPECT_NEAR(state->beam.incident_angle_rad, 54.74 * kDegree, 1e-15);
    EXPECT_NEAR(state->beam.emergent_angle_rad, 15.0 * kDegree, 1e-15);

    // Slabs, minimum distance 0.5 A, probabilities in times out:
    //  1: O 2.00 (1.0 * 0.9) at 0.00 + Si 3.39 (0.95 * 1.0) at 0.30
    //  2: Si 3.39 at 1.36 (0.4 * 0.5)
    //  3: Si 3.39 at 2.72 (0.15 * 0.8) + O 0.50 at 2.80 (0.5 * 1.0)
    //  4: Si 3.39 at 4.07 (0.05 * 0.6)
    EXPECT_EQ(state->columns[0].z, 8.0);
    EXPECT_EQ(state->columns[1].z, 14.0);
    const SlabTable& table = state->slabs;
    ASSERT_EQ(table.slab_count, 4);
    struct Expected {
        double thickness, oxygen, probability_o, probability_si;
    };
    const std::vector<Expected> expected{{5.39, 2.0 / 5.39, 0.9, 0.95},
                                         {3.39, 0.0, 0.0, 0.2},
                                         {3.89, 0.5 / 3.89, 0.5, 0.12},
                                         {3.39, 0.0, 0.0, 0.03}};
    for (int slab = 0; slab < 4; ++slab) {
        const Slab& s = table.slabs[slab];
        const Expected& e = expected[slab];
        EXPECT_NEAR(s.thickness_atoms_cm2, e.thickness * kUnit, 1e-12 * kUnit) << slab;
        EXPECT_NEAR(s.composition[0], e.oxygen, 1e-14) << slab;
        EXPECT_NEAR(s.composition[1], 1.0 - e.oxygen, 1e-14) << slab;
        EXPECT_NEAR(s.close_encounter[0], e.probability_o, 1e-14) << slab;
        EXPECT_NEAR(s.close_encounter[1], e.probability_si, 1e-14) << slab;
    }

    const std::vector<std::string> log = lines_of(fixture.log());
    ASSERT_EQ(log.size(), 5u) << fixture.log();
    // 180 - (54.74 + 15) with the engine's pi.
    const std::string scattering_prefix = " Scattering Angle : ";
    ASSERT_EQ(log[0].rfind(scattering_prefix, 0), 0u);
    EXPECT_NEAR(std::stod(log[0].substr(scattering_prefix.size())),
                kPiOfTheEngine / kDegree - 69.74, 1e-9);
    EXPECT_EQ(log[1], " THETA1= 54.74   PHI1= 45");
    EXPECT_EQ(log[2].rfind(" THETA2= 15", 0), 0u) << log[2];
    EXPECT_NE(log[2].find("   PHI2= 225"), std::string::npos) << log[2];
    EXPECT_EQ(log[3], "ENG=   120.0000 (keV)");
    EXPECT_EQ(log[4],
              " 54.7, 15.0    Incident and Emergent Angles (Deg) with Respect to Surf. Normal");
}

TEST(ReadPclFiles, AnInputFileAloneGivesItsOwnProbabilities) {
    ContextFixture fixture;
    copy_fixtures(fixture);
    auto state = state_for("si001-in.pcl");
    read_pcl_files(fixture.context(), *state);
    // Emergent angle of the input file (10 degrees), probabilities of the
    // input file alone.
    EXPECT_NEAR(state->beam.emergent_angle_rad, 10 * kDegree, 1e-15);
    EXPECT_DOUBLE_EQ(state->slabs.slabs[0].close_encounter[0], 1.0);
    EXPECT_DOUBLE_EQ(state->slabs.slabs[3].close_encounter[1], 0.05);
    EXPECT_EQ(lines_of(fixture.log())[2].rfind(" THETA2= 10", 0), 0u);
}

TEST(ReadPclFiles, WithoutDirectionHeaderTheInputFilesBeamStays) {
    // Line 2 with fewer than four words, or not starting with "#".
    for (const char* line2 : {"# 120.0 54.74", "x 120.0 54.74 45.0", ""}) {
        ContextFixture fixture;
        write_file(fixture.folder() / "a.pcl",
                   pcl_text(line2, {"14 0.0 0.5 0 0 2.0", "14 2.0 0.4 0 0 2.0"}));
        auto state = state_for("a.pcl");
        read_pcl_files(fixture.context(), *state);
        EXPECT_EQ(state->beam.incident_energy_eV, 2.0e6) << line2;
        EXPECT_EQ(state->beam.incident_angle_rad, 5 * kDegree);
        EXPECT_EQ(state->beam.emergent_angle_rad, 10 * kDegree);
        EXPECT_EQ(fixture.log(), "");
        EXPECT_EQ(state->slabs.slab_count, 2);
    }
}

TEST(ReadPclFiles, InAndOutMustListTheSameAtoms) {
    const std::vector<std::string> in_lines{"14 0.0 0.5 0.07 0 2.0", "8 0.2 0.4 0.08 0 1.0",
                                            "14 2.0 0.3 0.07 0 2.0"};
    struct Case {
        std::string name;
        std::vector<std::string> out_lines;
        bool agrees;
    };
    const std::vector<Case> cases{
        {"same atoms, other probabilities and fifth values",
         {"14 0.0 0.9 0.07 5 2.0", "8 0.2 0.8 0.08 5 1.0", "14 2.0 0.7 0.07 5 2.0"},
         true},
        {"Z", {"14 0.0 0.9 0.07 0 2.0", "7 0.2 0.8 0.08 0 1.0", "14 2.0 0.7 0.07 0 2.0"}, false},
        {"depth",
         {"14 0.0 0.9 0.07 0 2.0", "8 0.2 0.8 0.08 0 1.0", "14 2.01 0.7 0.07 0 2.0"},
         false},
        {"fourth value",
         {"14 0.0 0.9 0.0701 0 2.0", "8 0.2 0.8 0.08 0 1.0", "14 2.0 0.7 0.07 0 2.0"},
         false},
        {"areal density",
         {"14 0.0 0.9 0.07 0 2.0", "8 0.2 0.8 0.08 0 1.5", "14 2.0 0.7 0.07 0 2.0"},
         false},
        {"output ends early", {"14 0.0 0.9 0.07 0 2.0", "8 0.2 0.8 0.08 0 1.0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContextFixture fixture;
        write_file(fixture.folder() / "in.pcl", pcl_text("# 100 0 0", in_lines));
        write_file(fixture.folder() / "out.pcl", pcl_text("# 100 30 180", c.out_lines));
        auto state = state_for("in.pcl", "out.pcl");
        if (c.agrees) {
            read_pcl_files(fixture.context(), *state);
            EXPECT_NEAR(state->slabs.slabs[0].close_encounter[0], 0.45, 1e-15);
            EXPECT_NEAR(state->slabs.slabs[0].close_encounter[1], 0.32, 1e-15);
            EXPECT_NEAR(state->slabs.slabs[1].close_encounter[0], 0.21, 1e-15);
            continue;
        }
        bool waits = true;
        const std::vector<std::string> lines =
            stop_lines([&] { read_pcl_files(fixture.context(), *state); }, &waits);
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"There are disagreement between in and out!!",
                                            "Please Check in and out pcl files",
                                            "PCLIN  FILE : in.pcl", "PCLOUT FILE : out.pcl"}));
        EXPECT_FALSE(waits);
    }
}

TEST(ReadPclFiles, FilesThatCannotBeReadStopTheRun) {
    ContextFixture fixture;
    write_file(fixture.folder() / "good.pcl", pcl_text("# 100 0 0", {"14 0 1 0 0 1"}));
    bool waits = false;
    auto state = state_for("missing.pcl");
    EXPECT_EQ(stop_lines([&] { read_pcl_files(fixture.context(), *state); }, &waits),
              std::vector<std::string>{"Cannot open file  missing.pcl"});
    EXPECT_TRUE(waits);
    state = state_for("good.pcl", "absent.pcl");
    EXPECT_EQ(stop_lines([&] { read_pcl_files(fixture.context(), *state); }, &waits),
              std::vector<std::string>{"Cannot open file  absent.pcl"});
    EXPECT_TRUE(waits);

    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases{
        {pcl_text("# 100 0 0", {"14 0 1 0 0 1", "14 1 x 0 0 1"}), "\"x\" is not a number"},
        {pcl_text("# 100 0 0", {"14 0 1 0 0 1", "14 1 1"}), "ends too early"},
        {" only one line\n", "ends too early"},
    };
    for (const Case& c : cases) {
        write_file(fixture.folder() / "bad.pcl", c.text);
        state = state_for("bad.pcl");
        const std::vector<std::string> lines =
            stop_lines([&] { read_pcl_files(fixture.context(), *state); });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.expected), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("bad.pcl"), std::string::npos) << lines[0];
    }
}

// Header numbers and data values out of their ranges, or no numbers, stop
// the run with the file, the line and the field (a header word that was no
// number once read as -1 keV or -1 degree).
TEST(ReadPclFiles, BadHeaderAndDataValuesNameFileLineAndField) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases{
        {pcl_text("# abc 0 0", {"14 0 1 0 0 1"}),
         "beam energy (keV) \"abc\" is not a number (bad.pcl, line 2)"},
        {pcl_text("# 1e307 0 0", {"14 0 1 0 0 1"}), "beam energy (keV) = 1e+307 (bad.pcl, line 2)"},
        {pcl_text("# 100 x 0", {"14 0 1 0 0 1"}), "polar angle (deg) \"x\" is not a number"},
        {pcl_text("# 100 0 720", {"14 0 1 0 0 1"}), "azimuth (deg) = 720 (bad.pcl, line 2)"},
        {pcl_text("# 100 0 0", {"14 0 1 0 0 1", "14 1 -0.5 0 0 1"}),
         "close-encounter probability = -0.5 (bad.pcl, line 5)"},
        {pcl_text("# 100 0 0", {"14 1e300 1 0 0 1"}), "depth (A) = 1e+300 (bad.pcl, line 4)"},
    };
    for (const Case& c : cases) {
        ContextFixture fixture;
        write_file(fixture.folder() / "bad.pcl", c.text);
        auto state = state_for("bad.pcl");
        const std::vector<std::string> lines =
            stop_lines([&] { read_pcl_files(fixture.context(), *state); });
        ASSERT_EQ(lines.size(), 1u) << c.expected;
        EXPECT_NE(lines[0].find(c.expected), std::string::npos) << lines[0];
    }
}

// With the directions from the files, a grazing exit is reported as well.
TEST(ReadPclFiles, AGrazingExitFromTheHeadersIsReported) {
    ContextFixture fixture;
    write_file(fixture.folder() / "in.pcl", pcl_text("# 100 0 0", {"14 0 1 0 0 1"}));
    write_file(fixture.folder() / "out.pcl", pcl_text("# 100 95 180", {"14 0 1 0 0 1"}));
    auto state = state_for("in.pcl", "out.pcl");
    read_pcl_files(fixture.context(), *state);
    EXPECT_NE(fixture.log().find("The emergent angle is 95 degrees"), std::string::npos)
        << fixture.log();
}

TEST(ReadPclFiles, BlankLinesAtTheEndCountForNothing) {
    ContextFixture fixture;
    write_file(fixture.folder() / "a.pcl",
               pcl_text("# 100 0 0", {"14 0 1 0 0 1", "14 2 1 0 0 1", "", "   "}));
    auto state = state_for("a.pcl");
    read_pcl_files(fixture.context(), *state);
    EXPECT_EQ(state->slabs.slab_count, 2);
}

TEST(ReadPclFiles, AnOutputFileMustGiveItsDirection) {
    ContextFixture fixture;
    write_file(fixture.folder() / "in.pcl", pcl_text("# 100 30 0", {"14 0 1 0 0 1"}));
    write_file(fixture.folder() / "out.pcl", pcl_text(" outgoing", {"14 0 1 0 0 1"}));
    auto state = state_for("in.pcl", "out.pcl");
    const std::vector<std::string> lines =
        stop_lines([&] { read_pcl_files(fixture.context(), *state); });
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("out.pcl"), std::string::npos);
}

TEST(ReadPclFiles, AtMost3999DataLines) {
    for (const int count : {3999, 4000}) {
        std::vector<std::string> data;
        for (int line = 0; line < count; ++line)
            data.push_back("14 " + std::to_string(line / 2) + " 1 0 0 1");
        ContextFixture fixture;
        write_file(fixture.folder() / "big.pcl", pcl_text("# 100 0 0", data));
        auto state = state_for("big.pcl");
        if (count == 3999) {
            read_pcl_files(fixture.context(), *state);
            EXPECT_EQ(state->slabs.slab_count, 2000);
            continue;
        }
        const std::vector<std::string> lines =
            stop_lines([&] { read_pcl_files(fixture.context(), *state); });
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("big.pcl holds more than 3999 data lines"), std::string::npos)
            << lines[0];
    }
}

// ---------------------------------------------------------------------------
// Through the input reader.

TEST(ReadPclFiles, ReplaceTheTargetOfTheInputFileInARun) {
    ContextFixture fixture;
    copy_fixtures(fixture);
    InputFile input;
    input.keywords = "MEIS";
    // The Au layer carries a diffusion value: it is not applied.
    input.layers[0].ruler =
        "------+------+------+------+------+------+------+------+------+-- 2.50";
    write_file(fixture.folder() / "strag.dat", input.text());
    auto state = make_run_state();
    state->files.close_encounter_in = FileName("si001-in.pcl");
    state->files.close_encounter_out = FileName("si001-out.pcl");
    read_input(fixture.context(), *state);
    derive_run_values(*state, fixture.context().log);

    EXPECT_DOUBLE_EQ(state->beam.incident_energy_eV, 120.0e3);
    EXPECT_NEAR(state->beam.scattering_angle_rad, kPiOfTheEngine - 69.74 * kDegree, 1e-12);
    ASSERT_EQ(state->sub_angles.count, 1);
    EXPECT_NEAR(state->sub_angles.entries[0].emergent_angle_rad, 15 * kDegree, 1e-15);

    // The target of the files, not smeared by the input file's diffusion.
    ASSERT_EQ(state->slabs.slab_count, 4);
    EXPECT_NEAR(state->slabs.slabs[0].composition[0], 2.0 / 5.39, 1e-14);
    EXPECT_EQ(state->slabs.slabs[1].composition[0], 0.0);
    EXPECT_EQ(state->slabs.slabs[1].composition[1], 1.0);
    EXPECT_EQ(state->columns[0].stopping_coefficient, 1.1);  // from the input file
    EXPECT_NE(fixture.log().find("Warning. The diffusion values of strag.dat are not applied"),
              std::string::npos)
        << fixture.log();
    EXPECT_EQ(read_file(fixture.folder() / "dens_ini.num"),
              read_file(fixture.folder() / "dens_end.num"));
}

}  // namespace
}  // namespace sintrel
