#include "engine/result_files.h"

#include <gtest/gtest.h>
#include <array>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/element_file_stem.h"
#include "engine/isotope_layer_buffer.h"
#include "engine/result_line_format.h"
#include "engine/total_files.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::lines_of;
using testing::read_file;
using testing::TempFolder;

// `text` right-aligned in `width` characters (a fixed-column field).
std::string field(const std::string& text, int width) {
    return std::string(width > static_cast<int>(text.size()) ? width - text.size() : 0, ' ') + text;
}

// "1X, I5, 1X, Fw.3" and "1X, 1X, Fw.6, 1X, Fw.6" with the numbers given
// as the texts they must read.
std::string channel_line(const std::string& channel, const std::string& yield, int width) {
    return " " + field(channel, 5) + " " + field(yield, width);
}
std::string energy_line(const std::string& energy, const std::string& yield, int width) {
    return "  " + field(energy, width) + " " + field(yield, width);
}

std::unique_ptr<EngineState> state_in_mode(const char* mode) {
    auto state = make_run_state();
    state->options = run_options_from_keywords({mode});
    return state;
}

// RBS and MEIS: E[c] = (c - offset) x keV/channel, rising. With 2 keV per
// channel and offset 100 the middle of channel c is (c - 99.5) x 2 keV.
void linear_scale(EngineState& state, double kev_per_channel = 2.0, int offset = 100) {
    auto& e = state.energy_scale.boundary_energy_eV;
    for (int c = 0; c < kChannelBoundaryCount; ++c) e[c] = (c - offset) * kev_per_channel * 1000;
}

// A falling scale as SORIS and CAICISS have: E[c] = (10000 - c) x 100 eV,
// so the middle of channel c is (9999.5 - c) x 0.1 keV.
void falling_scale(EngineState& state) {
    auto& e = state.energy_scale.boundary_energy_eV;
    for (int c = 0; c < kChannelBoundaryCount; ++c) e[c] = (10000.0 - c) * 100.0;
}

bool holds_non_finite_text(const std::string& text) {
    return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos ||
           text.find("NaN") != std::string::npos || text.find("Inf") != std::string::npos ||
           text.find('*') != std::string::npos;
}

// Every line is empty or holds exactly two numbers, as the readers of the
// desktop program need.
void expect_two_numbers_per_line(const std::filesystem::path& file) {
    for (const std::string& line : lines_of(read_file(file))) {
        if (line.empty()) continue;
        double first = 0, second = 0;
        char rest[2];
        EXPECT_EQ(std::sscanf(line.c_str(), "%lf %lf %1s", &first, &second, rest), 2)
            << file.filename() << ": '" << line << "'";
    }
}

// ---------------------------------------------------------------- stems

TEST(ElementFileStem, TwoDigitsOfZAndALetterOnlyForRepeatedElements) {
    struct Case {
        std::vector<double> z_of_columns;
        std::vector<std::string> stems;  // "" for empty columns
    };
    const std::vector<Case> cases{
        {{8}, {"08"}},
        {{8, 0, 0, 8}, {"08a", "", "", "08b"}},
        {{0, 14, 8, 0, 14}, {"", "14a", "08", "", "14b"}},
        {{1, 79, 14.9}, {"01", "79", "14"}},  // Z is truncated
        {{6, 6, 6, 8, 6}, {"06a", "06b", "06c", "08", "06d"}},
    };
    for (const Case& c : cases) {
        std::array<ElementColumn, kMaxColumns> columns{};
        for (std::size_t i = 0; i < c.z_of_columns.size(); ++i) columns[i].z = c.z_of_columns[i];
        for (std::size_t i = 0; i < c.stems.size(); ++i) {
            if (c.stems[i].empty()) continue;
            EXPECT_EQ(element_file_stem(columns, static_cast<int>(i)), c.stems[i])
                << "column " << i;
        }
    }
    std::array<ElementColumn, kMaxColumns> columns{};
    EXPECT_THROW(element_file_stem(columns, 0), std::invalid_argument);
}

// ---------------------------------------------------------- line layouts

