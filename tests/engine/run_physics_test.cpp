// Whole engine runs, in process, checked against the physics of
// backscattering worked out here: the surface height of a thick target, the
// counts of a thin film, the surface energies of the log, and the
// bookkeeping of the layer and isotope-layer spectra.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_main.h"
#include "engine/physics/stopping_table.h"
#include "tests/engine/backscattering_formulas.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::ContextFixture;
using testing::InputFile;
using testing::kDegree;
using testing::kElementaryCharge_C;
using testing::kHelium4_amu;
using testing::kinematic;
using testing::kPi;
using testing::kProton_amu;
using testing::lines_of;
using testing::make_layer;
using testing::read_file;
using testing::rutherford_cm2;
using testing::write_file;

const std::filesystem::path kData = std::filesystem::path(KORVANE_SOURCE_DIR) / "data";
const std::filesystem::path kExamples = std::filesystem::path(KORVANE_SOURCE_DIR) / "examples";

constexpr double kSilicon28_amu = 27.9769265325;
constexpr double kGold197_amu = 196.9665687;

// A working folder with spc, the synthetic isotope and binding tables, the
// shipped physical data and the input.
void prepare(const ContextFixture& fixture, const std::string& input) {
    const std::filesystem::path& folder = fixture.folder();
    std::filesystem::create_directory(folder / "spc");
    write_file(folder / "isotope.dat", testing::synthetic_isotope_table());
    write_file(folder / "EBinding.dat", testing::synthetic_binding_table());
    for (const char* name : {"zig85.dat", "SRIM2011-H.dat", "SRIM2011-He.dat", "sigma0.dat",
                             "he1.dat", "28Si-p-p-28Si-150deg.dat"}) {
        std::filesystem::copy_file(kData / name, folder / name);
    }
    write_file(folder / "strag.dat", input);
}

// The (x, y) lines of a result file, in blocks separated by empty lines.
struct ResultFile {
    std::vector<std::vector<std::pair<double, double>>> blocks{{}};
    int empty_lines = 0;

    explicit ResultFile(const std::filesystem::path& path) {
        for (const std::string& line : lines_of(read_file(path))) {
            if (line.find_first_not_of(' ') == std::string::npos) {
                ++empty_lines;
                blocks.emplace_back();
                continue;
            }
            std::istringstream words(line);
            double x = 0.0;
            double y = 0.0;
            words >> x >> y;
            blocks.back().emplace_back(x, y);
        }
        if (blocks.back().empty()) blocks.pop_back();
    }
    double sum(std::size_t block = 0) const {
        double total = 0.0;
        for (const auto& [x, y] : blocks.at(block)) total += y;
        return total;
    }
    double total() const {
        double all = 0.0;
        for (std::size_t b = 0; b < blocks.size(); ++b) all += sum(b);
        return all;
    }
    std::map<int, double> by_channel() const {
        std::map<int, double> yields;
        for (const auto& block : blocks) {
            for (const auto& [x, y] : block) yields[static_cast<int>(x)] += y;
        }
        return yields;
    }
};

// An RBS input: 2 MeV He, a detector of 1 keV per channel from 0 keV,
// 10 uC, 2 msr, efficiency 1, Lindhard-Scharff straggling, ZIG85 stopping.
InputFile rbs_input(const std::string& keywords, double incident_deg, double fwhm_keV) {
    InputFile input;
    input.keywords = keywords;
    input.stopping_row =
        " 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000,  Stopping";
    input.straggling_row =
        " 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000,  Straggling";
    input.plus(1) = std::to_string(incident_deg) + ", 10.00,   Incident and Emergent Angles";
    input.plus(3) = std::to_string(fwhm_keV) + ",     System Energy Resolution FWHM";
    input.plus(4) = " 1.000000, 0.000000, 0, keV/channel (RBS,MEIS), Offset Channel";
    input.plus(17) = "10.0,           Cut Off Energy (keV)";
    input.plus(18) = "0, 1.000000, 1.000000 0 :  Linhard Sharf  ,  1: Bohr";
    input.plus(20) = "10.000000, 0.002000, 1.000000,   Dose (uC), Solid Angle (sr), Efficiency";
    return input;
}

