// The whole program with the "Simulation" button: the bundled RBS example
// run by the real engine in a program folder of its own, its messages in the
// message window and its spectra read back as the results window reads
// them; and a slow run watched and cancelled through the target window.
#include <signal.h>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/app/application.h"
#include "gui/forms/Debugmessage.h"
#include "gui/forms/Graph.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/Target.h"
#include "gui/forms/simulation_controller.h"
#include "gui/results/simulated_series.h"
#include "gui/run/run_error.h"
#include "gui/run/run_lock.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {
namespace {

constexpr int kRunTimeout_ms = 120000;

// The points of a result file as the window reads a spectrum: every line
// that starts with two numbers.
std::vector<SeriesPoint> FilePoints(const std::filesystem::path& path) {
    std::vector<SeriesPoint> points;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        double x = 0.0;
        double y = 0.0;
        if (std::sscanf(line.c_str(), "%lf %lf", &x, &y) == 2) points.push_back({x, y});
    }
    return points;
}

// A file of the folder by its name in any letter case.
std::filesystem::path FindFile(const std::filesystem::path& folder, const std::string& name) {
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (lower(entry.path().filename().string()) == lower(name)) return entry.path();
    }
    return folder / name;
}

// E1/E0 of elastic scattering through theta (laboratory frame).
double KinematicFactor(double m1_u, double m2_u, double theta_deg) {
    const double theta_rad = theta_deg * std::acos(-1.0) / 180.0;
    const double root = std::sqrt(m2_u * m2_u - std::pow(m1_u * std::sin(theta_rad), 2));
    return std::pow((m1_u * std::cos(theta_rad) + root) / (m1_u + m2_u), 2);
}

// The high-energy edge of a spectrum: the highest energy whose yield is at
// least half the largest yield within `plateau_keV` below the top of the
// spectrum (where it first exceeds 1 % of its maximum).
double HighEdge_keV(const std::vector<SeriesPoint>& points, double plateau_keV) {
    double largest = 0.0;
    for (const SeriesPoint& p : points) largest = std::max(largest, p.y);
    double top = 0.0;
    for (const SeriesPoint& p : points) {
        if (p.y > 0.01 * largest) top = std::max(top, p.x);
    }
    double plateau = 0.0;
    for (const SeriesPoint& p : points) {
        if (p.x >= top - plateau_keV && p.x <= top) plateau = std::max(plateau, p.y);
    }
    double edge = 0.0;
    for (const SeriesPoint& p : points) {
        if (p.y >= 0.5 * plateau) edge = std::max(edge, p.x);
    }
    return edge;
}

bool ProgramFolderFree(const std::filesystem::path& folder) {
    try {
        RunLock::Acquire(folder);
        return true;
    } catch (const RunError&) {
        return false;
    }
}

// The program started with a copy of a bundled settings file, with the
// engine given (the real one or the slow stand-in) in its program folder.
class RunProgram {
public:
    RunProgram(const char* example, const std::filesystem::path& engine) {
        std::filesystem::create_symlink(engine, folders.Program() / "Sintrel");
        const std::filesystem::path settings = folders.Start() / example;
        std::filesystem::copy_file(std::filesystem::path(KORVANE_SOURCE_DIR) / "examples" / example,
                                   settings);
        korvane.emplace(folders.Context({settings.string()}), dialogs);
        korvane->Show();
        Target().show();
    }

    TFormTarget& Target() { return korvane->FormTarget(); }
    QPushButton* SimulationButton() { return Target().Controls().ButtonSimulation; }
    QString Output() { return korvane->FormSimMsg().SimStdout().toPlainText(); }

    ProgramFolders folders;
    ScriptedDialogs dialogs;
    std::optional<KorvaneApplication> korvane;
};

}  // namespace

class SimulationWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theRbsExampleRunsFromTheButtonToTheResults();
    void aRunGoingOnCanBeWatchedAndCancelled();
};