TEST(ResultLineFormat, FieldWidthsOfEveryKindSwitchAboveFiveHundredThousand) {
    struct Case {
        SpectrumFileKind kind;
        double yield;
        const char* yield_3;  // the yield with 3 decimals
        const char* yield_6;  // the yield with 6 decimals
        int channel_width;    // of the yield on the channel axis
        int energy_width;     // of both numbers on the energy axis
    };
    const std::vector<Case> cases{
        {SpectrumFileKind::Element, 500000.0, "500000.000", "500000.000000", 13, 13},
        {SpectrumFileKind::Element, 500000.001, "500000.001", "500000.001000", 18, 18},
        {SpectrumFileKind::Layer, 500000.0, "500000.000", "500000.000000", 13, 13},
        {SpectrumFileKind::Layer, 500000.001, "500000.001", "500000.001000", 20, 20},
        {SpectrumFileKind::IsotopeLayer, 500000.001, "500000.001", "500000.001000", 10, 13},
        {SpectrumFileKind::Total, 500000.0, "500000.000", "500000.000000", 12, 13},
        {SpectrumFileKind::Total, 500000.001, "500000.001", "500000.001000", 17, 18},
        {SpectrumFileKind::Total, 12.5, "12.500", "12.500000", 12, 13},
        {SpectrumFileKind::Element, 0.0, "0.000", "0.000000", 13, 13},
    };
    for (const Case& c : cases) {
        const LineForm form = line_form_for_yield(c.kind, c.yield);
        EXPECT_EQ(channel_axis_line(c.kind, form, 7, c.yield),
                  channel_line("7", c.yield_3, c.channel_width))
            << c.yield;
        EXPECT_EQ(energy_axis_line(c.kind, form, 11.0, c.yield),
                  energy_line("11.000000", c.yield_6, c.energy_width))
            << c.yield;
    }
}

TEST(ResultLineFormat, TooWideValuesGrowTheirFieldAndNonFiniteValuesAreRefused) {
    // ".ispc" has F10.3 only: 1000000 needs 11 characters and gets them.
    EXPECT_EQ(channel_axis_line(SpectrumFileKind::IsotopeLayer, LineForm::Narrow, 3, 1000000.0),
              "     3 1000000.000");
    EXPECT_EQ(channel_axis_line(SpectrumFileKind::IsotopeLayer, LineForm::Narrow, 3, 12345678.5),
              "     3 12345678.500");
    // A yield too large even for the wide field.
    EXPECT_EQ(channel_axis_line(SpectrumFileKind::Total, LineForm::Wide, 3, 1.0e15),
              "     3 1000000000000000.000");
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(channel_axis_line(SpectrumFileKind::Element, LineForm::Narrow, 1, bad),
                     std::domain_error);
        EXPECT_THROW(energy_axis_line(SpectrumFileKind::Element, LineForm::Narrow, 1.0, bad),
                     std::domain_error);
        EXPECT_THROW(energy_axis_line(SpectrumFileKind::Element, LineForm::Narrow, bad, 1.0),
                     std::domain_error);
    }
}

// ------------------------------------------------------ spectrum writing

struct WrittenSpectrum {
    std::vector<std::string> channels;
    std::vector<std::string> energies;
};

WrittenSpectrum written(const EngineState& state, std::span<const double> values,
                        SpectrumFileKind kind) {
    std::ostringstream channels, energies;
    write_spectrum_lines(values, spectrum_axes(state), kind, "test spectrum", channels, energies);
    return {lines_of(channels.str()), lines_of(energies.str())};
}

TEST(SpectrumLines, RbsRangeSignAndFormPerLine) {
    // RBS accumulators are negative; the written yields are not. Channel 106
    // is empty but inside the range; 100 and 200 are outside it.
    auto state = state_in_mode("RBS");
    linear_scale(*state);
    std::array<double, kChannelBoundaryCount> values{};
    values[105] = -10.0;
    values[107] = -600000.25;
    values[108] = -0.5;
    const WrittenSpectrum out = written(*state, values, SpectrumFileKind::Element);
    EXPECT_EQ(out.channels,
              (std::vector<std::string>{"   105        10.000", "   106         0.000",
                                        "   107         600000.250", "   108         0.500"}));
    EXPECT_EQ(out.energies,
              (std::vector<std::string>{
                  "      11.000000     10.000000", "      13.000000      0.000000",
                  energy_line("15.000000", "600000.250000", 18), "      17.000000      0.500000"}));
}

