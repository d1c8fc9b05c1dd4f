// An R33 table assigned in the Cross Sections window, through the whole
// program with the real engine: the bundled RBS example (2 MeV 4He, 170
// degrees, gold on silicon) with a made-up ratio table for 28Si. The table
// changes the silicon yield where the ion energy lies within it, the run log
// names it, and a table moved away stops the next run with the engine's
// message naming the file.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gui/app/application.h"
#include "gui/forms/Graph.h"
#include "gui/forms/Main.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/Target.h"
#include "gui/forms/cross_sections_window.h"
#include "gui/forms/graph_slot_series.h"
#include "gui/forms/simulation_controller.h"
#include "gui/forms/simulation_controls.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {
namespace {

constexpr int kRunTimeout_ms = 120000;
constexpr int kSiliconSlot = 1;  // the example's elements: Au, Si
// The made-up table: sigma / sigma_Rutherford = 2 from 1900 to 2100 keV.
constexpr double kTableRatio = 2.0;
constexpr double kTableLowest_keV = 1900.0;
// Natural silicon is 92.23 % 28Si (IUPAC abundance): where the table applies
// the silicon yield grows by that fraction of the table's excess.
constexpr double kSilicon28Fraction = 0.9223;

void WriteSilicon28Table(const std::filesystem::path& file, double theta_deg = 170.0) {
    std::ofstream out(file);
    out << "Comment: made up for the tests, not physical data\n"
           "Source: Korvane tests\n"
           "Reaction: 28Si(4He,4He)28Si\n"
           "Masses: 27.977, 4.0026, 4.0026, 27.977\n"
           "Zeds: 14, 2, 2, 14\n"
           "Qvalue: 0, 0, 0, 0, 0\n"
           "Distribution: Energy\n"
        << "Theta: " << theta_deg << "\n"
        << "Units: rr\n"
           "Data:\n"
        << kTableLowest_keV << " 0 " << kTableRatio << " 0\n"
        << "2100 0 " << kTableRatio << " 0\n"
        << "EndData:\n";
}

class ExampleProgram {
public:
    ExampleProgram() {
        // The real engine; it finds its data folder beside the built one.
        std::filesystem::create_symlink(std::filesystem::path(KORVANE_PROGRAM_DIR) / "Sintrel",
                                        folders.Program() / "Sintrel");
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
    std::vector<SeriesPoint> SiliconPoints() {
        return korvane->FormGraph().ElementSeries(TFormGraph::EnergySpectra, kSiliconSlot).Points();
    }
    QStringList CorrectionLines() {
        QStringList lines;
        const QListWidget& list = *korvane->FormTarget().Controls().CrossSectionList;
        for (int row = 0; row < list.count(); ++row) lines << list.item(row)->text();
        return lines;
    }

    ProgramFolders folders;
    ScriptedDialogs dialogs;
    std::optional<KorvaneApplication> korvane;
};

}  // namespace

class CrossSectionRunWindowTest : public QObject {
    Q_OBJECT

private slots:
    void anAssignedTableChangesTheSiliconYieldAndAMovedOneFailsTheRun();
    void tablesAtTwoAnglesAroundTheDetectorAreAddedAndOneAngleTwiceIsRefused();
};

void CrossSectionRunWindowTest::anAssignedTableChangesTheSiliconYieldAndAMovedOneFailsTheRun() {
    ExampleProgram program;
    program.RunToTheEnd();
    QCOMPARE(program.Status(), QString(kFinishedStatus));
    const std::vector<SeriesPoint> rutherford = program.SiliconPoints();
    QVERIFY(!rutherford.empty());
    QVERIFY(program.CorrectionLines().contains("28Si: Rutherford"));

    // Tools, Cross Sections: the folder chosen, its table given to 28Si.
    const std::filesystem::path tables = program.folders.Start() / "tables";
    std::filesystem::create_directory(tables);
    WriteSilicon28Table(tables / "Si28aa170.r33");
    Find<QAction>(program.korvane->MainForm(), "CrossSections1")->trigger();
    TCrossSectionsForm& window = program.korvane->CrossSectionsForm();
    QVERIFY(window.isVisible());
    program.dialogs.files.push_back(QString::fromStdString(tables.string()));
    Click(Find<QPushButton>(window, "FolderButton"));
    QCOMPARE(window.FileTable().rowCount(), 1);
    QCOMPARE(window.FileTable().item(0, 1)->text(), QString("28Si(4He,4He)28Si"));
    window.FileTable().selectRow(0);
    window.IsotopeBox().setCurrentText("28Si");
    Click(&window.AssignButton());
    QVERIFY2(program.dialogs.errors.isEmpty(), qPrintable(program.dialogs.errors.join("\n")));
    QVERIFY(program.korvane->MainModel().Changes().IsModified());
    QVERIFY2(program.CorrectionLines().contains("28Si: 28Si(4He,4He)28Si at 170 deg"),
             qPrintable(program.CorrectionLines().join("\n")));
    QVERIFY(program.CorrectionLines().contains("29Si: Rutherford"));

    program.RunToTheEnd();
    QCOMPARE(program.Status(), QString(kFinishedStatus));
    const QString log = program.korvane->FormSimMsg().SimStdout().toPlainText();
    QVERIFY2(log.contains(" Cross section : 28Si(4He,4He)28Si at 170"), qPrintable(log));
    const std::vector<SeriesPoint> evaluated = program.SiliconPoints();
    QCOMPARE(evaluated.size(), rutherford.size());
    // Where the ion meets silicon at energies within the table (near the
    // silicon edge) the yield grows by the 28Si share of the excess; deeper,
    // below the table's energies, it stays. Points with little yield are
    // left out: the result files round them to six digits.
    const double largest_yield =
        std::max_element(rutherford.begin(), rutherford.end(), [](const auto& a, const auto& b) {
            return a.y < b.y;
        })->y;
    const double expected = 1.0 + (kTableRatio - 1.0) * kSilicon28Fraction;
    int on_table = 0;
    int unchanged = 0;
    for (std::size_t i = 0; i < rutherford.size(); ++i) {
        if (rutherford[i].y < 0.1 * largest_yield) continue;
        const double ratio = evaluated[i].y / rutherford[i].y;
        QVERIFY2(ratio > 1.0 - 1e-6 && ratio < kTableRatio + 1e-6,
                 qPrintable(QString("%1 keV: %2").arg(rutherford[i].x).arg(ratio)));
        if (std::abs(ratio - expected) < 0.002) ++on_table;
        if (std::abs(ratio - 1.0) < 1e-6) ++unchanged;
    }
    QVERIFY2(on_table >= 10, qPrintable(QString::number(on_table)));
    QVERIFY2(unchanged >= 10, qPrintable(QString::number(unchanged)));

    // The table moved away: the engine stops at its input and names the file.
    std::filesystem::rename(tables, program.folders.Start() / "moved");
    program.RunToTheEnd();
    QCOMPARE(program.Status(), QString(kFailedStatus));
    QVERIFY(!program.dialogs.errors.isEmpty());
    QVERIFY2(program.dialogs.errors.back().contains("Si28aa170.r33"),
             qPrintable(program.dialogs.errors.back()));
}

void CrossSectionRunWindowTest::
    tablesAtTwoAnglesAroundTheDetectorAreAddedAndOneAngleTwiceIsRefused() {
    // Tables at 165 and 175 degrees around the example's 170: neither alone
    // serves the run, the two together do (the engine interpolates).
    ExampleProgram program;
    const std::filesystem::path tables = program.folders.Start() / "tables";
    std::filesystem::create_directory(tables);
    WriteSilicon28Table(tables / "a165.r33", 165.0);
    WriteSilicon28Table(tables / "b175.r33", 175.0);
    WriteSilicon28Table(tables / "c165.r33", 165.0);
    Find<QAction>(program.korvane->MainForm(), "CrossSections1")->trigger();
    TCrossSectionsForm& window = program.korvane->CrossSectionsForm();
    program.dialogs.files.push_back(QString::fromStdString(tables.string()));
    Click(Find<QPushButton>(window, "FolderButton"));
    QCOMPARE(window.FileTable().rowCount(), 3);
    window.IsotopeBox().setCurrentText("28Si");
    window.FileTable().selectRow(0);
    Click(&window.AssignButton());
    window.FileTable().selectRow(1);
    Click(&window.AddButton());
    QVERIFY2(program.dialogs.errors.isEmpty(), qPrintable(program.dialogs.errors.join("\n")));
    QVERIFY2(program.CorrectionLines().contains(
                 "28Si: 28Si(4He,4He)28Si at 165 deg and 28Si(4He,4He)28Si at 175 deg"),
             qPrintable(program.CorrectionLines().join("\n")));

    // A second table at 165 degrees: the engine could not tell which to use.
    window.FileTable().selectRow(2);
    Click(&window.AddButton());
    QCOMPARE(program.dialogs.errors.size(), 1);
    QVERIFY2(program.dialogs.errors.back().contains("a165.r33"),
             qPrintable(program.dialogs.errors.back()));

    program.RunToTheEnd();
    QCOMPARE(program.Status(), QString(kFinishedStatus));
    const QString log = program.korvane->FormSimMsg().SimStdout().toPlainText();
    QVERIFY2(log.contains(" Cross section : 28Si(4He,4He)28Si at 165.00") &&
                 log.contains("28Si(4He,4He)28Si at 175.00"),
             qPrintable(log));

    // Assign leaves one file: 165 degrees alone cannot serve 170.
    window.FileTable().selectRow(0);
    Click(&window.AssignButton());
    program.RunToTheEnd();
    QCOMPARE(program.Status(), QString(kFailedStatus));
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::CrossSectionRunWindowTest)
#include "cross_section_run_window_test.moc"