constexpr double kDose_uC = 10.0;
constexpr double kSolidAngle_sr = 0.002;

double incident_ions() {
    return kDose_uC * 1e-6 / kElementaryCharge_C;
}

// Thick 28Si (one isotope by its mass) under 2 MeV He at normal incidence,
// exit 10 degrees: just below the surface edge K E0 the spectrum height per
// channel of width dE is H = N Omega sigma(E0) dE / [eps], with the stopping
// cross-section factor [eps] = K eps(E0) / cos(theta1) + eps(K E0) /
// cos(theta2) from the same stopping table. Channels 4 to 10 keV below the
// edge (well clear of the 1 keV resolution) agree within 1 %; the
// remaining difference is the slow rise of sigma and [eps] with depth.
TEST(RunPhysics, ThickSiliconSurfaceHeight) {
    InputFile input = rbs_input("RBS,SURFACE,LLSON,COULOMB,EXCOFF,ZIG85,AGAUS,MEAN", 0.0, 1.0);
    input.z_row = "    14,     0,     0,     0,     0,     0,     0,     0,     0,     0,";
    input.mass_row = "27.9769265325, *, *, *, *, *, *, *, *, *,  Mass";
    input.layers = {make_layer({"1.0000"}, "5.000000", "400", "2.330000", true)};
    ContextFixture fixture;
    prepare(fixture, input.text());
    run_engine({}, fixture.context());

    const double theta = kPi - 10.0 * kDegree;
    const double k = kinematic(kHelium4_amu, kSilicon28_amu, theta);
    std::ostringstream log;
    const StoppingSetup setup =
        make_stopping_setup(StoppingModel::Zig85, SpectrometerMode::Rbs, 2, kHelium4_amu, 10.0,
                            2000.0, DataFileLocator({kData}), log);
    auto stopping = std::make_unique<StoppingState>();
    const double eps_in = stopping_cross_section(*stopping, setup, 2000.0, 14) * 1e-15;
    const double eps_out = stopping_cross_section(*stopping, setup, k * 2000.0, 14) * 1e-15;
    const double eps = k * eps_in + eps_out / std::cos(10.0 * kDegree);  // eV per atom/cm2
    const double sigma = rutherford_cm2(2, 14, kHelium4_amu, kSilicon28_amu, 2e6, theta);
    const double height = incident_ions() * kSolidAngle_sr * sigma * 1000.0 / eps;
    EXPECT_GT(height, 300.0);

    const auto yields = ResultFile(fixture.folder() / "spc" / "14.tspc").by_channel();
    const int edge_channel = static_cast<int>(k * 2000.0);  // mid energies c + 0.5 keV
    for (int below = 4; below <= 10; ++below) {
        const int channel = edge_channel - below;
        ASSERT_TRUE(yields.count(channel)) << channel;
        EXPECT_NEAR(yields.at(channel), height, 0.01 * height) << "channel " << channel;
    }
    // Above the edge only the resolution tail: nothing 5 keV up.
    EXPECT_EQ(yields.count(edge_channel + 5), 0u);
    EXPECT_LT(yields.at(edge_channel + 2), 0.01 * height);
}

// A thin gold film of 10 x 1E15 atoms/cm2, beam at 30 degrees: the counts
// under the peak are N Omega sigma(E0) N t / cos(theta1) within 0.5 %; the
// film's own energy loss (about a keV) changes sigma by a fraction of that.
// The EXACT pass is used; the total file holds the same counts.
TEST(RunPhysics, ThinGoldFilmCounts) {
    InputFile input = rbs_input("RBS,SURFACE,LLSON,COULOMB,EXCOFF,ZIG85,AGAUS,EXACT", 30.0, 18.0);
    input.z_row = "    79,     0,     0,     0,     0,     0,     0,     0,     0,     0,";
    input.layers = {make_layer({"1.0000"}, "1.000000", "10", "19.320000", true)};
    ContextFixture fixture;
    prepare(fixture, input.text());
    run_engine({}, fixture.context());

    const double theta = kPi - 40.0 * kDegree;
    const double sigma = rutherford_cm2(2, 79, kHelium4_amu, kGold197_amu, 2e6, theta);
    const double expected =
        incident_ions() * kSolidAngle_sr * sigma * 10e15 / std::cos(30.0 * kDegree);
    const ResultFile gold(fixture.folder() / "spc" / "79.tspc");
    EXPECT_NEAR(gold.total(), expected, 0.005 * expected) << fixture.log();
    EXPECT_GT(expected, 1000.0);
    EXPECT_NEAR(ResultFile(fixture.folder() / "spc" / "meis.spc").total(), gold.total(),
                1e-3 * expected);
}