TEST(SpectrumLines, FallingScalesKeepTheirSignAndCaicissCountsInTens) {
    // SORIS and CAICISS accumulators are positive and written unchanged.
    for (const char* mode : {"CAICISS", "SORIS"}) {
        auto state = state_in_mode(mode);
        falling_scale(*state);
        std::array<double, kChannelBoundaryCount> values{};
        values[0] = 1.0;
        values[2] = 2.25;
        const WrittenSpectrum out = written(*state, values, SpectrumFileKind::Element);
        const bool caiciss = std::string(mode) == "CAICISS";
        EXPECT_EQ(out.channels,
                  (std::vector<std::string>{channel_line("0", "1.000", 13),
                                            channel_line(caiciss ? "10" : "1", "0.000", 13),
                                            channel_line(caiciss ? "20" : "2", "2.250", 13)}))
            << mode;
        EXPECT_EQ(out.energies[0], energy_line("999.950000", "1.000000", 13)) << mode;
        EXPECT_EQ(out.energies[2], energy_line("999.750000", "2.250000", 13)) << mode;
    }
}

TEST(SpectrumLines, OnlyChannelsOfTheModeAreWritten) {
    // SORIS stops at channel 511, the others at 8191; counts that landed
    // past the scale (channel 8192 of the accumulators) are never written.
    struct Case {
        const char* mode;
        int last_in_range;
        int beyond;
    };
    for (const Case& c : {Case{"SORIS", 511, 512}, Case{"RBS", 8191, 8192}}) {
        auto state = state_in_mode(c.mode);
        linear_scale(*state);
        std::array<double, kChannelBoundaryCount> values{};
        values[c.last_in_range - 1] = -3.0;
        values[c.last_in_range] = -4.0;
        values[c.beyond] = -5.0;
        const WrittenSpectrum out = written(*state, values, SpectrumFileKind::Element);
        ASSERT_EQ(out.channels.size(), 2u) << c.mode;
        EXPECT_EQ(out.channels[1].substr(1, 5), field(std::to_string(c.last_in_range), 5));
    }
    auto state = state_in_mode("RBS");
    std::array<double, kChannelBoundaryCount> empty{};
    const WrittenSpectrum out = written(*state, empty, SpectrumFileKind::Element);
    EXPECT_TRUE(out.channels.empty());
    EXPECT_TRUE(out.energies.empty());
}

