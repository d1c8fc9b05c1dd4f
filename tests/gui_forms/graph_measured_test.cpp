// The results window with measured spectra: a file loaded into a slot and
// drawn from its energy copy, smoothing, the Delete key, dropped files,
// re-reading with a new calibration, the settings file's list and the CSV
// table of the chart.
#include <qcustomplot.h>

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "gui/forms/Graph.h"
#include "gui/forms/Setexpdata.h"
#include "gui/forms/Setscale.h"
#include "gui/forms/graph_export.h"
#include "gui/forms/graph_measured.h"
#include "gui/forms/radio_group.h"
#include "tests/gui_forms/scripted_dialogs.h"

#include "tests/gui_forms/xy_file_points.h"

namespace korvane::testing {

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(KORVANE_SOURCE_DIR) / "tests" / "fixtures" / "graph";
// A title line and 20 channels (1 to 20) of counts.
const fs::path kMeasured = kFixtures / "measured.dat";

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

struct GraphWindow {
    GraphWindow()
        : parameters(InitialMainParameters()),
          form(parameters, scale, dialogs,
               GraphViewSetup{.result_folder = result_folder.path().toStdString(),
                              .depth_files = {}}),
          measured(form, parameters, dialogs, settings),
          exports(form, parameters, dialogs, measured.ExperimentalSlots(), {}) {
        const std::pair<MainEdit, std::string> texts[] = {{MainEdit::KeVPerChannel, "25"},
                                                          {MainEdit::OffsetChannel, "0"},
                                                          {MainEdit::Energy, "500"}};
        for (const auto& [edit, text] : texts) parameters.Text(edit) = text;
        parameters.pileup = PileupMode::NoPileup;
    }

    fs::path Copy(int slot) const {
        return fs::path(result_folder.path().toStdString()) /
               ("exp_0" + std::to_string(slot + 1) + ".eng");
    }

    QTemporaryDir result_folder;
    MainParameters parameters;
    ScriptedDialogs dialogs;
    TScaleForm scale;
    TSetExpDataDlg settings;
    TFormGraph form;
    GraphMeasuredSpectra measured;
    GraphExport exports;
};

}  // namespace

class GraphMeasuredTest : public QObject {
    Q_OBJECT

private slots:
    void aChannelFileIsDrawnFromItsEnergyCopy();
    void smoothingAveragesTheCopysPoints();
    void theDeleteKeyFreesTheSlotForTheNextFile();
    void droppedFilesAreLoadedAndTheZoomReset();
    void rereadingFollowsANewCalibration();
    void theEnergyChartIsSavedAsACsvTable();
};

void GraphMeasuredTest::aChannelFileIsDrawnFromItsEnergyCopy() {
    GraphWindow window;
    window.dialogs.answers = {Answer::Yes};  // "X-axis == Channel Number ?"
    QVERIFY(window.measured.LoadExpFile(kMeasured));
    QCOMPARE(window.dialogs.questions, QStringList{"X-axis == Channel Number ?"});
    QCOMPARE(window.settings.HeadSkip().text(), QString("1"));

    // Channels 1..20 at 25 keV per channel: 25 to 500 keV, re-binned on
    // 25 keV bins whose centres lie at 12.5, 37.5, ... up to the bin above
    // the one of 500 keV (537.5).
    const std::vector<SeriesPoint> copy = PointsAfterHeader(window.Copy(0), 1);
    QVERIFY(!copy.empty());
    QCOMPARE(copy.front().x, 12.5);
    QCOMPARE(copy.back().x, 537.5);
    for (int tab : {TFormGraph::EnergySpectra, TFormGraph::EnergySpectra2}) {
        QCOMPARE(window.form.ExpSeries(tab, 0).Points(), copy);
        QVERIFY(window.form.ExpSeries(tab, 0).IsVisible());
        QCheckBox& box = window.form.ExpCheckBox(tab, 0);
        QCOMPARE(box.text(), QString("Exp. 1"));
        QVERIFY(!box.isHidden());
        QVERIFY(box.isChecked());
        QCOMPARE(box.toolTip(), QString::fromStdString(kMeasured.string()));
        QVERIFY(window.form.ExpCheckBox(tab, 1).isHidden());
    }
    // The copy holds the counts: the channel of 100 keV (channel 4) lies in
    // the bin from 75 to 100 keV.
    const std::vector<std::string> measured = Lines(kMeasured);
    std::istringstream fourth(measured[4]);
    double channel = 0, counts = 0;
    fourth >> channel >> counts;
    QCOMPARE(copy[3].x, 87.5);
    QCOMPARE(copy[3].y, counts);

    // The settings file lists the spectrum with its channel flag.
    const std::vector<ExpFileEntry> saved = window.measured.SavedExpFiles();
    QCOMPARE(saved.size(), std::size_t{1});
    QCOMPARE(saved[0].file, kMeasured);
    QVERIFY(saved[0].channel_numbers);
    window.form.ExpCheckBox(TFormGraph::EnergySpectra2, 0).click();
    QVERIFY(window.measured.SavedExpFiles().empty());
    QVERIFY(!window.form.ExpSeries(TFormGraph::EnergySpectra2, 0).IsVisible());
    QVERIFY(window.form.ExpSeries(TFormGraph::EnergySpectra, 0).IsVisible());
}