// The progress lines of the examples: for the surface slab the emergent
// energy is that of scattering at the surface, K E0 (in HALF mode, MEIS,
// less half a thin slab's loss of some tens of eV). Every isotope pass
// prints its heading and "Convolution".
TEST(RunPhysics, ExampleRunsPrintSurfaceEnergiesPerIsotope) {
    struct Example {
        const char* folder;
        double m1;
        double energy_keV;
        double theta_deg;
        double tolerance_keV;
        std::vector<std::pair<int, double>> surface_isotopes;  // Z, mass
        int isotope_passes;
    };
    const std::vector<Example> examples{
        {"rbs-au-si", kHelium4_amu, 2000.0, 170.0, 0.0005, {{79, kGold197_amu}}, 4},
        {"meis-sio2-si",
         kProton_amu,
         100.0,
         125.0,
         0.05,
         {{14, 27.9769265325},
          {14, 28.9764947},
          {14, 29.97377017},
          {8, 15.99491461956},
          {8, 16.9991317},
          {8, 17.999161}},
         6}};
    for (const Example& example : examples) {
        ContextFixture fixture;
        prepare(fixture, read_file(kExamples / example.folder / "strag.dat"));
        run_engine({}, fixture.context());
        const auto lines = lines_of(fixture.log());
        int headings = 0;
        int convolutions = 0;
        std::map<std::string, double> slab_one;  // "Z mass" -> keV
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find("Straggling & Stopping Calc.") != std::string::npos) {
                ++headings;
                EXPECT_EQ(lines[i - 1], "");
                EXPECT_EQ(lines[i + 1], " Convolution");
            }
            if (lines[i] == " Convolution") ++convolutions;
            std::istringstream words(lines[i]);
            int z = 0;
            double mass = 0.0;
            double abundance = 0.0;
            int slab = 0;
            double energy = 0.0;
            if (lines[i].size() == 41 && (words >> z >> mass >> abundance >> slab >> energy) &&
                slab == 1) {
                slab_one[std::to_string(z) + " " + lines[i].substr(4, 8)] = energy;
            }
        }
        EXPECT_EQ(headings, example.isotope_passes) << example.folder;
        EXPECT_EQ(convolutions, example.isotope_passes) << example.folder;
        ASSERT_EQ(slab_one.size(), example.surface_isotopes.size()) << fixture.log();
        for (const auto& [z, mass] : example.surface_isotopes) {
            char mass_field[16];
            std::snprintf(mass_field, sizeof mass_field, "%8.3f", mass);
            const std::string key = std::to_string(z) + " " + mass_field;
            ASSERT_TRUE(slab_one.count(key)) << key << "\n" << fixture.log();
            const double expected =
                kinematic(example.m1, mass, example.theta_deg * kDegree) * example.energy_keV;
            EXPECT_LE(slab_one[key], expected + 0.0005) << key;
            EXPECT_NEAR(slab_one[key], expected, example.tolerance_keV) << key;
        }
        EXPECT_EQ(read_file(fixture.folder() / "spc" / "tmp"), "");
    }
}