TEST(SpectrumLines, NonFiniteYieldIsRefusedNamingTheSpectrum) {
    auto state = state_in_mode("MEIS");
    linear_scale(*state);
    std::array<double, kChannelBoundaryCount> values{};
    values[10] = -1.0;
    values[12] = std::numeric_limits<double>::quiet_NaN();
    std::ostringstream channels, energies;
    try {
        write_spectrum_lines(values, spectrum_axes(*state), SpectrumFileKind::Element,
                             "element spectrum 14", channels, energies);
        ADD_FAILURE() << "a NaN yield was written";
    } catch (const std::domain_error& error) {
        EXPECT_NE(std::string(error.what()).find("element spectrum 14"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("channel 12"), std::string::npos);
    }
    EXPECT_FALSE(holds_non_finite_text(channels.str() + energies.str()));
}

// ------------------------------------------------- the files of a column

// Gold in column 1 and silicon in columns 2 and 3 (two silicon columns):
// stems 79, 14a, 14b.
std::unique_ptr<EngineState> three_column_rbs_state(int layer_count) {
    auto state = state_in_mode("RBS");
    linear_scale(*state);
    state->columns[0].z = 79;
    state->columns[1].z = 14;
    state->columns[2].z = 14;
    state->slabs.layer_count = layer_count;
    return state;
}

TEST(ColumnFiles, ElementAndLayerFilesWithOneBlockPerLayer) {
    TempFolder folder;
    auto state = three_column_rbs_state(3);
    state->spectra.element[2][120] = -7.0;
    state->spectra.element[2][121] = -8.0;
    state->spectra.layer[0][120] = -7.0;  // layer 2 has no counts
    state->spectra.layer[2][121] = -8.0;

    ColumnSpectra column;
    collect_column_spectra(*state, 2, column);
    write_column_files(column, spectrum_axes(*state), folder.path());

    const auto path = [&](const char* name) { return folder.path() / name; };
    EXPECT_EQ(lines_of(read_file(path("14b.tspc"))),
              (std::vector<std::string>{"   120         7.000", "   121         8.000"}));
    EXPECT_EQ(lines_of(read_file(path("14b.teng"))),
              (std::vector<std::string>{"      41.000000      7.000000",
                                        "      43.000000      8.000000"}));
    EXPECT_EQ(read_file(path("14b.spc")), "   120         7.000\n\n\n   121         8.000\n\n");
    EXPECT_EQ(read_file(path("14b.eng")),
              "      41.000000      7.000000\n\n\n      43.000000      8.000000\n\n");
    // The isotope files are written with the others; blocks come from the slab pass.
    EXPECT_TRUE(std::filesystem::exists(path("14b.ispc")));
    EXPECT_EQ(read_file(path("14b.ieng")), "");

    // The layer spectra are cleared for the next column.
    EXPECT_EQ(state->spectra.layer[0][120], 0.0);
    EXPECT_EQ(state->spectra.layer[2][121], 0.0);
}

TEST(ColumnFiles, OnlyTheFirstFiftyLayersGetABlock) {
    TempFolder folder;
    auto state = three_column_rbs_state(52);
    state->spectra.layer[49][130] = -1.0;
    ColumnSpectra column;
    collect_column_spectra(*state, 0, column);
    write_column_files(column, spectrum_axes(*state), folder.path());
    const auto lines = lines_of(read_file(folder.path() / "79.spc"));
    ASSERT_EQ(lines.size(), 51u);  // 49 empty blocks, one line and its empty line
    EXPECT_EQ(lines[49], "   130         1.000");
    EXPECT_EQ(lines[50], "");
}

TEST(ColumnFiles, ElementBelowTheCutOffLeavesEmptyFilesAndEmptyBlocks) {
    TempFolder folder;
    auto state = three_column_rbs_state(2);
    ColumnSpectra column;
    collect_column_spectra(*state, 0, column);
    clear_isotope_layer_buffer(state->spectra);
    finish_isotope_layer_buffer(*state, column);
    write_column_files(column, spectrum_axes(*state), folder.path());
    EXPECT_EQ(read_file(folder.path() / "79.tspc"), "");
    EXPECT_EQ(read_file(folder.path() / "79.teng"), "");
    EXPECT_EQ(read_file(folder.path() / "79.spc"), "\n\n");
    EXPECT_EQ(read_file(folder.path() / "79.eng"), "\n\n");
    EXPECT_EQ(read_file(folder.path() / "79.ispc"), "\n");
    EXPECT_EQ(read_file(folder.path() / "79.ieng"), "\n");
}

TEST(ColumnFiles, FolderThatCannotTakeTheFilesIsAnError) {
    TempFolder folder;
    auto state = three_column_rbs_state(1);
    ColumnSpectra column;
    collect_column_spectra(*state, 0, column);
    EXPECT_THROW(write_column_files(column, spectrum_axes(*state), folder.path() / "missing"),
                 std::runtime_error);
}

// --------------------------------------------------- isotope-layer blocks

// Adds a slab contribution of `counts` (accumulated sign) on one channel to
// the isotope-layer buffer, as the slab pass does.
void add_slab(SpectrumStore& spectra, int channel, double counts) {
    spectra.slab_contribution.clear();
    spectra.slab_contribution[channel] = counts;
    spectra.slab_first_channel = channel;
    spectra.slab_last_channel = channel;
    add_slab_to_isotope_layer_buffer(spectra);
}

// Layers of slabs [0, 2), [2, 4), [4, 6).
void three_layers_of_two_slabs(SlabTable& table) {
    table.layer_count = 3;
    table.slab_count = 6;
    for (int layer = 0; layer < 3; ++layer) table.layers[layer] = {2 * layer, 2 * layer + 2, {}};
}

// What the slab pass gives for one slab: counts on one channel, or a
// channel of -1 for a slab it skips (element absent or below the cut-off).
struct SlabHit {
    int channel;
    double counts;
};

// One isotope pass over the slabs, in the order the slab pass keeps the
// isotope-layer buffer.
void isotope_pass(EngineState& state, ColumnSpectra& column,
                  const std::vector<SlabHit>& processed) {
    clear_isotope_layer_buffer(state.spectra);
    for (int slab = 0; slab < static_cast<int>(processed.size()); ++slab) {
        if (processed[slab].channel < 0) continue;
        if (is_first_slab_of_layer(state.slabs, slab)) flush_isotope_layer_buffer(state, column);
        add_slab(state.spectra, processed[slab].channel, processed[slab].counts);
    }
    finish_isotope_layer_buffer(state, column);
}

TEST(IsotopeLayerBlocks, OneBlockPerContributingLayerAndOneAtTheEndOfEachPass) {
    TempFolder folder;
    auto state = three_column_rbs_state(3);
    three_layers_of_two_slabs(state->slabs);
    ColumnSpectra column;
    column.file_stem = "79";

    // Isotope 1: every slab processed: layers 1 and 2 flush at the next
    // layer's first slab, layer 3 is the block at the end of the pass.
    isotope_pass(*state, column,
                 {{200, -1}, {201, -2}, {202, -3}, {202, -4}, {203, -5}, {203, -6}});
    // Isotope 2: absent from layer 1 and from the first slab of layer 3, so
    // layer 3's counts join layer 2's block; the pass ends with that block.
    isotope_pass(*state, column, {{-1, 0}, {-1, 0}, {210, -1}, {211, -1}, {-1, 0}, {211, -2}});
    // Isotope 3: below the cut-off everywhere: only the ending empty block.
    isotope_pass(*state, column, {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}});
    write_column_files(column, spectrum_axes(*state), folder.path());

    const std::vector<std::string> isotope_1{channel_line("200", "1.000", 10),
                                             channel_line("201", "2.000", 10),
                                             "",
                                             channel_line("202", "7.000", 10),
                                             "",
                                             channel_line("203", "11.000", 10),
                                             ""};
    const std::vector<std::string> isotope_2{channel_line("210", "1.000", 10),
                                             channel_line("211", "3.000", 10), ""};
    const std::vector<std::string> isotope_3{""};
    std::vector<std::string> expected = isotope_1;
    expected.insert(expected.end(), isotope_2.begin(), isotope_2.end());
    expected.insert(expected.end(), isotope_3.begin(), isotope_3.end());
    EXPECT_EQ(lines_of(read_file(folder.path() / "79.ispc")), expected);
    const auto energies = lines_of(read_file(folder.path() / "79.ieng"));
    ASSERT_EQ(energies.size(), 11u);
    EXPECT_EQ(energies[0], "     201.000000      1.000000");
    EXPECT_EQ(energies[2], "");
}

