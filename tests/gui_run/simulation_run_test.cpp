// Simulation runs without windows: a target built in the target model, the
// engine input written into a program folder that holds the real engine,
// the engine started and its results collected.
#include "gui/run/simulation_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/units_and_constants.h"
#include "gui/model/density_list.h"
#include "gui/model/settings_document.h"
#include "gui/model/unsaved_changes.h"
#include "gui/results/readout_physics.h"
#include "gui/results/simulated_series.h"
#include "gui/run/run_error.h"
#include "gui/run/run_messages.h"
#include "gui/run/strag_dat_writer.h"
#include "tests/gui_model/temp_folder.h"
#include "tests/gui_run/silica_run_inputs.h"

namespace korvane {
namespace {

using testing::HeliumRbsParameters;
using testing::kSilicaSettings;
using testing::ReadFile;
using testing::SilicaRunModels;
using testing::TempFolder;
using testing::WriteFile;

class SimulationRunTest : public ::testing::Test, protected SilicaRunModels {
protected:
    // The helium beam on SiO2 again; tests that spoil the inputs case by case
    // call it before each case.
    void SetUp() override {
        parameters = HeliumRbsParameters();
        LoadTarget(kSilicaSettings);
    }

    void LoadTarget(const std::string& settings) {
        target.ApplySettings(SettingsDocument::Parse(settings));
    }

    // The real engine in the program folder (its data files are found beside
    // the real program).
    void InstallEngine() {
        std::filesystem::create_symlink(std::filesystem::path(KORVANE_PROGRAM_DIR) / "Sintrel",
                                        program / "Sintrel");
    }

    RunSetup Inputs() { return RunSetup{settings, run_folder, parameters, target}; }

    // What a refused run must not have touched.
    void ExpectProgramFolderUntouched() {
        for (const char* name : {"strag.dat", "spc", "Korvane.mei", "stdout.txt"}) {
            EXPECT_FALSE(std::filesystem::exists(program / name)) << name;
        }
    }