// Si / Au / Si: the silicon column gets per isotope one isotope-layer block
// for the top layer (flushed when the third layer's first slab comes) and one
// for the third layer, none for the gold layer in between; its layer file has
// one block per layer, the gold one empty. The blocks add up to the element
// spectrum. Gold, absent from the first slab, starts with an empty buffer and
// writes one block. An isotope that emerges below the cut-off everywhere
// (oxygen at 170 degrees leaves with at most 0.41 E0, 18O, under an 850 keV
// cut-off) writes only its empty block.
TEST(RunPhysics, LayerAndIsotopeLayerBlocks) {
    InputFile input = rbs_input("RBS,SURFACE,LLSON,COULOMB,EXCOFF,ZIG85,AGAUS,MEAN", 0.0, 15.0);
    input.z_row = "    14,    79,     8,     0,     0,     0,     0,     0,     0,     0,";
    input.layers = {make_layer({"0.9000", "0.0000", "0.1000"}, "20.000000", "10", "2.3", false),
                    make_layer({"0.0000", "1.0000"}, "5.000000", "4", "19.3", false),
                    make_layer({"1.0000"}, "20.000000", "10", "2.33", true)};
    input.plus(17) = "850.0,           Cut Off Energy (keV)";
    ContextFixture fixture;
    prepare(fixture, input.text());
    run_engine({}, fixture.context());
    const std::filesystem::path spc = fixture.folder() / "spc";

    const ResultFile silicon(spc / "14.tspc");
    const ResultFile silicon_isotopes(spc / "14.ispc");
    EXPECT_EQ(silicon_isotopes.empty_lines, 6) << "two blocks for each of three isotopes";
    EXPECT_EQ(silicon_isotopes.blocks.size(), 6u);
    EXPECT_NEAR(silicon_isotopes.total(), silicon.total(), 1e-3 * silicon.total());
    // 28Si's top-layer block lies higher in energy than its third-layer block.
    EXPECT_GT(silicon_isotopes.blocks[0].back().first, silicon_isotopes.blocks[1].back().first);

    const ResultFile silicon_layers(spc / "14.spc");
    EXPECT_EQ(silicon_layers.empty_lines, 3);
    EXPECT_NEAR(silicon_layers.total(), silicon.total(), 1e-3 * silicon.total());
    const auto layer_lines = lines_of(read_file(spc / "14.spc"));
    const auto first_empty = std::find(layer_lines.begin(), layer_lines.end(), "");
    ASSERT_NE(first_empty, layer_lines.end());
    EXPECT_EQ(*(first_empty + 1), "") << "the gold layer's block is empty";

    const ResultFile gold_isotopes(spc / "79.ispc");
    EXPECT_EQ(gold_isotopes.empty_lines, 1);
    EXPECT_NEAR(gold_isotopes.total(), ResultFile(spc / "79.tspc").total(), 1e-3);
    EXPECT_GT(gold_isotopes.total(), 100.0);

    EXPECT_EQ(read_file(spc / "08.tspc"), "");
    EXPECT_EQ(read_file(spc / "08.ispc"), "\n\n\n") << "one empty block per oxygen isotope";
    EXPECT_EQ(lines_of(read_file(spc / "08.spc")), (std::vector<std::string>{"", "", ""}));

    const double all = silicon.total() + ResultFile(spc / "79.tspc").total();
    EXPECT_NEAR(ResultFile(spc / "meis.spc").total(), all, 1e-3 * all);
}

