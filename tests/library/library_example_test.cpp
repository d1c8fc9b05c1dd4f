// The library example: its input built in code is the RBS example's input
// file as the reader gives it, and the gold peak area it prints is the one
// of the result file the console program writes for that file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/sintrel.h"
#include "examples/library/rbs_au_si_input.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = KORVANE_SOURCE_DIR;
const fs::path kExampleFolder = kSource / "examples/rbs-au-si";

RunInput read_example_file() {
    std::ostringstream log;
    std::istringstream keys;
    const RunContext context{log, keys, kExampleFolder, DataFileLocator({kSource / "data"})};
    return read_run_input(context, RunFiles{});
}

template <class Struct>
struct DoubleField {
    const char* name;
    double Struct::*field;
};

const DoubleField<BeamSetup> kBeamFields[] = {
    {"incident_energy_eV", &BeamSetup::incident_energy_eV},
    {"z1", &BeamSetup::z1},
    {"m1_amu", &BeamSetup::m1_amu},
    {"incident_angle_rad", &BeamSetup::incident_angle_rad},
    {"emergent_angle_rad", &BeamSetup::emergent_angle_rad},
    {"scattering_angle_rad", &BeamSetup::scattering_angle_rad},
};

const DoubleField<ElementColumn> kColumnFields[] = {
    {"z", &ElementColumn::z},
    {"equilibrium_ion_fraction", &ElementColumn::equilibrium_ion_fraction},
    {"initial_ion_fraction", &ElementColumn::initial_ion_fraction},
    {"capture_cross_section_1e15_cm2", &ElementColumn::capture_cross_section_1e15_cm2},
    {"exchange_region_1e15_atoms_cm2", &ElementColumn::exchange_region_1e15_atoms_cm2},
    {"stopping_coefficient", &ElementColumn::stopping_coefficient},
    {"straggling_coefficient", &ElementColumn::straggling_coefficient},
};

const DoubleField<Slab> kSlabFields[] = {
    {"thickness_atoms_cm2", &Slab::thickness_atoms_cm2},
    {"density_g_cm3", &Slab::density_g_cm3},
    {"diffusion_1e15_atoms_cm2", &Slab::diffusion_1e15_atoms_cm2},
};

const DoubleField<DetectorSetup> kDetectorFields[] = {
    {"rbs_resolution_keV", &DetectorSetup::rbs_resolution_keV},
    {"kev_per_channel", &DetectorSetup::kev_per_channel},
    {"meis_resolution_dE_over_E", &DetectorSetup::meis_resolution_dE_over_E},
    {"toroidal_voltage_kV", &DetectorSetup::toroidal_voltage_kV},
    {"toroidal_voltage_per_energy_kV_per_keV",
     &DetectorSetup::toroidal_voltage_per_energy_kV_per_keV},
    {"caiciss_resolution_ns", &DetectorSetup::caiciss_resolution_ns},
    {"seconds_per_channel", &DetectorSetup::seconds_per_channel},
    {"flight_path_cm", &DetectorSetup::flight_path_cm},
    {"min_layer_distance_angstrom", &DetectorSetup::min_layer_distance_angstrom},
    {"surface_half_layer_angstrom", &DetectorSetup::surface_half_layer_angstrom},
    {"cutoff_energy_keV", &DetectorSetup::cutoff_energy_keV},
    {"straggling_ratio", &DetectorSetup::straggling_ratio},
    {"emg_ratio", &DetectorSetup::emg_ratio},
    {"target_stopping_coefficient", &DetectorSetup::target_stopping_coefficient},
    {"dose_uC", &DetectorSetup::dose_uC},
    {"solid_angle_sr", &DetectorSetup::solid_angle_sr},
    {"detection_efficiency", &DetectorSetup::detection_efficiency},
    {"sample_detector_distance_mm", &DetectorSetup::sample_detector_distance_mm},
    {"detector_radius_mm", &DetectorSetup::detector_radius_mm},
    {"pileup_fraction", &DetectorSetup::pileup_fraction},
    {"effective_resolution", &DetectorSetup::effective_resolution},
    {"ion_count_factor", &DetectorSetup::ion_count_factor},
};

// Values the reader converts (keV -> eV, degrees -> radians) may differ from
// the ones written in code by rounding only: a few units in the last place.
template <class Struct, std::size_t N>
void expect_same_doubles(const Struct& built, const Struct& read,
                         const DoubleField<Struct> (&fields)[N], const std::string& where) {
    for (const auto& [name, field] : fields)
        EXPECT_DOUBLE_EQ(built.*field, read.*field) << where << name;
}

TEST(LibraryExampleInput, OptionsAndBeamAreTheInputFiles) {
    const RunInput built = rbs_au_si_input();
    const RunInput read = read_example_file();
    EXPECT_EQ(summary_words(built.options), summary_words(read.options));
    EXPECT_EQ(built.options.pileup, read.options.pileup);
    expect_same_doubles(built.beam, read.beam, kBeamFields, "beam.");
    EXPECT_EQ(built.raw_data_file, read.raw_data_file);
}