    std::string PrepareFailure() {
        SimulationRun run(Inputs());
        try {
            run.Prepare();
        } catch (const std::exception& error) {
            EXPECT_EQ(run.Stage(), RunStage::Ready);
            return error.what();
        }
        return "";
    }
};

TEST_F(SimulationRunTest, ARunWritesTheInputRunsTheEngineAndCollectsItsOutput) {
    InstallEngine();
    // Results of an earlier run (of a gold layer) in both folders, and an
    // experimental copy.
    std::filesystem::create_directory(program / "spc");
    WriteFile(program / "spc" / "79.teng", "1 1\n");
    WriteFile(run_folder.Path() / "79.teng", "1 1\n");
    WriteFile(run_folder.Path() / "exp_01.eng", "experiment\n");
    WriteFile(program / "stderr.txt", "errors of an earlier run\n");

    std::vector<std::string> marks;
    const CompletedRun run =
        RunSimulation(Inputs(), [&marks](std::string_view mark) { marks.emplace_back(mark); });

    EXPECT_EQ(run.prepared.elements, (std::vector<std::string>{"Si", "O"}));
    EXPECT_FALSE(run.prepared.slab_warning.has_value());
    EXPECT_EQ(marks, (std::vector<std::string>{"simulation 1", "simulation 2", "simulation 3",
                                               "simulation 4", "simulation 4.1", "simulation 4.2",
                                               "simulation 5", "simulation 6", "simulation 7",
                                               run_folder.Path().string()}));

    // The input the engine read is the one built from the windows.
    const RunSlabPlan plan = target.PlanRunSlabs();
    EXPECT_EQ(ReadFile(program / "strag.dat"),
              StragDatText({parameters, target.Tables(), plan, run.prepared.elements}));
    // The engine read it: its echo file and its output are there.
    EXPECT_NE(ReadFile(program / "strag.chk").find("Key Word Section"), std::string::npos);
    const std::string& output = run.finished.stdout_text;
    EXPECT_EQ(output, ReadFile(program / "stdout.txt"));
    EXPECT_NE(output.find("Version :"), std::string::npos) << output;
    EXPECT_NE(output.find("Simulation Mode"), std::string::npos) << output;
    EXPECT_NE(output.find("RBS"), std::string::npos) << output;
    EXPECT_EQ(run.finished.stderr_text, ReadFile(program / "stderr.txt"));
    EXPECT_EQ(run.finished.scroll_steps, StdoutScrollSteps(CountLines(output)));
    EXPECT_TRUE(std::filesystem::exists(program / "Korvane.mei"));

    // The old results are gone, the engine's folder is copied, the
    // experimental copy stays.
    EXPECT_EQ(run.finished.result_folder, run_folder.Path());
    EXPECT_FALSE(std::filesystem::exists(program / "spc" / "79.teng"));
    EXPECT_FALSE(std::filesystem::exists(run_folder.Path() / "79.teng"));
    EXPECT_TRUE(std::filesystem::exists(run_folder.Path() / "tmp"));
    EXPECT_EQ(ReadFile(run_folder.Path() / "exp_01.eng"), "experiment\n");

    // The program folder is free again.
    EXPECT_NO_THROW(RunLock::Acquire(program.Path()));

    // The depth profiles the engine wrote reach the results window's series
    // through the copied folder: one point per slab, silicon a third and
    // oxygen two thirds of the atoms, down to the layer's 200 Å and its
    // areal density.
    ResultSlots slots;
    SimulatedSeries series;
    ShowRunResults(
        slots, series,
        {run.finished.elements, run.finished.result_folder, parameters.pileup, YieldScale{}, 0});
    const auto slab_count = static_cast<std::size_t>(plan.total_slabs);
    const double slab_thickness = plan.layers.at(0).slab_thickness;  // 1E15 atoms/cm2
    const double fractions[] = {1.0 / 3.0, 2.0 / 3.0};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::vector<SeriesPoint> angstrom =
            series.element[k][TabIndex(ResultsTab::CompositionA)].Points();
        const std::vector<SeriesPoint> atoms =
            series.element[k][TabIndex(ResultsTab::CompositionE15)].Points();
        ASSERT_EQ(angstrom.size(), slab_count) << k;
        ASSERT_EQ(atoms.size(), slab_count) << k;
        for (const SeriesPoint& point : angstrom) EXPECT_NEAR(point.y, fractions[k], 1e-5);
        for (const SeriesPoint& point : atoms) EXPECT_NEAR(point.y, fractions[k], 1e-5);
        // Tops of the slabs in Å: 0 for the first, 200 (N - 1) / N for the
        // last (the engine's isotope masses against the window's standard
        // masses: within 0.5 %).
        EXPECT_EQ(angstrom.front().x, 0.0);
        const double last_top_A = 200.0 * static_cast<double>(slab_count - 1) / slab_count;
        EXPECT_NEAR(angstrom.back().x, last_top_A, last_top_A * 0.005);
        // Middles of the slabs in 1E15 atoms/cm2 (three decimals in the file).
        EXPECT_NEAR(atoms.front().x, slab_thickness / 2, 1e-3);
        EXPECT_NEAR(atoms.back().x, slab_thickness * (static_cast<double>(slab_count) - 0.5), 1e-3);
    }
}

// Kinematic factor E1/E0 of elastic scattering by theta (laboratory frame).
double KinematicFactor(double m1_u, double m2_u, double theta_rad) {
    const double root = std::sqrt(m2_u * m2_u - std::pow(m1_u * std::sin(theta_rad), 2));
    return std::pow((m1_u * std::cos(theta_rad) + root) / (m1_u + m2_u), 2);
}

// The points of a series by energy.
std::map<double, double> ByEnergy(const Series& series) {
    std::map<double, double> points;
    for (const SeriesPoint& point : series.Points()) points[point.x] += point.y;
    return points;
}

double SumOfYields(const Series& series) {
    double sum = 0.0;
    for (const SeriesPoint& point : series.Points()) sum += point.y;
    return sum;
}

TEST_F(SimulationRunTest, TheEngineSpectraReachTheResultSeries) {
    InstallEngine();
    parameters.cross_section = CrossSectionModel::Rutherford;
    parameters.fraction = FractionModel::Fixed;
    parameters.Text(MainEdit::EditFraction) = "1.0";
    const CompletedRun run = RunSimulation(Inputs());
    const RunSlabPlan plan = target.PlanRunSlabs();

    ResultSlots slots;
    SimulatedSeries series;
    ShowRunResults(
        slots, series,
        {run.finished.elements, run.finished.result_folder, parameters.pileup, YieldScale{}, 0});
    const std::size_t energy_tab = TabIndex(ResultsTab::EnergySpectra);
    const std::size_t detail_tab = TabIndex(ResultsTab::EnergyDetail);
    const Series& silicon = series.element[0][energy_tab];
    const Series& oxygen = series.element[1][energy_tab];
    ASSERT_FALSE(silicon.Empty()) << run.finished.stdout_text;
    ASSERT_FALSE(oxygen.Empty());
    ASSERT_FALSE(series.total[0].Empty());
    // No pile-up chosen: no pile-up series.
    EXPECT_TRUE(series.pileup[0].Empty());

    // The total is the sum of the element spectra, channel by channel (each
    // value printed with six decimals).
    const std::map<double, double> si = ByEnergy(silicon);
    const std::map<double, double> o = ByEnergy(oxygen);
    for (const auto& [energy, total] : ByEnergy(series.total[0])) {
        const double sum =
            (si.count(energy) ? si.at(energy) : 0.0) + (o.count(energy) ? o.at(energy) : 0.0);
        EXPECT_NEAR(total, sum, 3e-6 + 1e-9 * total) << energy;
    }
    // One layer: the Detail tab shows one block holding the same counts.
    ASSERT_EQ(series.element[0][detail_tab].curves.size(), 1u);
    EXPECT_NEAR(SumOfYields(series.element[0][detail_tab]), SumOfYields(silicon),
                1e-6 * SumOfYields(silicon));

    // Each element's counts lie just below its surface edge K E0 (a 200 Å
    // film loses some 20 keV; the detector resolution is 13 keV FWHM):
    // 170 degrees from 0 degrees incidence and 10 degrees exit.
    const double theta_rad = 170.0 * sintrel::kLegacyReadoutPi_3_1415926535 / 180.0;
    const double edges_keV[] = {KinematicFactor(4.002603, 27.9769265, theta_rad) * 1500.0,
                                KinematicFactor(4.002603, 15.9949146, theta_rad) * 1500.0};
    const Series* spectra[] = {&silicon, &oxygen};
    for (int k = 0; k < 2; ++k) {
        const std::vector<SeriesPoint> points = spectra[k]->Points();
        const SeriesPoint highest =
            *std::max_element(points.begin(), points.end(),
                              [](const SeriesPoint& a, const SeriesPoint& b) { return a.y < b.y; });
        EXPECT_GT(highest.x, edges_keV[k] - 30.0) << k;
        EXPECT_LT(highest.x, edges_keV[k] + 5.0) << k;
    }

    // Counts of silicon: ions (1 uC) times the Rutherford cross section
    // (barn/sr, at the beam energy: the film is thin) times the solid angle
    // (0.764 msr), the efficiency (0.44) and the silicon atoms (a third of
    // the layer's areal density); 2 % for the energy lost in the film and
    // the isotope mix.
    double areal_density = 0.0;  // 1E15 atoms/cm2
    for (const RunLayerSlabs& layer : plan.layers) {
        areal_density += layer.slab_thickness * static_cast<double>(layer.slab_count);
    }
    const double ions = 1e-6 / 1.602e-19;
    const double sigma_cm2 = RutherfordLab(2, 14, theta_rad, 4.002603, 28.0855, 1500.0) * 1e-24;
    const double expected_counts = ions * sigma_cm2 * 0.764e-3 * 0.44 * areal_density / 3 * 1e15;
    EXPECT_NEAR(SumOfYields(silicon), expected_counts, 0.02 * expected_counts);
}

TEST_F(SimulationRunTest, TheStepsCanBeDrivenOneByOne) {
    InstallEngine();
    SimulationRun run(Inputs());
    EXPECT_EQ(run.Stage(), RunStage::Ready);
    const PreparedRun& prepared = run.Prepare();
    EXPECT_EQ(run.Stage(), RunStage::Prepared);
    EXPECT_EQ(prepared.command.program, program / "Sintrel");
    // While the run goes on, the folder is held.
    EXPECT_THROW(RunLock::Acquire(program.Path()), RunError);
    EngineProcess engine = run.StartEngine();
    EXPECT_EQ(run.Stage(), RunStage::EngineRunning);
    EXPECT_THROW(run.Prepare(), std::logic_error);
    const EngineEnd end = engine.Wait();
    const FinishedRun finished = run.Finish(end);
    EXPECT_EQ(run.Stage(), RunStage::Finished);
    EXPECT_NE(finished.stdout_text.find("Simulation Mode"), std::string::npos);
    EXPECT_NO_THROW(RunLock::Acquire(program.Path()));
}

TEST_F(SimulationRunTest, AnotherCopysRunLeavesTheFolderAlone) {
    InstallEngine();
    const RunLock other = RunLock::Acquire(program.Path());
    EXPECT_EQ(PrepareFailure(), kAnotherCopyRunningMessage);
    ExpectProgramFolderUntouched();
}

TEST_F(SimulationRunTest, ARunThatCannotBeBuiltTouchesNothingAndFreesTheFolder) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::string message_part;
    };
    const Case cases[] = {
        {"an empty target", [this] { LoadTarget(""); }, "no element"},
        {"an energy that is not a number",
         [this] { parameters.Text(MainEdit::Energy) = "1.5 MeV"; }, "Incident Energy '1.5 MeV'"},
        {"a detector value that is not a number",
         [this] { parameters.Text(MainEdit::DetecEfficiency) = "high"; },
         "Detection Efficiency 'high'"},
        {"a layer of more slabs than the engine takes",
         [this] {
             LoadTarget(std::string(kSilicaSettings) + "DepthScale Atoms\nSlab 0 1.0 2600 2600\n");
         },
         "No slab left for layer 1"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.spoil();
        const std::string message = PrepareFailure();
        EXPECT_NE(message.find(c.message_part), std::string::npos) << c.what << ": " << message;
        ExpectProgramFolderUntouched();
        EXPECT_NO_THROW(RunLock::Acquire(program.Path())) << c.what;
    }
}

TEST_F(SimulationRunTest, ALayerCutShortByTheSlabBudgetIsWarnedAbout) {
    LoadTarget(std::string(kSilicaSettings) + "Thick 0 2000000 2.2 1\n");
    SimulationRun run(Inputs());
    const PreparedRun& prepared = run.Prepare();
    EXPECT_EQ(prepared.slab_warning, std::string(kSlabLimitWarning));
}

TEST_F(SimulationRunTest, AnEngineThatCannotBeStartedEndsTheRunWithAMessage) {
    SimulationRun run(Inputs());
    run.Prepare();
    try {
        run.StartEngine();
        ADD_FAILURE() << "an engine that is not there was started";
    } catch (const RunError& error) {
        EXPECT_NE(std::string(error.what()).find("could not be started"), std::string::npos);
    }
    EXPECT_EQ(run.Stage(), RunStage::Finished);
    EXPECT_NO_THROW(RunLock::Acquire(program.Path()));
}

}  // namespace
}  // namespace korvane
