#pragma once

// Helpers shared by the engine tests: a temporary working folder, small file
// helpers, synthetic data tables, and a builder for engine input files.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/engine_stop.h"
#include "engine/run_context.h"

namespace sintrel::testing {

// A fresh folder below the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::random_device device;
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("sintrel-test-" + std::to_string(stamp) + "-" + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Natural isotopes used by the synthetic isotope table, from the NIST
// "Atomic Weights and Isotopic Compositions" tables (masses in u, abundances
// in percent).
struct KnownIsotope {
    double mass_amu;
    double abundance_percent;
};
inline const std::vector<KnownIsotope> kSiliconIsotopes{
    {27.9769265325, 92.223}, {28.976494700, 4.685}, {29.97377017, 3.092}};
inline const std::vector<KnownIsotope> kOxygenIsotopes{
    {15.99491461956, 99.757}, {16.99913170, 0.038}, {17.9991610, 0.205}};
inline const std::vector<KnownIsotope> kGoldIsotopes{{196.9665687, 100.0}};

// An "isotope.dat" for Z = 1 .. 83: H, O, Si and Au with their natural
// isotopes, every other element one made-up isotope of mass 2 Z. The
// record of element wrong_z_at (if given) carries that Z plus one.
inline std::string synthetic_isotope_table(int wrong_z_at = 0) {
    std::ostringstream out;
    for (int z = 1; z <= 83; ++z) {
        std::vector<KnownIsotope> isotopes{{2.0 * z, 100.0}};
        if (z == 8) isotopes = kOxygenIsotopes;
        if (z == 14) isotopes = kSiliconIsotopes;
        if (z == 79) isotopes = kGoldIsotopes;
        isotopes.resize(7, KnownIsotope{0.0, 0.0});
        out.precision(12);
        out << "E" << z << " " << (z == wrong_z_at ? z + 1 : z);
        for (const auto& isotope : isotopes) out << ", " << isotope.mass_amu;
        out << "\nE" << z;
        for (const auto& isotope : isotopes) out << " " << isotope.abundance_percent;
        out << "\n";
    }
    return out.str();
}

// An "EBinding.dat": 22 header lines and one line per element, Z = 1 .. 92,
// with binding energies K = 100 Z, L2 = 10 Z, L3 = 9 Z, M3 = 2 Z, M4 = Z,
// M5 = Z / 2 eV and eleven words per line.
inline std::string synthetic_binding_table() {
    std::ostringstream out;
    for (int line = 0; line < 22; ++line) out << "header line " << line + 1 << "\n";
    for (int z = 1; z <= 92; ++z) {
        out << z << " E" << z << " " << 100.0 * z << " " << 10.0 * z << " " << 9.0 * z << " "
            << 2.0 * z << " " << 1.0 * z << " " << 0.5 * z << " 0 0 0\n";
    }
    return out.str();
}

// Lines of one layer block of an input file.
struct LayerLines {
    std::string composition;  // line A
    std::string probability;  // line B
    std::string asymmetry;    // line C
    std::string ruler;        // line D
};

inline std::string ten_words(const std::vector<std::string>& first, const std::string& rest) {
    std::string line;
    for (int column = 0; column < 10; ++column) {
        line += (column < static_cast<int>(first.size()) ? first[column] : rest) + ",";
    }
    return line;
}

inline LayerLines make_layer(const std::vector<std::string>& composition,
                             const std::string& thickness, const std::string& slab_count,
                             const std::string& density, bool last,
                             const std::vector<std::string>& probability = {},
                             const std::string& ruler_value = "0.00") {
    const std::string ruler_head = last ? "END --+" : "------+";
    return LayerLines{
        ten_words(composition, "0.0000") + thickness, ten_words(probability, "1.0000") + slab_count,
        ten_words({}, "1.0000") + density,
        ruler_head + "------+------+------+------+------+------+------+------+-- " + ruler_value};
}

// An engine input file laid out as the desktop program writes it, with every
// line open to change. The defaults: 2 MeV He on Au (2 slabs of 5) and Si
// (3 slabs of 10), RBS detector lines.
struct InputFile {
    std::string keywords = "RBS";
    std::string energy = "2000.000000";
    std::string beam = "2, 4.002603";
    std::string z_row = "    79,    14,     0,     0,     0,     0,     0,     0,     0,     0,";
    std::string mass_row =
        "     *,     *,     *,     *,     *,     *,     *,     *,     *,     *,  Mass";
    std::vector<std::string> column_rows{
        " 0.700, 0.700, 0.700, 0.700, 0.700, 0.700, 0.700, 0.700, 0.700, 0.700,  Equilibrium",
        " 0.900, 0.900, 0.900, 0.900, 0.900, 0.900, 0.900, 0.900, 0.900, 0.900,  Initial",
        " 0.200, 0.200, 0.200, 0.200, 0.200, 0.200, 0.200, 0.200, 0.200, 0.200,  Capture",
        " 0.500, 0.500, 0.500, 0.500, 0.500, 0.500, 0.500, 0.500, 0.500, 0.500,  Region"};
    std::string stopping_row =
        " 1.100, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000,  Stopping";
    std::string straggling_row =
        " 1.000, 1.200, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000, 1.000,  Straggling";
    std::vector<LayerLines> layers{
        make_layer({"1.0000"}, "5.000000", "2", "19.320000", false),
        make_layer({"0.0000", "1.0000"}, "10.000000", "3", "2.330000", true)};
    // Lines +1 to +22 after the table.
    std::vector<std::string> after_table{
        " 5.00, 10.00,   Incident and Emergent Angles (Deg) with Respect to Surf. Normal",
        "*************  RBS & MEIS Parameter  ************",
        " 18.000000,     System Energy Resolution FWHM ( Omega (keV): RBS)",
        " 2.000000, 100.000000, 1, keV/channel (RBS,MEIS), Offset Channel (RBS,MEIS)",
        "*************  MEIS & SORIS Parameter  **********",
        " 0.003000,     System Energy Resolution ( dE/E : MEIS,SORIS )",
        " 9.3,       Toroidal Voltage (kV) (SORIS)",
        " 0.1589,     Toroidal Voltage(kV)/Particle Energy(keV)  at 256 Channel (SORIS)",
        "*************  CAICISS Parameter  ***************",
        " 20.0,      System Energy Resolution ( ns : CAICISS )",
        " 10.0,       ns / channel (ns)",
        " 710,        Flight Pass (mm)",
        "*************  Close Encounter Probability  Parameter  ******************",
        " 0.5,        Minimum distance between a layer and the next layer (A)",
        " 1.0,        Surface Half Layer (A)",
        "*************************************************************************",
        "0.2,           Cut Off Energy (keV)",
        "1, 0.500000, 1.500000 0 :  Linhard Sharf  ,  1: Bohr & Ratio( Ratio * Omega_b **2)",
        "1.0,           Stopping Power Coefficient",
        "10.000000, 0.002000, 0.800000,   Dose (uC), Solid Angle (sr), Detection Efficiency",
        "176.000000, 19.544000, Length between the sample and the detector(mm), detector diameter",
        "2.300000, pileup fraction will be used for PILON mode."};

    // Line numbers (1-based) of the parameter lines, for tests that change
    // them: after_table[plus - 1] is line +plus.
    std::string& plus(int line) { return after_table.at(line - 1); }

    std::string text() const {
        std::ostringstream out;
        out << "******************************************\n" << keywords << "\n";
        out << "******************************************\n" << energy << "\n" << beam << "\n";
        for (int line = 0; line < 9; ++line) out << "********* Comment **********\n";
        out << z_row << "\n" << mass_row << "\n";
        for (const auto& row : column_rows) out << row << "\n";
        out << "           only affect Charge Fraction\n";
        out << stopping_row << "\n" << straggling_row << "\n";
        out << "------+------+------+------+--- Start ---+------+------+------+------+---\n";
        for (const auto& layer : layers) {
            out << layer.composition << "\n"
                << layer.probability << "\n"
                << layer.asymmetry << "\n"
                << layer.ruler << "\n";
        }
        for (const auto& line : after_table) out << line << "\n";
        return out.str();
    }
};

// A run context on a temporary working folder, with the log and the key
// input as strings.
class ContextFixture {
public:
    explicit ContextFixture(std::string keys = "")
        : keys_(std::move(keys)),
          context_{log_, keys_, folder_.path(), DataFileLocator({folder_.path()})} {}

    const RunContext& context() const { return context_; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    std::string log() const { return log_.str(); }
    std::istringstream& keys() { return keys_; }

private:
    TempFolder folder_;
    std::ostringstream log_;
    std::istringstream keys_;
    RunContext context_;
};

// The lines of the EngineStop that the call throws (fails the test when it
// throws none).
inline std::vector<std::string> stop_lines(const std::function<void()>& call,
                                           bool* waits = nullptr) {
    try {
        call();
    } catch (const EngineStop& stop) {
        if (waits != nullptr) *waits = stop.wait_for_key();
        return stop.lines();
    }
    ADD_FAILURE() << "expected the run to stop";
    return {};
}

}  // namespace sintrel::testing
