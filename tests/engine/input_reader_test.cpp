/*
 * Tests for reading the run input: each test writes a strag.dat into a fixture folder, runs
 * read_input and usually derive_run_values on a fresh run state, then checks the beam, element
 * columns, slab stack, detector values and log text. Two helpers drive most tests. read returns
 * the filled state and the log for files that should load, and read_stop returns the lines a run
 * stopped with. Every case starts from the default InputFile and changes only the rows it is
 * about, so all other expected values follow from those defaults.
 */
#include "engine/input_reader.h"
#include "engine/derived_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input_messages.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::ContextFixture;
using testing::InputFile;
using testing::make_layer;
using testing::stop_lines;
using testing::write_file;

constexpr double kDegree = 0.01745329251993889;  // radians per degree

// Carries the state out together with the log text, because the fixture that produced the log is
// destroyed when read returns.
struct ReadResult {
    std::unique_ptr<EngineState> state;
    std::string log;
};

// Builds its own ContextFixture, so every call gets a fresh folder and log and nothing carries
// over between reads in one test. derive_run_values runs on the same state right after read_input,
// so tests see read and derived values side by side.
ReadResult read(const InputFile& input) {
    ContextFixture fixture;
    write_file(fixture.folder() / "strag.dat", input.text());
    auto state = make_run_state();
    read_input(fixture.context(), *state);
    derive_run_values(*state, fixture.context().log);
    return {std::move(state), fixture.log()};
}

// Same steps as read, but run inside stop_lines, which returns the lines the run stopped with
// instead of letting the stop end the test.
std::vector<std::string> read_stop(const InputFile& input, std::string* log = nullptr) {
    ContextFixture fixture;
    write_file(fixture.folder() / "strag.dat", input.text());
    auto state = make_run_state();
    auto lines = stop_lines([&] {
        read_input(fixture.context(), *state);
        derive_run_values(*state, fixture.context().log);
    });
    // The log is copied out here, while the fixture still exists; callers that pass no pointer get
    // only the stop lines.
    if (log != nullptr) *log = fixture.log();
    return lines;
}