// A detector disc of vanishing radius cut into strips gives the spectrum of
// a point detector with the disc's solid angle pi Rd^2 / Ld^2: every strip
// runs its own emergent pass and adds into the same element spectrum.
TEST(RunPhysics, SmallDetectorDiscMatchesAPointDetector) {
    const double distance_mm = 176.0;
    const double radius_mm = 0.05;
    const double solid_angle = kPi * radius_mm * radius_mm / (distance_mm * distance_mm);
    std::map<int, double> spectra[2];
    for (int disc = 0; disc < 2; ++disc) {
        InputFile input =
            rbs_input(std::string("RBS,SURFACE,LLSON,COULOMB,EXCOFF,ZIG85,AGAUS,MEAN,") +
                          (disc ? "LSLDANG" : "ONESLD"),
                      0.0, 15.0);
        char dose[160];
        std::snprintf(dose, sizeof dose, "10.000000, %.12e, 1.000000, Dose, Solid Angle, Eff.",
                      solid_angle);
        input.plus(20) = dose;
        input.plus(21) = "176.000000, 0.100000, Length (mm), detector diameter (mm)";
        ContextFixture fixture;
        prepare(fixture, input.text());
        run_engine({}, fixture.context());
        spectra[disc] = ResultFile(fixture.folder() / "spc" / "14.tspc").by_channel();
        if (disc) {
            int isotope_passes = 0;
            for (const auto& line : lines_of(fixture.log())) {
                if (line.find("Straggling & Stopping Calc.") != std::string::npos) {
                    ++isotope_passes;
                }
            }
            EXPECT_EQ(isotope_passes, 11 * 4) << "eleven strips, gold and three silicon isotopes";
        }
    }
    ASSERT_FALSE(spectra[0].empty());
    double peak = 0.0;
    for (const auto& [channel, counts] : spectra[0]) peak = std::max(peak, counts);
    for (const auto& [channel, counts] : spectra[0]) {
        EXPECT_NEAR(spectra[1][channel], counts, 1e-3 * peak) << channel;
    }
}

// AVEMASS runs one pass per column with the abundance-weighted mass; ALL
// one pass per isotope.
TEST(RunPhysics, IsotopePassesPerTreatment) {
    for (const bool average : {true, false}) {
        InputFile input = rbs_input(
            std::string("RBS,SURFACE,LLSON,COULOMB,EXCOFF,ZIG85,") + (average ? "AVEMASS" : "ALL"),
            0.0, 15.0);
        ContextFixture fixture;
        prepare(fixture, input.text());
        run_engine({}, fixture.context());
        std::vector<std::string> headings;
        for (const auto& line : lines_of(fixture.log())) {
            if (line.find("Straggling & Stopping Calc.") != std::string::npos) {
                headings.push_back(line.substr(0, 12));
            }
        }
        double silicon_mass = 0.0;
        for (const auto& isotope : testing::kSiliconIsotopes) {
            silicon_mass += isotope.mass_amu * isotope.abundance_percent / 100.0;
        }
        char average_line[16];
        std::snprintf(average_line, sizeof average_line, " 14%9.3f", silicon_mass);
        if (average) {
            EXPECT_EQ(headings, (std::vector<std::string>{" 79  196.967", average_line}));
        } else {
            EXPECT_EQ(headings, (std::vector<std::string>{" 79  196.967", " 14   27.977",
                                                          " 14   28.976", " 14   29.974"}));
        }
    }
}

// A raw-data file named on the input's last line is put on the run's energy
// scale ("raw.eng") and the raw depth files of the columns are created, all
// in the working folder, before the passes run.
TEST(RunPhysics, RawDataIsPutOnTheEnergyScale) {
    InputFile input = rbs_input("RBS,SURFACE,LLSON,COULOMB,EXCOFF,ZIG85,AGAUS", 0.0, 15.0);
    input.after_table.push_back("measured.txt");
    ContextFixture fixture;
    prepare(fixture, input.text());
    write_file(fixture.folder() / "measured.txt", "# channel counts\n100, 5\n9000 7\n1130 12.5\n");
    run_engine({}, fixture.context());
    const auto raw = lines_of(read_file(fixture.folder() / "raw.eng"));
    ASSERT_EQ(raw.size(), 2u) << fixture.log();
    std::istringstream first(raw[0]);
    std::istringstream second(raw[1]);
    double energy = 0.0;
    double counts = 0.0;
    first >> energy >> counts;
    EXPECT_DOUBLE_EQ(energy, 100.5);
    EXPECT_DOUBLE_EQ(counts, 5.0);
    second >> energy >> counts;
    EXPECT_DOUBLE_EQ(energy, 1130.5);
    EXPECT_TRUE(std::filesystem::exists(fixture.folder() / "rawdep.79"));
    EXPECT_TRUE(std::filesystem::exists(fixture.folder() / "rawdep.14"));
    EXPECT_GT(ResultFile(fixture.folder() / "spc" / "14.tspc").total(), 0.0);
}

}  // namespace
}  // namespace sintrel
