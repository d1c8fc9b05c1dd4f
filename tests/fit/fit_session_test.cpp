// The desktop program's fit: the current state and loaded spectra made into
// a model, the parameter table's rows, typed ranges and regions of interest,
// and the fitted values taken back into the main-window texts and target
// cells.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/physics_data.h"
#include "fit/fit_error.h"
#include "fit/fit_session.h"
#include "fit/fitter.h"
#include "gui/model/number_text.h"
#include "gui/model/settings_file.h"
#include "gui/model/target_settings.h"

namespace korvane::fit {
namespace {

const std::filesystem::path kSource = KORVANE_SOURCE_DIR;
const std::filesystem::path kRbsSettings = kSource / "examples" / "rbs-au-si.mei";
const std::filesystem::path kRbsMeasured =
    kSource / "examples" / "measured" / "rbs-au-si-measured.dat";

std::string FileText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

FitSessionInput RbsInput(std::vector<FitRange> ranges = {}) {
    const SettingsDocument settings = ReadSettingsDocument(kRbsSettings);
    return {MainParametersOf(settings),
            FileText(kRbsSettings),
            {ReadMeasuredSpectrum(kRbsMeasured, XAxis::Channel)},
            std::move(ranges)};
}

ParameterRow& RowNamed(std::vector<ParameterRow>& rows, const std::string& name) {
    for (ParameterRow& row : rows) {
        if (ParameterNameText(row.parameter.name) == name) return row;
    }
    throw std::runtime_error("no row " + name);
}

TEST(FitSession, RowsOfTheRbsExampleStartAtItsSettingsValuesAndAreHeld) {
    const FitSession session(RbsInput());
    std::vector<ParameterRow> rows = session.DefaultRows();
    // Two one-element layers (no fraction rows), channel data (calibration).
    std::vector<std::string> names;
    for (const ParameterRow& row : rows) names.push_back(ParameterNameText(row.parameter.name));
    EXPECT_EQ(names,
              (std::vector<std::string>{"layer1.thickness", "layer2.thickness", "calibration.gain",
                                        "calibration.offset", "resolution", "charge", "energy"}));
    // The file's values: slab total 100 and 4000 (1E15 atoms/cm2), 2 keV per
    // channel, offset 0, 18 keV, 10 uC, 2000 keV.
    const std::vector<double> settings = {100, 4000, 2, 0, 18, 10, 2000};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_NEAR(rows[i].settings_value, settings[i], 1e-9 * std::max(1.0, settings[i]));
        EXPECT_EQ(rows[i].parameter.start, rows[i].settings_value);
        EXPECT_FALSE(rows[i].parameter.free);
        EXPECT_LE(rows[i].parameter.min, rows[i].parameter.start);
        EXPECT_GE(rows[i].parameter.max, rows[i].parameter.start);
        EXPECT_LT(rows[i].parameter.min, rows[i].parameter.max);
    }
}

TEST(FitSession, KeVRangesOnAChannelSpectrumUseTheSettingsCalibration) {
    // 2 keV per channel, offset 0: 400 .. 1950 keV are channels 200 .. 975
    // (bin middles 401 .. 1951 keV lie in the range from channel 200 to 974);
    // 775 points as the console fitter counts for the same job.
    const FitSession in_range(RbsInput({{400, 1950, XAxis::Energy}}));
    EXPECT_EQ(in_range.Spectra().front().fit_points.size(), 775u);
    // No range: every point.
    const FitSession whole(RbsInput());
    EXPECT_EQ(whole.Spectra().front().fit_points.size(),
              whole.Spectra().front().data.counts.size());
    // A range past the spectrum's end holds no point: refused, file named.
    try {
        FitSession beyond(RbsInput({{90000, 95000, XAxis::Energy}}));
        FAIL() << "a range without points was taken";
    } catch (const FitError& error) {
        EXPECT_NE(std::string(error.what()).find("rbs-au-si-measured.dat"), std::string::npos)
            << error.what();
    }
}

TEST(FitSession, RefusesAFitWithoutSpectraOrFreeParameters) {
    FitSessionInput no_spectra = RbsInput();
    no_spectra.spectra.clear();
    EXPECT_THROW(FitSession{std::move(no_spectra)}, FitError);

    const FitSession session(RbsInput());
    const sintrel::PhysicsData data(sintrel::DataFileLocator({kSource / "data"}));
    EXPECT_THROW((void)session.MakeModel(data, session.DefaultRows()), FitError);
}

TEST(FitSession, AHeldRowWithAnotherStartGoesIntoTheModelAsAFixedParameter) {
    const FitSession session(RbsInput({{400, 1950, XAxis::Energy}}));
    const sintrel::PhysicsData data(sintrel::DataFileLocator({kSource / "data"}));
    std::vector<ParameterRow> rows = session.DefaultRows();
    RowNamed(rows, "layer1.thickness").parameter.free = true;
    RowNamed(rows, "charge").parameter.start = 11;
    const auto model = session.MakeModel(data, rows);
    ASSERT_EQ(model->Parameters().size(), 2u);
    EXPECT_EQ(ParameterNameText(model->Parameters()[1].name), "charge");
    EXPECT_FALSE(model->Parameters()[1].free);
    EXPECT_EQ(model->StartValues()[1], 11);
    // Bounds that exclude the start name the parameter.
    RowNamed(rows, "layer1.thickness").parameter.min = 200;
    try {
        (void)session.MakeModel(data, rows);
        FAIL() << "bounds without the start were taken";
    } catch (const FitError& error) {
        EXPECT_NE(std::string(error.what()).find("layer1.thickness"), std::string::npos)
            << error.what();
    }
}

// The bundled spectrum was simulated for Au 100E15 atoms/cm2 and 10 uC with
// Poisson noise: a fit from 80 and 12 finds them within three of its
// standard deviations, and the accepted state changes only the gold layer's
// thickness cells and the dose text.
TEST(FitSession, FitsTheBundledSpectrumAndTakesTheValuesIntoTheWindows) {
    const FitSession session(RbsInput({{400, 1950, XAxis::Energy}}));
    const sintrel::PhysicsData data(sintrel::DataFileLocator({kSource / "data"}));
    std::vector<ParameterRow> rows = session.DefaultRows();
    ParameterRow& thickness = RowNamed(rows, "layer1.thickness");
    thickness.parameter.free = true;
    thickness.parameter.start = 80;
    ParameterRow& charge = RowNamed(rows, "charge");
    charge.parameter.free = true;
    charge.parameter.start = 12;
    const auto model = session.MakeModel(data, rows);
    const FitResult result = RunFit(*model, FitOptions{});
    ASSERT_TRUE(result.converged) << result.termination;
    const ParameterResult& au = result.values[0];
    const ParameterResult& dose = result.values[1];
    EXPECT_NEAR(au.value, 100.0, 3 * au.uncertainty);
    EXPECT_NEAR(dose.value, 10.0, 3 * dose.uncertainty);
    EXPECT_LT(au.uncertainty, 2.0);
    EXPECT_GT(au.uncertainty, 0.0);

    std::vector<double> values;
    for (const ParameterResult& value : result.values) values.push_back(value.value);
    const std::vector<FitCurve> curves = FitCurves(*model, values);
    ASSERT_EQ(curves.size(), 1u);
    const FitCurve& curve = curves.front();
    ASSERT_EQ(curve.simulated.size(), curve.measured.size());
    std::size_t in_fit = 0;
    for (std::size_t i = 0; i < curve.measured.size(); ++i) {
        const double by_hand =
            (curve.measured[i] - curve.simulated[i]) / std::sqrt(std::max(curve.measured[i], 1.0));
        EXPECT_DOUBLE_EQ(curve.residuals[i], by_hand);
        if (curve.in_fit[i]) ++in_fit;
    }
    EXPECT_EQ(in_fit, 775u);
    // Channel 500 (1001 keV) lies in the silicon plateau: the bin middle is
    // (500 + 0.5) x 2 keV.
    EXPECT_NEAR(curve.energies_keV[500], 1001.0, 1e-9);

    const SettingsDocument settings = session.Settings();
    const MainParameters current = MainParametersOf(settings);
    TargetTables tables;
    ApplyTargetSettings(settings, tables);
    const FittedWindows fitted = FittedWindowsState(*model, values, settings, current, tables);

    MainParameters expected_main = current;
    expected_main.Text(MainEdit::TotalCurrent) = fitted.parameters.Text(MainEdit::TotalCurrent);
    EXPECT_EQ(fitted.parameters, expected_main);
    EXPECT_NEAR(ParseReal(fitted.parameters.Text(MainEdit::TotalCurrent)), dose.value,
                1e-8 * dose.value);
    // The layer's slabs keep their count and take the fitted areal density.
    EXPECT_NEAR(ParseReal(fitted.tables.Slabs(0).total), au.value, 1e-8 * au.value);
    EXPECT_NEAR(ParseReal(fitted.tables.Slabs(0).slab_thickness), au.value / 20, 1e-8 * au.value);
    EXPECT_EQ(fitted.tables.Slabs(0).slab_count, "20");
    EXPECT_NEAR(ParseReal(fitted.tables.Thickness(0).thickness_A), 169.29 * au.value / 100, 1e-6);
    TargetTables expected_tables = fitted.tables;
    expected_tables.Thickness(0) = tables.Thickness(0);
    expected_tables.Slabs(0) = tables.Slabs(0);
    EXPECT_EQ(expected_tables, tables);
}

TEST(FitSession, TypedRangesAreReadAndWrittenBack) {
    struct Case {
        const char* text;
        std::vector<std::pair<double, double>> ranges;
    };
    const std::vector<Case> good = {
        {"", {}},
        {"  ", {}},
        {"400-1950", {{400, 1950}}},
        {" 400 - 1950 ; 2000-2100;", {{400, 1950}, {2000, 2100}}},
        {"1e3-2E+3", {{1000, 2000}}},
        {"-5-10", {{-5, 10}}},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        const std::vector<FitRange> ranges = ParseRangesText(c.text);
        ASSERT_EQ(ranges.size(), c.ranges.size());
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_EQ(ranges[i].from, c.ranges[i].first);
            EXPECT_EQ(ranges[i].to, c.ranges[i].second);
            EXPECT_EQ(ranges[i].unit, XAxis::Energy);
        }
        const std::vector<FitRange> again = ParseRangesText(RangesText(ranges));
        ASSERT_EQ(again.size(), ranges.size());
        for (std::size_t i = 0; i < ranges.size(); ++i) EXPECT_EQ(again[i].from, ranges[i].from);
    }
    for (const char* bad : {"400", "400-", "abc-500", "500-400", "400-400", "1-2; 3"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)ParseRangesText(bad), FitError);
    }
}