TEST(LibraryExampleInput, ElementColumnsAreTheInputFiles) {
    const RunInput built = rbs_au_si_input();
    const RunInput read = read_example_file();
    for (int j = 0; j < kMaxColumns; ++j) {
        const std::string where = "column " + std::to_string(j + 1) + ": ";
        ASSERT_EQ(built.columns[j].has_value(), read.columns[j].has_value()) << where;
        if (!read.columns[j]) continue;
        const ElementColumn& a = *built.columns[j];
        const ElementColumn& b = *read.columns[j];
        expect_same_doubles(a, b, kColumnFields, where);
        EXPECT_EQ(a.chosen_mass_amu, b.chosen_mass_amu) << where << "chosen_mass_amu";
        for (int i = 0; i < kMaxIsotopes; ++i) {
            EXPECT_EQ(a.isotopes[i].mass_amu, b.isotopes[i].mass_amu) << where << "isotope " << i;
            EXPECT_EQ(a.isotopes[i].abundance, b.isotopes[i].abundance) << where << "isotope " << i;
        }
    }
}

TEST(LibraryExampleInput, SlabsAndLayersAreTheInputFiles) {
    const RunInput built = rbs_au_si_input();
    const RunInput read = read_example_file();
    ASSERT_EQ(built.slabs.slab_count, read.slabs.slab_count);
    ASSERT_EQ(built.slabs.layer_count, read.slabs.layer_count);
    for (int k = 0; k < read.slabs.slab_count; ++k) {
        const Slab& a = built.slabs.slabs[k];
        const Slab& b = read.slabs.slabs[k];
        const std::string where = "slab " + std::to_string(k + 1) + ": ";
        expect_same_doubles(a, b, kSlabFields, where);
        EXPECT_EQ(a.composition, b.composition) << where << "composition";
        EXPECT_EQ(a.close_encounter, b.close_encounter) << where << "close_encounter";
        EXPECT_EQ(a.asymmetry, b.asymmetry) << where << "asymmetry";
    }
    for (int l = 0; l < read.slabs.layer_count; ++l) {
        const LayerRange& a = built.slabs.layers[l];
        const LayerRange& b = read.slabs.layers[l];
        EXPECT_EQ(a.first_slab, b.first_slab) << "layer " << l + 1;
        EXPECT_EQ(a.end_slab, b.end_slab) << "layer " << l + 1;
        EXPECT_EQ(a.ruler_diffusion_1e15_atoms_cm2, b.ruler_diffusion_1e15_atoms_cm2)
            << "layer " << l + 1;
    }
}

TEST(LibraryExampleInput, DetectorIsTheInputFiles) {
    const RunInput built = rbs_au_si_input();
    const RunInput read = read_example_file();
    expect_same_doubles(built.detector, read.detector, kDetectorFields, "detector.");
    EXPECT_EQ(built.detector.offset_channel, read.detector.offset_channel);
    EXPECT_EQ(built.detector.automatic_offset_flag, read.detector.automatic_offset_flag);
    EXPECT_EQ(built.detector.straggling_model, read.detector.straggling_model);
}

// Runs a shell command and returns what it printed; fails the test when it
// does not exit with status 0.
std::string command_output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start: " << command;
        return output;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command << "\n" << output;
    return output;
}

std::string quoted(const fs::path& path) {
    std::string text(1, '\'');
    text.append(path.string());
    text.push_back('\'');
    return text;
}

struct FileSum {
    double yield_sum = 0.0;
    int channels = 0;
};

// The channel-axis element file: "channel yield" per line.
FileSum sum_of_yields(const fs::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    FileSum sum;
    int channel = 0;
    double yield = 0.0;
    while (in >> channel >> yield) {
        sum.yield_sum += yield;
        ++sum.channels;
    }
    EXPECT_TRUE(in.eof()) << "unreadable line in " << file;
    return sum;
}

// The area the example program prints.
double printed_gold_area() {
    const std::string printed =
        command_output(quoted(SINTREL_LIBRARY_EXAMPLE) + " " + quoted(kSource / "data"));
    double area = 0.0;
    EXPECT_EQ(std::sscanf(printed.c_str(), "Au peak area: %lf counts", &area), 1) << printed;
    return area;
}

// The file prints each yield to 0.001 and the program the area to 0.001:
// the sums agree within half a unit of each rounding.
void expect_area_of_file(double area, const fs::path& tspc) {
    const FileSum file = sum_of_yields(tspc);
    ASSERT_GT(file.channels, 0) << tspc;
    EXPECT_NEAR(area, file.yield_sum, 0.0005 * (file.channels + 1)) << tspc;
}

TEST(LibraryExampleProgram, PrintsTheGoldAreaOfTheConsoleProgramsResultFile) {
    testing::TempFolder run;
    fs::create_directories(run.path() / "spc");
    fs::copy_file(kExampleFolder / "strag.dat", run.path() / "strag.dat");
    command_output("cd " + quoted(run.path()) + " && " + quoted(SINTREL_CONSOLE_PROGRAM) +
                   " </dev/null >stdout.txt");
    const double area = printed_gold_area();
    EXPECT_GT(area, 0.0);
    expect_area_of_file(area, run.path() / "spc" / "79.tspc");
}

// The result files kept for the example by the golden-folder test.
TEST(LibraryExampleProgram, PrintsTheGoldAreaOfTheKeptResultFile) {
    expect_area_of_file(printed_gold_area(),
                        kSource / "tests/golden/rbs-au-si/expected/spc/79.tspc");
}

TEST(LibraryExampleProgram, FailsWithAMessageWithoutItsDataFiles) {
    testing::TempFolder empty;
    std::string output;
    FILE* pipe = popen(
        (quoted(SINTREL_LIBRARY_EXAMPLE) + " " + quoted(empty.path()) + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("Cannot open file"), std::string::npos) << output;
    EXPECT_EQ(output.find("Au peak area"), std::string::npos) << output;
}

}  // namespace
}  // namespace sintrel