TEST(ReadInput, FillsTheRunStateFromTheFile) {
    const ReadResult result = read(InputFile{});
    const EngineState& s = *result.state;

    EXPECT_EQ(s.options.mode, SpectrometerMode::Rbs);
    EXPECT_DOUBLE_EQ(s.beam.incident_energy_eV, 2.0e6);
    EXPECT_DOUBLE_EQ(s.beam.z1, 2.0);
    EXPECT_DOUBLE_EQ(s.beam.m1_amu, 4.002603);

    EXPECT_DOUBLE_EQ(s.columns[0].z, 79.0);
    EXPECT_DOUBLE_EQ(s.columns[1].z, 14.0);
    EXPECT_TRUE(is_empty_column(s.columns[2]));
    EXPECT_FALSE(s.columns[0].chosen_mass_amu.has_value());
    EXPECT_DOUBLE_EQ(s.columns[4].equilibrium_ion_fraction, 0.7);
    EXPECT_DOUBLE_EQ(s.columns[4].initial_ion_fraction, 0.9);
    EXPECT_DOUBLE_EQ(s.columns[4].capture_cross_section_1e15_cm2, 0.2);
    EXPECT_DOUBLE_EQ(s.columns[4].exchange_region_1e15_atoms_cm2, 0.5);
    EXPECT_DOUBLE_EQ(s.columns[0].stopping_coefficient, 1.1);
    EXPECT_DOUBLE_EQ(s.columns[1].straggling_coefficient, 1.2);

    // Au: 2 slabs of 5, Si: 3 slabs of 10 (1E15 atoms/cm2).
    ASSERT_EQ(s.slabs.slab_count, 5);
    // first_slab is inclusive and end_slab exclusive: layer 0 covers slabs 0 and 1, layer 1 covers
    // slabs 2 to 4, and each layer starts where the one before ends.
    ASSERT_EQ(s.slabs.layer_count, 2);
    EXPECT_EQ(s.slabs.layers[0].first_slab, 0);
    EXPECT_EQ(s.slabs.layers[0].end_slab, 2);
    EXPECT_EQ(s.slabs.layers[1].first_slab, 2);
    EXPECT_EQ(s.slabs.layers[1].end_slab, 5);
    for (int slab = 0; slab < 5; ++slab) {
        const Slab& sl = s.slabs.slabs[slab];
        const bool gold = slab < 2;
        // Thickness per slab in atoms/cm2: 5 in units of 1E15 gives 5e15 for gold, and 10 gives
        // 1e16 for silicon.
        EXPECT_DOUBLE_EQ(sl.thickness_atoms_cm2, gold ? 5e15 : 1e16) << slab;
        EXPECT_DOUBLE_EQ(sl.density_g_cm3, gold ? 19.32 : 2.33) << slab;
        EXPECT_DOUBLE_EQ(sl.composition[0], gold ? 1.0 : 0.0) << slab;
        EXPECT_DOUBLE_EQ(sl.composition[1], gold ? 0.0 : 1.0) << slab;
        EXPECT_DOUBLE_EQ(sl.close_encounter[3], 1.0) << slab;
        EXPECT_DOUBLE_EQ(sl.asymmetry[9], 1.0) << slab;
    }
    // Slab 5 lies past slab_count 5; a cleared slab here has asymmetry 1.0 and thickness 0.
    EXPECT_DOUBLE_EQ(s.slabs.slabs[5].asymmetry[0], 1.0);  // unused slabs stay cleared
    EXPECT_DOUBLE_EQ(s.slabs.slabs[5].thickness_atoms_cm2, 0.0);

    EXPECT_DOUBLE_EQ(s.beam.incident_angle_rad, 5 * kDegree);
    EXPECT_DOUBLE_EQ(s.beam.emergent_angle_rad, 10 * kDegree);
    // The scattering angle is 180 degrees less the sum of the two angles: 180 − (5 + 10) = 165
    // degrees for the default file.
    EXPECT_DOUBLE_EQ(s.beam.scattering_angle_rad, 3.141592653589 - 15 * kDegree);

    const DetectorSetup& d = s.detector;
    EXPECT_DOUBLE_EQ(d.rbs_resolution_keV, 18.0);
    // In RBS mode the effective resolution is the keV value itself, 18.
    EXPECT_DOUBLE_EQ(d.effective_resolution, 18.0);
    EXPECT_DOUBLE_EQ(d.kev_per_channel, 2.0);
    EXPECT_EQ(d.offset_channel, 100);
    EXPECT_EQ(d.automatic_offset_flag, 1);
    EXPECT_DOUBLE_EQ(d.meis_resolution_dE_over_E, 0.003);
    EXPECT_DOUBLE_EQ(d.toroidal_voltage_kV, 9.3);
    EXPECT_DOUBLE_EQ(d.toroidal_voltage_per_energy_kV_per_keV, 0.1589);
    EXPECT_DOUBLE_EQ(d.caiciss_resolution_ns, 20.0);
    EXPECT_DOUBLE_EQ(d.seconds_per_channel, 10.0e-9);
    EXPECT_DOUBLE_EQ(d.flight_path_cm, 71.0);
    EXPECT_DOUBLE_EQ(d.min_layer_distance_angstrom, 0.5);
    EXPECT_DOUBLE_EQ(d.surface_half_layer_angstrom, 1.0);
    EXPECT_DOUBLE_EQ(d.cutoff_energy_keV, 0.2);
    EXPECT_EQ(d.straggling_model, 1);
    EXPECT_DOUBLE_EQ(d.straggling_ratio, 0.5);
    EXPECT_DOUBLE_EQ(d.emg_ratio, 1.5);
    EXPECT_DOUBLE_EQ(d.target_stopping_coefficient, 1.0);
    EXPECT_DOUBLE_EQ(d.dose_uC, 10.0);
    EXPECT_DOUBLE_EQ(d.solid_angle_sr, 0.002);
    EXPECT_DOUBLE_EQ(d.detection_efficiency, 0.8);
    EXPECT_DOUBLE_EQ(d.sample_detector_distance_mm, 176.0);
    EXPECT_DOUBLE_EQ(d.detector_radius_mm, 9.772);
    EXPECT_DOUBLE_EQ(d.pileup_fraction, 2.3);

    // 10 uC are 1E-5 C / 1.602E-19 C = 6.2421973E13 ions; times 0.8 and 1E-9.
    EXPECT_NEAR(d.ion_count_factor, 49937.578, 1e-3);
    // Without LSLDANG the detector is a single sub-angle at the emergent angle.
    ASSERT_EQ(s.sub_angles.count, 1);
    EXPECT_DOUBLE_EQ(s.sub_angles.entries[0].emergent_angle_rad, 10 * kDegree);
    // Worked number: ion_count_factor 49937.578 × solid angle 0.002 sr = 99.875156.
    EXPECT_NEAR(s.sub_angles.entries[0].yield_factor, 99.875156, 1e-6);

    // No raw-data line: the warning, then an empty line.
    EXPECT_EQ(s.files.raw_data, "NULL");
    EXPECT_EQ(result.log, " Warning.  There is no rawdata file written in strag.dat file.\n\n");
}