TEST(IsotopeLayerBlocks, ContributionPastTheLastChannelStaysOutOfTheBuffer) {
    // A peak may reach boundary 8192 of the scale; the buffer has channels
    // 0 to 8191 only.
    SpectrumStore spectra;
    spectra.slab_contribution[8191] = -1.0;
    spectra.slab_contribution[8192] = -2.0;
    spectra.slab_first_channel = 8191;
    spectra.slab_last_channel = 8192;
    add_slab_to_isotope_layer_buffer(spectra);
    EXPECT_EQ(spectra.isotope_layer[8191], -1.0);
    EXPECT_EQ(spectra.isotope_layer_sum, -1.0);
}

TEST(IsotopeLayerBlocks, LargeYieldIsWrittenWhole) {
    auto state = three_column_rbs_state(1);
    SpectrumStore& spectra = state->spectra;
    spectra.isotope_layer[150] = -1234567.8916;
    std::ostringstream channels, energies;
    write_isotope_block(nonempty_part(spectra.isotope_layer.reached_values(), 8191),
                        spectrum_axes(*state), channels, energies);
    EXPECT_EQ(channels.str(), "   150 1234567.892\n\n");
    EXPECT_EQ(energies.str(), "     101.000000 1234567.891600\n\n");
}

// ------------------------------------------------------------ total files