TEST(FitSession, RegionsOfTheEnergyChartsBecomeRanges) {
    RegionList regions;
    regions.StartMarking();
    regions.PlaceStartLine(1950, ResultsTab::EnergySpectra);  // dragged to the left
    regions.PlaceEndLine(400, ResultsTab::EnergySpectra);
    regions.StartMarking();
    regions.PlaceStartLine(10, ResultsTab::CompositionE15);  // a depth region
    regions.PlaceEndLine(50, ResultsTab::CompositionE15);
    regions.StartMarking();
    regions.PlaceStartLine(1500, ResultsTab::EnergyDetail);
    regions.PlaceEndLine(1600, ResultsTab::EnergyDetail);
    regions.StartMarking();
    regions.PlaceStartLine(100, ResultsTab::EnergySpectra);  // still being marked
    const std::vector<FitRange> ranges = RangesOfRegions(regions);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].from, 400);
    EXPECT_EQ(ranges[0].to, 1950);
    EXPECT_EQ(ranges[1].from, 1500);
    EXPECT_EQ(ranges[1].to, 1600);
}

TEST(FitSession, DataFilesAreLookedForWhereTheEngineOfTheProgramFolderFindsThem) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("korvane-fit-session-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "elsewhere" / "data");
    std::ofstream(folder / "elsewhere" / "Sintrel") << "";
    std::filesystem::create_directories(folder / "program");
    std::filesystem::create_symlink(folder / "elsewhere" / "Sintrel",
                                    folder / "program" / "Sintrel");
    const std::vector<std::filesystem::path> folders =
        ProgramDataFiles(folder / "program").folders();
    std::filesystem::remove_all(folder);
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], folder / "program");
    EXPECT_EQ(folders[1], folder / "program" / "data");
    EXPECT_EQ(folders[2], std::filesystem::weakly_canonical(folder / "elsewhere") / "data");
}

}  // namespace
}  // namespace korvane::fit
