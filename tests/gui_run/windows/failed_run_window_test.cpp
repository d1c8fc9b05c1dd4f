// A run the engine stops early, through the whole program with the real
// engine: a copy of the engine whose data folder lacks the stopping table the
// bundled RBS example needs. The engine names the file and ends with status
// 0; the program must report the failure and keep the last good results.
#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "gui/app/application.h"
#include "gui/forms/Graph.h"
#include "gui/forms/Setscale.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/Target.h"
#include "gui/forms/graph_slot_series.h"
#include "gui/forms/simulation_controller.h"
#include "gui/forms/simulation_controls.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {
namespace {

constexpr int kRunTimeout_ms = 120000;
// The stopping table of 4He that the example's SRIM2011 choice reads.
constexpr const char* kHeliumStoppingFile = "SRIM2011-He.dat";

// The program on a copy of the bundled RBS example, with a copy of the real
// engine and of its data folder in its program folder.
class CopiedEngineProgram {
public:
    CopiedEngineProgram() {
        const std::filesystem::path built(KORVANE_PROGRAM_DIR);
        std::filesystem::copy_file(built / "Sintrel", folders.Program() / "Sintrel");
        std::filesystem::copy(built / "data", folders.Program() / "data",
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path settings = folders.Start() / "rbs-au-si.mei";
        std::filesystem::copy_file(
            std::filesystem::path(KORVANE_SOURCE_DIR) / "examples" / "rbs-au-si.mei", settings);
        korvane.emplace(folders.Context({settings.string()}), dialogs);
        korvane->Show();
        korvane->FormTarget().show();
    }

    void RunToTheEnd() {
        Click(korvane->FormTarget().Controls().ButtonSimulation);
        QTRY_VERIFY_WITH_TIMEOUT(!korvane->Simulation().Running(), kRunTimeout_ms);
    }
    QString Status() { return korvane->FormTarget().RunControls().RunStatus->text(); }
    GraphSlotSeries& GoldSeries() {
        return korvane->FormGraph().ElementSeries(TFormGraph::EnergySpectra, 0);
    }

    ProgramFolders folders;
    ScriptedDialogs dialogs;
    std::optional<KorvaneApplication> korvane;
};

}  // namespace

class FailedRunWindowTest : public QObject {
    Q_OBJECT

private slots:
    void aStoppedRunIsReportedAsFailedAndKeepsTheLastResults();
};

void FailedRunWindowTest::aStoppedRunIsReportedAsFailedAndKeepsTheLastResults() {
    CopiedEngineProgram program;
    program.RunToTheEnd();
    QVERIFY2(program.dialogs.errors.isEmpty(), qPrintable(program.dialogs.errors.join("\n")));
    QCOMPARE(program.Status(), QString(kFinishedStatus));
    QVERIFY(!program.GoldSeries().IsEmpty());
    const std::size_t gold_points = program.GoldSeries().PointCount();

    std::filesystem::remove(program.folders.Program() / "data" / kHeliumStoppingFile);
    program.RunToTheEnd();

    const QString missing = QString("Cannot open file  ") + kHeliumStoppingFile;
    // The engine's own words, in the output as it wrote them...
    QVERIFY(program.korvane->FormSimMsg().SimStdout().toPlainText().contains(missing));
    QCOMPARE(program.Status(), QString(kFailedStatus));
    // ...and as the failure in the Error Messages panel and a message box.
    QVERIFY2(program.korvane->FormSimMsg().SimStderr().toPlainText().contains(missing),
             qPrintable(program.korvane->FormSimMsg().SimStderr().toPlainText()));
    QCOMPARE(program.dialogs.errors.size(), 1);
    QVERIFY(program.dialogs.errors.front().startsWith(kFailedStatus));
    QVERIFY(program.dialogs.errors.front().contains(missing));
    // The chart still shows the first run's spectrum.
    QVERIFY(program.GoldSeries().IsVisible());
    QCOMPARE(program.GoldSeries().PointCount(), gold_points);
    const std::vector<SeriesPoint> gold_drawn = program.GoldSeries().Points();

    // A redraw reads every series again from the result folder: the first
    // run's files are still there, so the same spectrum comes back.
    QTimer::singleShot(0, &program.korvane->ScaleForm(),
                       [&program] { program.korvane->ScaleForm().accept(); });
    Find<QAction>(program.korvane->FormGraph(), "SetScaleMenu")->trigger();
    QVERIFY2(program.dialogs.errors.size() == 1, qPrintable(program.dialogs.errors.join("\n")));
    QVERIFY(program.GoldSeries().IsVisible());
    QCOMPARE(program.GoldSeries().Points(), gold_drawn);
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::FailedRunWindowTest)
#include "failed_run_window_test.moc"