struct TotalFiles {
    std::vector<std::string> spc, eng, spup, epup;
};

TotalFiles total_files_of(EngineState& state) {
    TempFolder folder;
    RunResult result;
    result.mode = state.options.mode;
    result.boundary_energy_eV.assign(state.energy_scale.boundary_energy_eV.begin(),
                                     state.energy_scale.boundary_energy_eV.end());
    collect_totals(state, result);
    write_total_files(result, folder.path());
    TotalFiles files;
    for (auto [name, lines] :
         {std::pair{"meis.spc", &files.spc}, std::pair{"meis.eng", &files.eng},
          std::pair{"meis.spup", &files.spup}, std::pair{"meis.epup", &files.epup}}) {
        const auto path = folder.path() / name;
        EXPECT_TRUE(std::filesystem::exists(path)) << name;
        EXPECT_FALSE(holds_non_finite_text(read_file(path))) << name;
        expect_two_numbers_per_line(path);
        *lines = lines_of(read_file(path));
    }
    return files;
}

TEST(TotalFiles, SumOfTheElementSpectraAndEmptyPileupFilesWithoutPilon) {
    auto state = state_in_mode("MEIS");
    linear_scale(*state);
    state->spectra.element[0][300] = -1.5;
    state->spectra.element[4][300] = -2.0;
    state->spectra.element[4][302] = -600000.0;
    state->spectra.element[9][8192] = -50.0;  // past the scale: not part of the total's range

    const TotalFiles files = total_files_of(*state);
    EXPECT_EQ(files.spc, (std::vector<std::string>{"   300        3.500", "   301        0.000",
                                                   "   302        600000.000"}));
    EXPECT_EQ(files.eng, (std::vector<std::string>{
                             "     401.000000      3.500000", "     403.000000      0.000000",
                             energy_line("405.000000", "600000.000000", 18)}));
    EXPECT_TRUE(files.spup.empty());
    EXPECT_TRUE(files.epup.empty());
    EXPECT_EQ(state->spectra.total[300], 3.5);  // the total holds written yields
}

TEST(TotalFiles, EmptyTargetStillCreatesAllFourFiles) {
    for (const char* pileup : {"PILOFF", "PILON"}) {
        auto state = state_in_mode("RBS");
        state->options.pileup = std::string_view(pileup) == "PILON";
        linear_scale(*state);
        const TotalFiles files = total_files_of(*state);
        EXPECT_TRUE(files.spc.empty() && files.eng.empty() && files.spup.empty() &&
                    files.epup.empty())
            << pileup;
    }
}