void GraphMeasuredTest::smoothingAveragesTheCopysPoints() {
    GraphWindow window;
    window.dialogs.answers = {Answer::Yes};
    QVERIFY(window.measured.LoadExpFile(kMeasured));
    const std::vector<SeriesPoint> copy = PointsAfterHeader(window.Copy(0), 1);

    window.form.Smoothing().setValue(2);
    // Five-point means, three and four at the ends.
    std::vector<SeriesPoint> expected;
    const int n = static_cast<int>(copy.size());
    for (int k = 0; k < n; ++k) {
        double x = 0, y = 0;
        int count = 0;
        for (int i = std::max(0, k - 2); i <= std::min(n - 1, k + 2); ++i, ++count) {
            x += copy[i].x;
            y += copy[i].y;
        }
        expected.push_back({x / count, y / count});
    }
    const std::vector<SeriesPoint> drawn = window.form.ExpSeries(0, 0).Points();
    QCOMPARE(drawn.size(), expected.size());
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        QVERIFY(qAbs(drawn[k].x - expected[k].x) < 1e-9);
        QVERIFY(qAbs(drawn[k].y - expected[k].y) < 1e-9);
    }
    QCOMPARE(window.form.ExpSeries(1, 0).Points(), drawn);

    // Scale on, factor 10 below 100 keV: smoothed points below it are ten times higher.
    window.scale.Setting().SetItemIndex(0);
    window.scale.EngPosition().setText("100");
    window.measured.DrawExpData();
    const std::vector<SeriesPoint> scaled = window.form.ExpSeries(0, 0).Points();
    for (std::size_t k = 0; k < scaled.size(); ++k) {
        const double factor = expected[k].x < 100 ? 10 : 1;
        QVERIFY(qAbs(scaled[k].y - factor * expected[k].y) < 1e-9);
    }

    // Without smoothing, a measured point exactly at the position (the bin
    // at 87.5 keV) is not multiplied; the one below it is.
    window.scale.EngPosition().setText("87.5");
    window.form.Smoothing().setValue(0);
    const std::vector<SeriesPoint> at_position = window.form.ExpSeries(1, 0).Points();
    QCOMPARE(at_position[3].x, 87.5);
    QCOMPARE(at_position[3].y, copy[3].y);
    QCOMPARE(at_position[2].y, 10 * copy[2].y);
}

void GraphMeasuredTest::theDeleteKeyFreesTheSlotForTheNextFile() {
    GraphWindow window;
    window.dialogs.answers = {Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes};
    for (int file = 0; file < 3; ++file) QVERIFY(window.measured.LoadExpFile(kMeasured));
    const std::vector<SeriesPoint> third = window.form.ExpSeries(0, 2).Points();

    QCheckBox& second = window.form.ExpCheckBox(TFormGraph::EnergySpectra2, 1);
    second.setFocus();
    QTest::keyClick(&second, Qt::Key_Delete);
    for (int tab : {TFormGraph::EnergySpectra, TFormGraph::EnergySpectra2}) {
        QVERIFY(window.form.ExpCheckBox(tab, 1).isHidden());
        QVERIFY(window.form.ExpSeries(tab, 1).IsEmpty());
    }
    QVERIFY(!window.measured.ExperimentalSlots().InUse(1));
    // The energy copy stays in the result folder.
    QVERIFY(fs::exists(window.Copy(1)));

    // The next file goes into Exp. 2; Exp. 3 keeps its data.
    QVERIFY(window.measured.LoadExpFile(kMeasured));
    QVERIFY(!window.form.ExpCheckBox(TFormGraph::EnergySpectra, 1).isHidden());
    QCOMPARE(window.form.ExpSeries(0, 1).PointCount(), third.size());
    QCOMPARE(window.form.ExpSeries(0, 2).Points(), third);
}

