// Measured spectra reaching the results window through the whole program:
// several files chosen in "Load" merged into one, "Save All to Dir", the
// main window's settings "Load" bringing the spectra a settings file lists,
// and a data file named on the command line; the results window's other
// menu entries and "Sum" reaching the program's controllers.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "gui/app/application.h"
#include "gui/forms/Graph.h"
#include "gui/forms/Main.h"
#include "gui/forms/Ndose.h"
#include "gui/forms/Readexpdata.h"
#include "gui/forms/Setexpdata.h"
#include "gui/forms/Summation.h"
#include "gui/forms/graph_regions.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

#include "tests/gui_forms/xy_file_points.h"

namespace korvane::testing {

namespace {

namespace fs = std::filesystem;

// An energy spectrum: a header line "Dose <dose>", then "x counts" for x
// from first to last keV in steps of step keV, counts = counts_per_keV * x.
void WriteEnergyFile(const fs::path& path, const std::string& dose, int first_keV, int last_keV,
                     int step_keV, double counts_per_keV) {
    std::ofstream file(path);
    file << "Dose " << dose << "\n";
    for (int x = first_keV; x <= last_keV; x += step_keV) {
        file << x << " " << counts_per_keV * x << "\n";
    }
}

std::optional<double> YAt(const std::vector<SeriesPoint>& points, double x) {
    for (const SeriesPoint& point : points) {
        if (std::abs(point.x - x) < 1e-9) return point.y;
    }
    return std::nullopt;
}

constexpr double kTolerance = 1e-6;

}  // namespace

class ExpWiringTest : public QObject {
    Q_OBJECT

private slots:
    void twoFilesWithTouchingRangesAreMergedAndLoadedAsOne();
    void oneChosenFileIsLoadedWithoutTheMergeWindow();
    void cancellingTheMergeWindowLoadsNothing();
    void saveAllCopiesTheUsefulResultFiles();
    void cancellingTheFolderChooserSavesNothing();
    void loadingASettingsFileBringsItsSpectra();
    void aDataFileOnTheCommandLineIsLoaded();
    void aSettingsFileNameIsNeverReadAsASpectrum();
    void theToolsMenuOpensTheExpDataSettings();
    void chartMenusAndSumReachTheirControllers();
};

void ExpWiringTest::twoFilesWithTouchingRangesAreMergedAndLoadedAsOne() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    korvane.MainModel().SetText(MainEdit::KeVPerChannel, "5");

    // 50 to 100 keV at dose 10 and 100 to 150 keV at dose 20 with twice the
    // counts: normalised to dose 10 both parts follow counts = 2 * x.
    const fs::path low = folders.Start() / "low.dat";
    const fs::path high = folders.Start() / "high.dat";
    WriteEnergyFile(low, "10", 50, 100, 5, 2.0);
    WriteEnergyFile(high, "20", 100, 150, 5, 4.0);
    dialogs.file_lists.push_back({ToText(low), ToText(high)});

    TReadExpDataForm& merge = korvane.ReadExpDataForm();
    TNDose& n_dose = korvane.NDose();
    QString offered_dose;
    QTimer::singleShot(0, &merge, [&] {
        QCOMPARE(merge.ExpFileData().rowCount(), 2);
        QVERIFY(merge.OneData().isChecked());
        QTimer::singleShot(0, &n_dose, [&] {
            offered_dose = n_dose.NormDose().text();
            n_dose.OKBtnClick();
        });
        merge.OkButtonClick();
    });
    Find<QAction>(korvane.FormGraph(), "Load1")->trigger();

    QVERIFY(dialogs.errors.isEmpty());
    QCOMPARE(dialogs.open_requests.size(), std::size_t{1});
    QCOMPARE(dialogs.open_requests[0].filters,
             (QStringList{"*.* (All Files) (*)", "*.1d (1-Dim. data) (*.1d)",
                          "*.dat (normal data) (*.dat)"}));
    // The dose dialog offered the first file's dose and set the main window's.
    QCOMPARE(offered_dose, QString("10"));
    QCOMPARE(Text(korvane.MainForm(), "TotalCurrent"), QString("10"));
    QCOMPARE(korvane.MainModel().Parameters().Text(MainEdit::TotalCurrent), std::string("10"));

    // The merged file: the low file's header, its points 50..95 keV, then the
    // high file's points 100..145 keV halved (the range's upper end is left out).
    const fs::path merged = folders.Start() / "low.dat.1d";
    QVERIFY(fs::exists(merged));
    const std::vector<SeriesPoint> merged_points = PointsAfterHeader(merged, 1);
    QCOMPARE(merged_points.size(), std::size_t{20});
    for (std::size_t i = 0; i < merged_points.size(); ++i) {
        const double x = 50.0 + 5.0 * static_cast<double>(i);
        QCOMPARE(merged_points[i].x, x);
        QVERIFY(std::abs(merged_points[i].y - 2.0 * x) < kTolerance);
    }