TEST(TotalFiles, PileupRunsToTwiceTheLastChannel) {
    // T(10) = 100, T(11) = 300 counts, Y = 5: S = 400 and P(M) = C(M) / S x
    // 5E-3 with C(20) = 100^2, C(21) = 2 x 100 x 300, C(22) = 300^2:
    // P(20) = 0.125, P(21) = 0.75, P(22) = 1.125. Each pile-up count is taken
    // from both channels that formed it: D(10) = 2 x 0.125 + 0.75 = 1,
    // D(11) = 0.75 + 2 x 1.125 = 3.
    auto state = state_in_mode("RBS");
    state->options.pileup = true;
    state->detector.pileup_fraction = 5.0;
    linear_scale(*state, 1.0, 0);  // channel c is (c + 0.5) keV in its middle
    state->spectra.element[1][10] = -100.0;
    state->spectra.element[1][11] = -300.0;

    const TotalFiles files = total_files_of(*state);
    ASSERT_EQ(files.spc.size(), 13u);  // channels 10 .. 22
    ASSERT_EQ(files.spup.size(), 13u);
    const std::vector<std::pair<int, const char*>> corrected{
        {10, "99.000"}, {11, "297.000"}, {12, "0.000"}, {19, "0.000"},
        {20, "0.125"},  {21, "0.750"},   {22, "1.125"}};
    for (const auto& [channel, yield] : corrected) {
        EXPECT_EQ(files.spc[channel - 10], channel_line(std::to_string(channel), yield, 12));
    }
    const std::vector<std::pair<int, const char*>> piled{
        {10, "0.000"}, {11, "0.000"}, {20, "0.125"}, {21, "0.750"}, {22, "1.125"}};
    for (const auto& [channel, yield] : piled) {
        EXPECT_EQ(files.spup[channel - 10], channel_line(std::to_string(channel), yield, 12));
    }
    EXPECT_EQ(files.eng[0], energy_line("10.500000", "99.000000", 13));
    EXPECT_EQ(files.epup[12], energy_line("22.500000", "1.125000", 13));
}

TEST(TotalFiles, PileupBeyondTheLastChannelOfTheScale) {
    // 1000 counts in channel 8000, Y = 10: P(16000) = 1000 x 1000 / 1000 x
    // 0.01 = 10 and D(8000) = 20. Channels 8192 .. 16000 lie past the scale:
    // no direct yield, energies continue the 2 keV channels: the middle of
    // channel c is (c - 99.5) x 2 keV, 31801 keV for channel 16000.
    auto state = state_in_mode("RBS");
    state->options.pileup = true;
    state->detector.pileup_fraction = 10.0;
    linear_scale(*state);
    state->spectra.element[0][8000] = -1000.0;
    state->spectra.element[0][8192] = -77.0;  // counts past the scale are no direct yield

    const TotalFiles files = total_files_of(*state);
    ASSERT_EQ(files.spc.size(), 8001u);
    EXPECT_EQ(files.spc.front(), channel_line("8000", "980.000", 12));
    EXPECT_EQ(files.spc[192], channel_line("8192", "0.000", 12));
    EXPECT_EQ(files.spc.back(), channel_line("16000", "10.000", 12));
    EXPECT_EQ(files.eng[191], energy_line("16183.000000", "0.000000", 13));  // channel 8191
    EXPECT_EQ(files.eng[192], energy_line("16185.000000", "0.000000", 13));  // channel 8192
    EXPECT_EQ(files.eng.back(), energy_line("31801.000000", "10.000000", 13));
    EXPECT_EQ(files.epup.back(), energy_line("31801.000000", "10.000000", 13));
}

TEST(TotalFiles, PileupLinesTakeTheirFormFromTheUncorrectedTotal) {
    // T(10) = 500001 (wide), Y = 10: P(20) = 5000.01 and D(10) = 10000.02, so
    // channel 10 writes 490000.98 in the wide form and channel 20, with no
    // direct yield, 5000.01 in the narrow form.
    auto state = state_in_mode("RBS");
    state->options.pileup = true;
    state->detector.pileup_fraction = 10.0;
    linear_scale(*state, 1.0, 0);
    state->spectra.element[0][10] = -500001.0;

    const TotalFiles files = total_files_of(*state);
    ASSERT_EQ(files.spc.size(), 11u);
    EXPECT_EQ(files.spc[0], channel_line("10", "490000.980", 17));
    EXPECT_EQ(files.spup[0], channel_line("10", "0.000", 17));
    EXPECT_EQ(files.eng[0], energy_line("10.500000", "490000.980000", 18));
    EXPECT_EQ(files.spc[10], channel_line("20", "5000.010", 12));
    EXPECT_EQ(files.epup[10], energy_line("20.500000", "5000.010000", 13));
}

}  // namespace
}  // namespace sintrel