void SimulationWindowTest::theRbsExampleRunsFromTheButtonToTheResults() {
    RunProgram program("rbs-au-si.mei", std::filesystem::path(KORVANE_PROGRAM_DIR) / "Sintrel");
    QVERIFY(program.SimulationButton()->isEnabled());
    Click(program.SimulationButton());
    QTRY_VERIFY_WITH_TIMEOUT(!program.korvane->Simulation().Running(), kRunTimeout_ms);
    QVERIFY2(program.dialogs.errors.isEmpty(), qPrintable(program.dialogs.errors.join("\n")));
    QVERIFY(program.SimulationButton()->isEnabled());

    // The message window shows the engine's output and errors as it wrote them.
    const std::filesystem::path folder = program.folders.Program();
    TFormSimMsg& messages = program.korvane->FormSimMsg();
    QVERIFY(messages.isVisible());
    QCOMPARE(program.Output().toStdString(), ReadFile(folder / "stdout.txt"));
    QVERIFY(program.Output().contains("Simulation Mode"));
    QCOMPARE(messages.SimStderr().toPlainText().toStdString(), ReadFile(folder / "stderr.txt"));
    const QString marks = program.korvane->DebugMessageForm().Text();
    QVERIFY(marks.contains("simulation 1\n"));
    QVERIFY(marks.contains("simulation 7\n"));

    // The results window took the element list.
    TFormGraph& graph = program.korvane->FormGraph();
    QVERIFY(graph.isVisible());
    QCOMPARE(graph.ElementCheckBox(TFormGraph::EnergySpectra, 0).text(), QString("Au"));
    QCOMPARE(graph.ElementCheckBox(TFormGraph::EnergySpectra, 1).text(), QString("Si"));
    QVERIFY(graph.ElementCheckBox(TFormGraph::EnergySpectra, 2).isHidden());

    // The result folder of this copy holds the run's spectra; read as the
    // results window reads them, every series holds the points of its file.
    const std::filesystem::path results = program.korvane->RunDir().Path();
    const std::vector<std::string> names{"Au", "Si"};
    ResultSlots result_slots;
    SimulatedSeries series;
    ShowRunResults(result_slots, series, {names, results, PileupMode::NoPileup, YieldScale{}, 0});
    const std::size_t energy_tab = TabIndex(ResultsTab::EnergySpectra);
    const std::vector<SeriesPoint> gold = FilePoints(results / "79.teng");
    const std::vector<SeriesPoint> silicon = FilePoints(results / "14.teng");
    const std::vector<SeriesPoint> total = FilePoints(FindFile(results, "MEIS.eng"));
    QVERIFY(gold.size() > 10);
    QVERIFY(silicon.size() > 10);
    QVERIFY(total.size() >= silicon.size());
    QVERIFY(series.element[0][energy_tab].Points() == gold);
    QVERIFY(series.element[1][energy_tab].Points() == silicon);
    QVERIFY(series.total[0].Points() == total);

    // 2 MeV helium at 170 degrees: the gold film's edge lies at K E0 (the
    // detector's 18 keV FWHM blurs it symmetrically; 2 keV channels).
    constexpr double kBeam_keV = 2000.0;
    const double gold_edge_keV = KinematicFactor(4.002603, 196.966569, 170.0) * kBeam_keV;
    QVERIFY2(std::abs(HighEdge_keV(gold, 40.0) - gold_edge_keV) < 8.0,
             qPrintable(QString::number(HighEdge_keV(gold, 40.0))));
    // Silicon lies below 100E15 gold atoms/cm2: about 12 keV lost on the way
    // in and 13 keV on the way out (some 120 eV per 1E15 atoms/cm2), so its
    // edge is 15 to 30 keV below K E0 of silicon.
    const double silicon_surface_keV = KinematicFactor(4.002603, 28.0855, 170.0) * kBeam_keV;
    const double silicon_edge_keV = HighEdge_keV(silicon, 60.0);
    QVERIFY2(silicon_edge_keV < silicon_surface_keV - 12.0 &&
                 silicon_edge_keV > silicon_surface_keV - 35.0,
             qPrintable(QString::number(silicon_edge_keV) + " against " +
                        QString::number(silicon_surface_keV)));

    QVERIFY(ProgramFolderFree(folder));
}

void SimulationWindowTest::aRunGoingOnCanBeWatchedAndCancelled() {
    RunProgram program("rbs-au-si.mei", SLOW_ENGINE);
    TFormTarget& target = program.Target();
    const SimulationRunControls& controls = target.RunControls();
    QVERIFY(controls.ButtonCancel->isHidden());
    QVERIFY(controls.RunBusy->isHidden());

    Click(program.SimulationButton());
    // No second run, a busy bar, the wait cursor, and the way out.
    QVERIFY(!program.SimulationButton()->isEnabled());
    QVERIFY(controls.RunBusy->isVisible());
    QCOMPARE(controls.RunStatus->text(), QString(kRunningStatus));
    QCOMPARE(target.cursor().shape(), Qt::WaitCursor);
    QVERIFY(controls.ButtonCancel->isVisible());
    QVERIFY(controls.ButtonCancel->isEnabled());
    QCOMPARE(controls.ButtonCancel->cursor().shape(), Qt::ArrowCursor);

    // The message window is shown and follows the engine.
    QVERIFY(program.korvane->FormSimMsg().isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(program.Output().contains("step 5\n"), kRunTimeout_ms);
    const pid_t engine = std::stoi(ReadFile(program.folders.Program() / "engine.pid"));

    Click(controls.ButtonCancel);
    QVERIFY(!program.korvane->Simulation().Running());
    QVERIFY(::kill(engine, 0) == -1);
    QVERIFY(program.Output().endsWith("Simulation cancelled.\n"));
    QCOMPARE(controls.RunStatus->text(), QString(kCancelledStatus));
    QVERIFY(program.SimulationButton()->isEnabled());
    QVERIFY(controls.ButtonCancel->isHidden());
    QVERIFY(controls.RunBusy->isHidden());
    QCOMPARE(target.cursor().shape(), Qt::ArrowCursor);
    // The results window was given nothing.
    QVERIFY(program.korvane->FormGraph().ElementCheckBox(TFormGraph::EnergySpectra, 0).isHidden());
    QVERIFY(program.dialogs.errors.isEmpty());
    QVERIFY(ProgramFolderFree(program.folders.Program()));
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::SimulationWindowTest)
#include "simulation_window_test.moc"