    // Loaded as Exp. 1 only, from the merged file.
    TFormGraph& graph = korvane.FormGraph();
    for (int tab : {TFormGraph::EnergySpectra, TFormGraph::EnergySpectra2}) {
        QVERIFY(!graph.ExpCheckBox(tab, 0).isHidden());
        QCOMPARE(graph.ExpCheckBox(tab, 0).text(), QString("Exp. 1"));
        QCOMPARE(graph.ExpCheckBox(tab, 0).toolTip(), ToText(merged));
        QVERIFY(graph.ExpCheckBox(tab, 1).isHidden());
    }
    // On 5 keV bins the interval from x - 5 to x carries the counts at x:
    // the bin 95..100 keV holds 2 * 100, the bin 100..105 keV 2 * 105.
    const std::vector<SeriesPoint>& drawn = graph.ExpSeries(TFormGraph::EnergySpectra, 0).Points();
    QVERIFY(!drawn.empty());
    const std::optional<double> below = YAt(drawn, 97.5);
    const std::optional<double> above = YAt(drawn, 102.5);
    QVERIFY(below && above);
    QVERIFY(std::abs(*below - 200.0) < kTolerance);
    QVERIFY(std::abs(*above - 210.0) < kTolerance);
}

void ExpWiringTest::oneChosenFileIsLoadedWithoutTheMergeWindow() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    korvane.MainModel().SetText(MainEdit::KeVPerChannel, "5");
    const fs::path low = folders.Start() / "low.dat";
    WriteEnergyFile(low, "10", 50, 100, 5, 2.0);
    dialogs.file_lists.push_back({ToText(low)});

    Find<QAction>(korvane.FormGraph(), "Load1")->trigger();

    QVERIFY(!korvane.ReadExpDataForm().isVisible());
    QCOMPARE(korvane.ReadExpDataForm().ExpFileData().rowCount(), 0);
    QCOMPARE(korvane.FormGraph().ExpCheckBox(TFormGraph::EnergySpectra, 0).toolTip(), ToText(low));
    QVERIFY(!fs::exists(folders.Start() / "low.dat.1d"));
}

void ExpWiringTest::cancellingTheMergeWindowLoadsNothing() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    const fs::path low = folders.Start() / "low.dat";
    const fs::path high = folders.Start() / "high.dat";
    WriteEnergyFile(low, "10", 50, 100, 5, 2.0);
    WriteEnergyFile(high, "10", 100, 150, 5, 2.0);
    dialogs.file_lists.push_back({ToText(low), ToText(high)});

    TReadExpDataForm& merge = korvane.ReadExpDataForm();
    QTimer::singleShot(0, &merge, [&merge] { merge.reject(); });
    Find<QAction>(korvane.FormGraph(), "Load1")->trigger();

    QVERIFY(korvane.FormGraph().ExpCheckBox(TFormGraph::EnergySpectra, 0).isHidden());
    QVERIFY(!fs::exists(folders.Start() / "low.dat.1d"));
    QVERIFY(dialogs.errors.isEmpty());
}

void ExpWiringTest::saveAllCopiesTheUsefulResultFiles() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    const fs::path results = korvane.FormGraph().ResultFolder();
    for (const char* name : {"meis.eng", "14.teng", "exp_01.eng", "meis.spc", "14.pdep"})
        WriteFile(results / name, name);
    const fs::path destination = folders.Root() / "saved";
    fs::create_directory(destination);
    dialogs.files.push_back(ToText(destination));

    Find<QAction>(korvane.FormGraph(), "Save1")->trigger();

    QCOMPARE(dialogs.folder_requests.size(), std::size_t{1});
    QCOMPARE(dialogs.folder_requests[0].title, QString("Destination Folder"));
    // The chooser starts at the current settings file's folder.
    QCOMPARE(fs::path(dialogs.folder_requests[0].folder.toStdString()), folders.Program());
    for (const char* name : {"meis.eng", "14.teng", "exp_01.eng"}) {
        QCOMPARE(ReadFile(destination / name), std::string(name));
    }
    QVERIFY(!fs::exists(destination / "meis.spc"));
    QVERIFY(!fs::exists(destination / "14.pdep"));
    QCOMPARE(dialogs.informed.size(), 1);
    QVERIFY(dialogs.informed[0].startsWith("Files below were saved.\n\n"));
    QVERIFY(dialogs.informed[0].contains("exp_01.eng   "));
    QVERIFY(!dialogs.informed[0].contains("meis.spc"));
    QVERIFY(dialogs.errors.isEmpty());
}

void ExpWiringTest::cancellingTheFolderChooserSavesNothing() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);

    Find<QAction>(korvane.FormGraph(), "Save1")->trigger();

    QCOMPARE(dialogs.folder_requests.size(), std::size_t{1});
    QCOMPARE(dialogs.informed, QStringList{"Couldn't set destination directory"});
}