TEST(ReadInput, EffectiveResolutionFollowsTheMode) {
    struct Case {
        const char* keywords;
        double expected;
    };
    // RBS: keV; MEIS and SORIS: dE/E; CAICISS: 20 ns over 10 ns per channel.
    for (const Case& c :
         {Case{"RBS", 18.0}, Case{"MEIS", 0.003}, Case{"SORIS", 0.003}, Case{"CAICISS", 2.0}}) {
        InputFile input;
        input.keywords = c.keywords;
        EXPECT_NEAR(read(input).state->detector.effective_resolution, c.expected, 1e-12)
            << c.keywords;
    }
}

// With MEIS named first, the options end up with the Lee cross section and energy-dependent charge
// although neither is named. Pileup stays off although PILON is named, and the lower-case rbs does
// not switch the mode back.
TEST(ReadInput, KeywordDefaultsComeFromTheKeywordLine) {
    InputFile input;
    input.keywords = "MEIS,PILON,rbs";
    const auto state = read(input).state;
    EXPECT_EQ(state->options.mode, SpectrometerMode::Meis);
    EXPECT_FALSE(state->options.pileup);
    EXPECT_EQ(state->options.cross_section, CrossSectionModel::Lee);
    EXPECT_EQ(state->options.charge, ChargeTreatment::EnergyDependent);
}

TEST(ReadInput, MassRowStarsAndMasses) {
    InputFile input;
    // A star leaves chosen_mass_amu empty, which selects the natural isotopes. A number fixes that
    // one mass, and the row ends with the word Mass.
    input.mass_row = "     *,  28.0,     *,     *,     *,     *,     *,     *,     *,     *,  Mass";
    const auto state = read(input).state;
    EXPECT_FALSE(state->columns[0].chosen_mass_amu.has_value());
    EXPECT_EQ(state->columns[1].chosen_mass_amu.value_or(0.0), 28.0);
    EXPECT_FALSE(state->columns[2].chosen_mass_amu.has_value());
}

// Column 1 (Au) graded, column 2 (Si) fixed at 1, so slab fractions are
// g / (g + 1) for the graded value g.
std::vector<double> graded_gold(const std::string& word, int slabs) {
    InputFile input;
    input.layers = {make_layer({word, "1.0"}, "1.0", std::to_string(slabs), "5.0", true)};
    const auto state = read(input).state;
    std::vector<double> values;
    for (int slab = 0; slab < state->slabs.slab_count; ++slab) {
        const double fraction = state->slabs.slabs[slab].composition[0];
        // The composition is stored as g / (g + 1), so f / (1 − f) recovers g: for example f = 1/6
        // gives 0.2.
        values.push_back(fraction / (1.0 - fraction));  // back to g
    }
    return values;
}