void GraphMeasuredTest::droppedFilesAreLoadedAndTheZoomReset() {
    GraphWindow window;
    window.dialogs.answers = {Answer::Yes, Answer::Yes};
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(kMeasured.string())),
                  QUrl::fromLocalFile(QString::fromStdString((kFixtures / "none.dat").string()))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window.form, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window.form, &drop);
    QCOMPARE(window.dialogs.errors, QStringList{});
    QCOMPARE(window.dialogs.questions.size(), 1);

    QVERIFY(window.measured.ExperimentalSlots().InUse(0));
    QVERIFY(!window.measured.ExperimentalSlots().InUse(1));  // the missing file is passed over
    // The zoom was reset over the measured points: 12.5 to 537.5 keV.
    QCOMPARE(window.form.Chart(TFormGraph::EnergySpectra).xAxis->range().lower, 12.5);
    QCOMPARE(window.form.Chart(TFormGraph::EnergySpectra).xAxis->range().upper, 537.5);
}

void GraphMeasuredTest::rereadingFollowsANewCalibration() {
    GraphWindow window;
    window.dialogs.answers = {Answer::Yes};
    QVERIFY(window.measured.LoadExpFile(kMeasured));
    window.parameters.Text(MainEdit::KeVPerChannel) = std::string("50");
    window.measured.RereadExpData();
    // No question on re-reading; channels 1..20 now span 50 to 1000 keV.
    QCOMPARE(window.dialogs.questions.size(), 1);
    const std::vector<SeriesPoint> copy = PointsAfterHeader(window.Copy(0), 1);
    QCOMPARE(copy.front().x, 25.0);
    QCOMPARE(copy.back().x, 1075.0);
    QCOMPARE(window.form.ExpSeries(0, 0).Points(), copy);
}

void GraphMeasuredTest::theEnergyChartIsSavedAsACsvTable() {
    GraphWindow window;
    window.dialogs.answers = {Answer::Yes};
    // Energy copies go into the run's result folder: a copy of the fixture run.
    QTemporaryDir run;
    for (const auto& entry : fs::directory_iterator(kFixtures / "run"))
        fs::copy_file(entry.path(), fs::path(run.path().toStdString()) / entry.path().filename());
    window.form.ShowRunResults({"Si", "O"}, run.path().toStdString());
    QVERIFY(window.measured.LoadExpFile(kMeasured));
    window.form.PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    window.form.ResetZoom(-1);

    const fs::path csv = fs::path(run.path().toStdString()) / "chart.csv";
    QVERIFY(window.exports.SaveChart(csv));
    const std::vector<std::string> lines = Lines(csv);
    QVERIFY(lines.size() > 1);
    QCOMPARE(QString::fromStdString(lines[0]), QString("Energy,Experiment,Total Spc,Si,O"));
    // Rows on the 25 keV step from the lowest energy, 12.5 keV: the measured
    // bin at 87.5 keV has its counts in the first column.
    const std::vector<SeriesPoint> copy =
        PointsAfterHeader(fs::path(run.path().toStdString()) / "exp_01.eng", 1);
    QVERIFY(copy.size() > 3);
    bool found = false;
    for (const std::string& line : lines) {
        if (line.rfind("87.500000,", 0) == 0) {
            found = true;
            std::ostringstream expected;
            expected << std::fixed << std::setprecision(6) << copy[3].y;
            QCOMPARE(QString::fromStdString(line.substr(10, expected.str().size())),
                     QString::fromStdString(expected.str()));
        }
    }
    QVERIFY(found);
    QVERIFY(window.dialogs.errors.isEmpty());
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::GraphMeasuredTest)
#include "graph_measured_test.moc"