void ExpWiringTest::loadingASettingsFileBringsItsSpectra() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    const fs::path low = folders.Start() / "low.dat";
    WriteEnergyFile(low, "10", 50, 100, 5, 2.0);
    const fs::path settings = folders.Start() / "run.mei";
    WriteFile(settings, "keVChannel      5\nExpFile         low.dat 0\n");
    dialogs.files.push_back(ToText(settings));

    Find<QAction>(korvane.MainForm(), "Load1")->trigger();

    QVERIFY(dialogs.errors.isEmpty());
    TFormGraph& graph = korvane.FormGraph();
    QVERIFY(!graph.ExpCheckBox(TFormGraph::EnergySpectra, 0).isHidden());
    QCOMPARE(fs::path(graph.ExpCheckBox(TFormGraph::EnergySpectra, 0).toolTip().toStdString())
                 .lexically_normal(),
             low.lexically_normal());
    // Read on the settings file's 5 keV bins, from the one below 50 keV to
    // the one above 100 keV: trunc(50 / 5) - 1 = 9 to trunc(100 / 5) + 1 = 21.
    const std::vector<SeriesPoint>& drawn = graph.ExpSeries(TFormGraph::EnergySpectra, 0).Points();
    QCOMPARE(drawn.size(), std::size_t{13});
    QCOMPARE(drawn.front().x, 47.5);
    QCOMPARE(drawn.back().x, 107.5);
}

void ExpWiringTest::aDataFileOnTheCommandLineIsLoaded() {
    ProgramFolders folders;
    // The default settings file's calibration: 5 keV per channel from 0.
    WriteFile(folders.DefaultFile(), "keVChannel      5\nOffsetChannel   0\n");
    std::ofstream(folders.Start() / "channels.dat") << "title\n1 10\n2 20\n3 30\n4 40\n";
    ScriptedDialogs dialogs;
    dialogs.answers = {Answer::Yes};  // "X-axis == Channel Number ?"

    KorvaneApplication korvane(folders.Context({"channels.dat"}), dialogs);
    korvane.Show();

    QCOMPARE(dialogs.questions, QStringList{"X-axis == Channel Number ?"});
    TFormGraph& graph = korvane.FormGraph();
    QCOMPARE(graph.ExpCheckBox(TFormGraph::EnergySpectra, 0).toolTip(),
             ToText(folders.Start() / "channels.dat"));
    QCOMPARE(graph.PageResults().currentIndex(), int{TFormGraph::EnergySpectra});
    QVERIFY(graph.isVisible());
    // Channels 1..4 at 5 keV: 5 to 20 keV; the bin 15..20 keV holds channel
    // 4's counts.
    const std::optional<double> last =
        YAt(graph.ExpSeries(TFormGraph::EnergySpectra, 0).Points(), 17.5);
    QVERIFY(last);
    QCOMPARE(*last, 40.0);
}

void ExpWiringTest::aSettingsFileNameIsNeverReadAsASpectrum() {
    ProgramFolders folders;
    WriteFile(folders.Start() / "other.MEI", "1 10\n2 20\n3 30\n");
    ScriptedDialogs dialogs;

    // Two arguments: no settings file is taken, and the first one is still
    // a settings file's name.
    KorvaneApplication korvane(folders.Context({"other.MEI", "more.dat"}), dialogs);

    QVERIFY(korvane.FormGraph().ExpCheckBox(TFormGraph::EnergySpectra, 0).isHidden());
    QVERIFY(dialogs.questions.isEmpty());
}

void ExpWiringTest::theToolsMenuOpensTheExpDataSettings() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    QVERIFY(!korvane.SetExpDataDlg().isVisible());

    Find<QAction>(korvane.FormGraph(), "SettingExpData1")->trigger();

    QVERIFY(korvane.SetExpDataDlg().isVisible());
}

void ExpWiringTest::chartMenusAndSumReachTheirControllers() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TFormGraph& graph = korvane.FormGraph();

    // "Save Chart As..." proposes the current settings file's name.
    Find<QAction>(graph, "SaveAs1")->trigger();
    QCOMPARE(dialogs.save_requests.size(), std::size_t{1});
    QCOMPARE(dialogs.save_requests[0].title, QString("Save Chart As"));
    QCOMPARE(dialogs.save_requests[0].file_name,
             QString::fromStdString(korvane.Session().IniFileName().stem().string()));

    // "Sum" starts marking a region; "Show Summation" shows the sums.
    QVERIFY(!korvane.ResultRegions().Regions().BeingMarked());
    Click(Find<QPushButton>(graph, "SumBtn"));
    QCOMPARE(korvane.ResultRegions().Regions().BeingMarked(), std::optional<std::size_t>{0});
    QVERIFY(!korvane.Summation().isVisible());
    Find<QAction>(graph, "ShowSummation1")->trigger();
    QVERIFY(korvane.Summation().isVisible());
    QVERIFY(dialogs.errors.isEmpty());
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::ExpWiringTest)
#include "exp_wiring_test.moc"