TEST(ReadInput, GradedCompositionsSpreadOverTheLayer) {
    // Three slabs over "0.2-0.8" spread linearly from the first value to the last, with 0.5 in the
    // middle.
    const std::vector<double> three = graded_gold("0.2-0.8", 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NEAR(three[0], 0.2, 1e-12);
    EXPECT_NEAR(three[1], 0.5, 1e-12);
    EXPECT_NEAR(three[2], 0.8, 1e-12);

    // Two slabs: both at the top value.
    const std::vector<double> two = graded_gold("0.2-0.8", 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NEAR(two[0], 0.2, 1e-12);
    EXPECT_NEAR(two[1], 0.2, 1e-12);

    // Four points over four slabs land on the points; a parabola through
    // 0.4, 0.1, 0.4 over five slabs gives 0.4, 0.175, 0.1, 0.175, 0.4.
    const std::vector<double> four = graded_gold("0.1-0.3-0.2-0.6", 4);
    EXPECT_NEAR(four[1], 0.3, 1e-12);
    EXPECT_NEAR(four[2], 0.2, 1e-12);
    EXPECT_NEAR(four[3], 0.6, 1e-12);
    const std::vector<double> five = graded_gold("0.4-0.1-0.4", 5);
    const double expected[] = {0.4, 0.175, 0.1, 0.175, 0.4};
    for (int slab = 0; slab < 5; ++slab) EXPECT_NEAR(five[slab], expected[slab], 1e-12) << slab;

    // Close-encounter probabilities are graded the same way, not normalised.
    InputFile input;
    input.layers = {make_layer({"1.0"}, "1.0", "3", "5.0", true, {"0.1-0.3"})};
    const auto state = read(input).state;
    EXPECT_NEAR(state->slabs.slabs[0].close_encounter[0], 0.1, 1e-12);
    EXPECT_NEAR(state->slabs.slabs[1].close_encounter[0], 0.2, 1e-12);
    EXPECT_NEAR(state->slabs.slabs[2].close_encounter[0], 0.3, 1e-12);
}

TEST(ReadInput, CompositionsAreNormalisedPerSlab) {
    InputFile input;
    // Weights 1 and 3 normalise to 1/4 and 3/4, and the 2.0 given for the layer appears as 2E15
    // atoms/cm2 on each slab.
    input.layers = {make_layer({"1.0", "3.0"}, "2.0", "2", "5.0", true)};
    const auto state = read(input).state;
    EXPECT_DOUBLE_EQ(state->slabs.slabs[1].composition[0], 0.25);
    EXPECT_DOUBLE_EQ(state->slabs.slabs[1].composition[1], 0.75);
    EXPECT_DOUBLE_EQ(state->slabs.slabs[1].thickness_atoms_cm2, 2e15);
}

TEST(ReadInput, CompositionInAnEmptyColumnIsWarnedAndCleared) {
    InputFile input;
    // Column 3 has Z 0 but a graded composition.
    input.layers = {make_layer({"1.0", "1.0", "0.2-0.6"}, "1.0", "3", "5.0", true)};
    const ReadResult result = read(input);
    // The warning numbers columns from 1, so the third column is reported as 3.
    EXPECT_EQ(testing::lines_of(result.log).at(0),
              "Warning !!  Composition !=0  for  3 th Element");
    for (int slab = 0; slab < 3; ++slab) {
        EXPECT_DOUBLE_EQ(result.state->slabs.slabs[slab].composition[2], 0.0) << slab;
        // Once column 3 is cleared, the two remaining weights of 1.0 normalise to 0.5 each.
        EXPECT_DOUBLE_EQ(result.state->slabs.slabs[slab].composition[0], 0.5) << slab;
    }
}

// Builds one single-element layer per count. The last argument to make_layer is true only for the
// final layer in the list.
InputFile with_slab_counts(const std::vector<int>& counts) {
    InputFile input;
    input.layers.clear();
    for (std::size_t layer = 0; layer < counts.size(); ++layer) {
        input.layers.push_back(make_layer({"1.0"}, "1.0", std::to_string(counts[layer]), "19.3",
                                          layer + 1 == counts.size()));
    }
    return input;
}

TEST(ReadInput, SlabLimitOf2500) {
    // Exactly 2500 slabs is accepted, whether in one layer or split over several.
    EXPECT_EQ(read(with_slab_counts({2500})).state->slabs.slab_count, 2500);
    EXPECT_EQ(read(with_slab_counts({2000, 499, 1})).state->slabs.slab_count, 2500);

    // 2000 + 501 = 2501 slabs over two layers gives the same two lines as 2501 slabs in one layer.
    EXPECT_EQ(read_stop(with_slab_counts({2000, 501})),
              (std::vector<std::string>{"Error!! # of Slab is over 2501",
                                        "Total Slab is required less than 2500"}));
    EXPECT_EQ(read_stop(with_slab_counts({2501})),
              (std::vector<std::string>{"Error!! # of Slab is over 2501",
                                        "Total Slab is required less than 2500"}));
    // A further layer after 2500 slabs.
    EXPECT_EQ(read_stop(with_slab_counts({2500, 1})),
              (std::vector<std::string>{"Error!! Total Slab <  2500"}));
}

TEST(ReadInput, LayerWithoutSlabsIsRefused) {
    // 0.9 is refused like 0, so a fractional count does not round up to one slab.
    for (const char* count : {"0", "-3", "0.9"}) {
        InputFile input;
        input.layers[1] = make_layer({"0.0", "1.0"}, "10.0", count, "2.33", true);
        const auto lines = read_stop(input);
        ASSERT_EQ(lines.size(), 1u) << count;
        EXPECT_NE(lines[0].find("Layer 2 has no slab"), std::string::npos) << lines[0];
    }
    // A count that is no number is refused as such (it once read as -1).
    InputFile input;
    input.layers[1] = make_layer({"0.0", "1.0"}, "10.0", "abc", "2.33", true);
    const auto lines = read_stop(input);
    ASSERT_EQ(lines.size(), 1u);
    // A word that is no number gets its own message, separate from the no-slab one.
    EXPECT_NE(lines[0].find("number of slabs \"abc\" is not a number"), std::string::npos)
        << lines[0];
}

TEST(ReadInput, ColumnOutsideTheIsotopeTableIsRefused) {
    struct Case {
        const char* z_row;
        const char* message;
    };
    // Columns are numbered from 1 in the messages; 84 and 92 are refused, as are −6 and 0.5, while
    // 0 is accepted because it marks an empty column.
    const Case cases[] = {
        {"79, 92, 0, 0, 0, 0, 0, 0, 0, 0", "Element column 2 has Z = 92"},
        {"79, 14, 0, 0, -6, 0, 0, 0, 0, 0", "Element column 5 has Z = -6"},
        {"79, 14, 0, 0, 0, 0, 0, 0, 0, 84", "Element column 10 has Z = 84"},
        {"0.5, 14, 0, 0, 0, 0, 0, 0, 0, 0", "Element column 1 has Z = 0.5"},
    };
    for (const Case& c : cases) {
        InputFile input;
        input.z_row = c.z_row;
        const auto lines = read_stop(input);
        ASSERT_EQ(lines.size(), 1u) << c.z_row;
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
    InputFile highest;
    highest.z_row = "83, 1, 0, 0, 0, 0, 0, 0, 0, 0";
    // 83 is accepted and is the highest Z these cases show working.
    EXPECT_DOUBLE_EQ(read(highest).state->columns[0].z, 83.0);
}

TEST(ReadInput, FatalInputErrorsStopWithTheirMessages) {
    struct Case {
        const char* name;
        std::function<void(InputFile&)> change;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"density missing",
         [](InputFile& f) { f.layers[0].asymmetry = testing::ten_words({}, "1.0000"); },
         missing_density_lines()},
        {"bad keV/channel line", [](InputFile& f) { f.plus(4) = " 2.0, offset, 1"; },
         channel_line_help()},
        {"bad straggling line with EMG",
         [](InputFile& f) {
             // The third word on line +18 is read as the EMG ratio only when EMG is named; compare
             // StragglingLineWithoutEmgKeepsWhatWasRead, where the same word is passed over.
             f.keywords = "RBS,EMG";
             f.plus(18) = "0, 1.0, x";
         },
         emg_ratio_help()},
        {"EMG ratio 0",
         [](InputFile& f) {
             f.keywords = "RBS,EMG";
             f.plus(18) = "0, 1.0, 0.0";
         },
         emg_ratio_zero_help()},
        {"bad distance/diameter line", [](InputFile& f) { f.plus(21) = "176.0, wide"; },
         detector_geometry_help()},
        {"bad pile-up line with PILON",
         [](InputFile& f) {
             // A bad pile-up line stops the run only with PILON; without it the value reads as 0,
             // as OptionalLinesAtTheEndOfTheFile shows.
             f.keywords = "RBS,PILON";
             f.plus(22) = "strong";
         },
         pileup_fraction_help()},
        {"word that is no number in a value line",
         [](InputFile& f) { f.energy = "2MeV"; },
         {"Input Error! incident energy (keV) \"2MeV\" is not a number (strag.dat, line 4)"}},
        {"file ends before END",
         [](InputFile& f) {
             // With the second layer not marked as the last one and nothing after it, the reader
             // runs out of lines at 32.
             f.layers[1] = make_layer({"0.0", "1.0"}, "10.0", "3", "2.33", false);
             f.after_table.clear();
         },
         {"Error! The file strag.dat ends too early (after line 32)"}},
        {"file ends inside lines +1 to +20",
         [](InputFile& f) { f.after_table.resize(19); },
         {"Error! The file strag.dat ends too early (after line 51)"}},
        {"file without layer blocks",
         [](InputFile& f) {
             f.layers.clear();
             f.after_table.clear();
         },
         {"Error! The file strag.dat ends too early (after line 24)"}},
        {"CAICISS without ns per channel",
         [](InputFile& f) {
             // Line +11 holds the ns per channel; in CAICISS mode it must be above 0, because the
             // effective resolution is divided by it.
             f.keywords = "CAICISS";
             f.plus(11) = "0.0";
         },
         {"Input Error! ns / channel must be above 0 in CAICISS mode"}},
    };
    for (const Case& c : cases) {
        InputFile input;
        c.change(input);
        EXPECT_EQ(read_stop(input), c.expected) << c.name;
    }
}

TEST(ReadInput, MissingInputFileAsksForAKeyPress) {
    ContextFixture fixture;
    auto state = make_run_state();
    state->files.input = FileName("absent.dat");
    bool waits = false;
    // The second argument reports whether the stop waited for a key press before ending.
    EXPECT_EQ(stop_lines([&] { read_input(fixture.context(), *state); }, &waits),
              (std::vector<std::string>{"Cannot open file  absent.dat"}));
    EXPECT_TRUE(waits);
}

TEST(ReadInput, StragglingLineWithoutEmgKeepsWhatWasRead) {
    InputFile input;
    // Without EMG the line keeps model 0 and ratio 0.7, and reading goes on with the next line.
    input.plus(18) = "0, 0.7, x";
    const auto state = read(input).state;
    EXPECT_EQ(state->detector.straggling_model, 0);
    EXPECT_DOUBLE_EQ(state->detector.straggling_ratio, 0.7);
    EXPECT_DOUBLE_EQ(state->detector.target_stopping_coefficient, 1.0);  // next line read as usual
}

TEST(ReadInput, OptionalLinesAtTheEndOfTheFile) {
    // The file ends after the dose line.
    InputFile input;
    // Keeping 20 lines after the table ends the file at the dose line. Radius and pile-up stay 0,
    // and raw data falls back to NULL with the warning.
    input.after_table.resize(20);
    ReadResult result = read(input);
    EXPECT_DOUBLE_EQ(result.state->detector.detector_radius_mm, 0.0);
    EXPECT_DOUBLE_EQ(result.state->detector.pileup_fraction, 0.0);
    EXPECT_EQ(result.state->files.raw_data, "NULL");
    EXPECT_NE(result.log.find("There is no rawdata file written in strag.dat file."),
              std::string::npos);

    // A bad pile-up line without PILON reads as 0.
    InputFile no_pileup;
    no_pileup.plus(22) = "strong";
    EXPECT_DOUBLE_EQ(read(no_pileup).state->detector.pileup_fraction, 0.0);

    // The distance and diameter line ends the file.
    InputFile geometry_last;
    // With 21 lines the distance and diameter line is kept, so the radius is half the 19.544 mm
    // diameter, 9.772.
    geometry_last.after_table.resize(21);
    result = read(geometry_last);
    EXPECT_DOUBLE_EQ(result.state->detector.detector_radius_mm, 9.772);
    EXPECT_DOUBLE_EQ(result.state->detector.pileup_fraction, 0.0);
}

TEST(ReadInput, RawDataLineNamesAFileThatMustExist) {
    ContextFixture fixture;
    InputFile input;
    // The raw-data name is the line after the optional ones, and the named file must exist in the
    // fixture folder.
    input.after_table.push_back("raw.txt");
    write_file(fixture.folder() / "strag.dat", input.text());
    write_file(fixture.folder() / "raw.txt", "1 2\n");
    auto state = make_run_state();
    // This test calls only read_input; no derived values are checked.
    read_input(fixture.context(), *state);
    EXPECT_EQ(state->files.raw_data, "raw.txt");
    // A10, 1X, A30.
    EXPECT_EQ(fixture.log(), " Rawdata : raw.txt                       \n");

    // Same input in a fresh folder without raw.txt: the name is dropped back to NULL and the
    // warning is logged.
    ContextFixture missing;
    write_file(missing.folder() / "strag.dat", input.text());
    auto other = make_run_state();
    read_input(missing.context(), *other);
    EXPECT_EQ(other->files.raw_data, "NULL");
    EXPECT_NE(missing.log().find("Warning."), std::string::npos);
}

TEST(ReadInput, OffsetChannelWithDecimalsIsTruncated) {
    InputFile input;
    // 12.9 is truncated to 12, not rounded, and the third word 2.0 becomes flag 2.
    input.plus(4) = " 2.0, 12.9, 2.0";
    const auto state = read(input).state;
    EXPECT_EQ(state->detector.offset_channel, 12);
    EXPECT_EQ(state->detector.automatic_offset_flag, 2);
}

TEST(ReadInput, NegativeAngleSumTurnsBothAngles) {
    InputFile input;
    // Both angles are negative, with a sum of −15 degrees, so both are turned positive and give
    // the same angles as the default file.
    input.plus(1) = "-5.0, -10.0";
    const auto state = read(input).state;
    EXPECT_DOUBLE_EQ(state->beam.incident_angle_rad, 5 * kDegree);
    EXPECT_DOUBLE_EQ(state->beam.emergent_angle_rad, 10 * kDegree);
    EXPECT_DOUBLE_EQ(state->beam.scattering_angle_rad, 3.141592653589 - 15 * kDegree);
}

TEST(ReadInput, ValueListsRunOverLines) {
    InputFile input;
    // The ten Z values on two lines, the beam line without comma.
    input.z_row = "79 14 0 0 0\n 0 0 0 0 0";
    input.mass_row = "*";  // missing words read as "0" masses: natural isotopes
    input.beam = "2  4.002603";
    const auto state = read(input).state;
    EXPECT_DOUBLE_EQ(state->columns[1].z, 14.0);
    EXPECT_DOUBLE_EQ(state->beam.m1_amu, 4.002603);
    EXPECT_FALSE(state->columns[9].chosen_mass_amu.has_value());
}

TEST(ReadInput, LargeSolidAngleCutsTheDetectorIntoStrips) {
    // 176 mm away, 19.544 mm across, exit at 10 degrees: no strip is hidden
    // by the surface, so the strips add up to the disc's solid angle
    // pi (9.772 mm)^2 / (176 mm)^2 times the ion count factor.
    InputFile input;
    input.keywords = "RBS,LSLDANG";
    const auto state = read(input).state;
    // LSLDANG gives 11 strips here, instead of the single sub-angle.
    ASSERT_EQ(state->sub_angles.count, 11);
    double yield_sum = 0.0;
    for (const SubAngle& entry : state->sub_angles.view()) yield_sum += entry.yield_factor;
    // About 0.00968 sr, against the 0.002 sr the single-angle default uses; the sum must match it
    // to within 0.1 %.
    const double disc_sr = 3.14159265358979 * 9.772 * 9.772 / (176.0 * 176.0);
    EXPECT_NEAR(yield_sum / state->detector.ion_count_factor, disc_sr, 1e-3 * disc_sr);
}

TEST(ReadInput, DiffusionValuesAndCloseEncounterFilesAreTakenIn) {
    // A diffusion value on the first ruler smears the Au/Si interface.
    InputFile diffused;
    // The number after the ruler marks is the diffusion value.
    diffused.layers[0].ruler =
        "------+------+------+------+------+------+------+------+------+-- 2.50";
    const auto state = read(diffused).state;
    // Slab 2, the first silicon slab, gains some gold and slab 1 loses some, so the interface is
    // no longer sharp.
    EXPECT_GT(state->slabs.slabs[2].composition[0], 0.0);
    EXPECT_LT(state->slabs.slabs[1].composition[0], 1.0);

    // Close-encounter files are read after the input file: a missing one
    // stops the run after a key press.
    ContextFixture fixture;
    write_file(fixture.folder() / "strag.dat", InputFile{}.text());
    auto other = make_run_state();
    // read_input opens this file after strag.dat, so a file name that does not exist stops the
    // run.
    other->files.close_encounter_in = FileName("p0000p0000.pcl");
    bool waits = false;
    const auto lines = stop_lines([&] { read_input(fixture.context(), *other); }, &waits);
    EXPECT_EQ(lines, std::vector<std::string>{"Cannot open file  p0000p0000.pcl"});
    EXPECT_TRUE(waits);
}

}  // namespace
}  // namespace sintrel
