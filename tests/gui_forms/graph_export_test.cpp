// The results window's pictures: the active chart saved as SVG or PDF,
// copied to the clipboard and printed.
#include <qcustomplot.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "gui/forms/Graph.h"
#include "gui/forms/Setscale.h"
#include "gui/forms/graph_chart_export.h"
#include "gui/forms/graph_export.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {

namespace {

const std::filesystem::path kRunFolder =
    std::filesystem::path(KORVANE_SOURCE_DIR) / "tests" / "fixtures" / "graph" / "run";

QByteArray FileStart(const QString& path, int length) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(length);
}

QByteArray FileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

struct GraphWindow {
    GraphWindow()
        : parameters(InitialMainParameters()),
          form(parameters, scale, dialogs),
          exports(form, parameters, dialogs, measured,
                  [] { return std::filesystem::path("/home/ana/runs/SiO2.mei"); }) {
        form.ShowRunResults({"Si", "O"}, kRunFolder);
    }

    MainParameters parameters;
    ScriptedDialogs dialogs;
    TScaleForm scale;
    TFormGraph form;
    ExpSlots measured;
    GraphExport exports;
};

}  // namespace

class GraphExportTest : public QObject {
    Q_OBJECT

private slots:
    void theActiveChartIsSavedAsSvgOrPdf();
    void saveChartAsProposesTheSettingsFileNameAndRemembersTheFolder();
    void aFileThatCannotBeWrittenIsReported();
    void theTypeChosenDecidesTheFormatOfANameWithoutExtension();
    void anExistingFileIsReplacedOnlyWhenTheUserSaysSo();
    void copyPutsVectorAndImageOnTheClipboard();
    void printingDrawsOnePage();
};

void GraphExportTest::theActiveChartIsSavedAsSvgOrPdf() {
    GraphWindow window;
    QTemporaryDir folder;
    window.form.PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    const QString svg = folder.filePath("chart.svg");
    QVERIFY(window.exports.SaveChart(svg.toStdString()));
    const QByteArray text = FileText(svg);
    QVERIFY(text.contains("<svg"));
    // The chart's own texts are in the picture: its title and axis titles.
    QVERIFY(text.contains("Energy Spectra"));
    QVERIFY(text.contains("Energy (keV)"));

    window.form.PageResults().setCurrentIndex(TFormGraph::DepthComposition);
    const QString pdf = folder.filePath("depth.PDF");
    QVERIFY(window.exports.SaveChart(pdf.toStdString()));
    QCOMPARE(FileStart(pdf, 5), QByteArray("%PDF-"));
    QVERIFY(window.dialogs.errors.isEmpty());
}

void GraphExportTest::saveChartAsProposesTheSettingsFileNameAndRemembersTheFolder() {
    GraphWindow window;
    QTemporaryDir folder;
    window.dialogs.files = {folder.filePath("first.svg"), std::nullopt};
    window.exports.SaveAs1Click();
    QCOMPARE(window.dialogs.save_requests.size(), std::size_t{1});
    QCOMPARE(window.dialogs.save_requests[0].file_name, QString("SiO2"));
    QVERIFY(QFile::exists(folder.filePath("first.svg")));

    // The next dialog starts where the last chart went; cancelling writes nothing.
    window.exports.SaveAs1Click();
    QCOMPARE(window.dialogs.save_requests[1].folder, folder.path());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

void GraphExportTest::aFileThatCannotBeWrittenIsReported() {
    GraphWindow window;
    QTemporaryDir folder;
    const QString path = folder.filePath("missing/chart.svg");
    QVERIFY(!window.exports.SaveChart(path.toStdString()));
    QCOMPARE(window.dialogs.errors.size(), 1);
    QVERIFY(window.dialogs.errors.front().contains(path));
}

void GraphExportTest::theTypeChosenDecidesTheFormatOfANameWithoutExtension() {
    GraphWindow window;
    window.form.PageResults().setCurrentIndex(TFormGraph::EnergySpectra);
    QTemporaryDir folder;
    const QStringList filters{"*.csv (CSV File) (*.csv)",
                              "*.svg (Scalable Vector Graphics) (*.svg)",
                              "*.pdf (PDF File) (*.pdf)"};
    window.dialogs.files = {folder.filePath("picture"), folder.filePath("page"),
                            folder.filePath("table"), folder.filePath("named.svg")};
    window.dialogs.save_filters = {filters[1], filters[2], filters[0], filters[2]};
    for (int save = 0; save < 4; ++save) window.exports.SaveAs1Click();
    QCOMPARE(window.dialogs.save_requests.front().filters, filters);
    QVERIFY(FileText(folder.filePath("picture.svg")).contains("<svg"));
    QCOMPARE(FileStart(folder.filePath("page.pdf"), 5), QByteArray("%PDF-"));
    QVERIFY(FileText(folder.filePath("table.csv")).contains(","));
    // A name with its own extension keeps it, whatever the type chosen.
    QVERIFY(FileText(folder.filePath("named.svg")).contains("<svg"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 4);
    QVERIFY(window.dialogs.questions.isEmpty());
    QVERIFY(window.dialogs.errors.isEmpty());
}

void GraphExportTest::anExistingFileIsReplacedOnlyWhenTheUserSaysSo() {
    GraphWindow window;
    QTemporaryDir folder;
    const QString chart = folder.filePath("chart.svg");
    {
        QFile old(chart);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    // Typed without extension, with the SVG type: the same file.
    window.dialogs.files = {folder.filePath("chart"), chart};
    window.dialogs.save_filters = {"*.svg (Scalable Vector Graphics) (*.svg)",
                                   "*.svg (Scalable Vector Graphics) (*.svg)"};
    window.dialogs.answers = {Answer::No, Answer::Yes};
    window.exports.SaveAs1Click();
    QCOMPARE(window.dialogs.questions.size(), 1);
    QVERIFY(window.dialogs.questions[0].contains(chart));
    QCOMPARE(FileText(chart), QByteArray("old picture"));

    window.exports.SaveAs1Click();
    QCOMPARE(window.dialogs.questions.size(), 2);
    QVERIFY(FileText(chart).contains("<svg"));
}

void GraphExportTest::copyPutsVectorAndImageOnTheClipboard() {
    GraphWindow window;
    window.form.resize(800, 600);
    window.form.PageResults().setCurrentIndex(TFormGraph::EnergySpectra2);
    const std::unique_ptr<QMimeData> data(
        ChartMimeData(window.form.Chart(TFormGraph::EnergySpectra2)));
    QVERIFY(data->data("image/svg+xml").contains("<svg"));
    QVERIFY(data->hasImage());
    QVERIFY(!qvariant_cast<QImage>(data->imageData()).isNull());

    window.exports.Copy1Click();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    QVERIFY(clipboard != nullptr);
    QVERIFY(clipboard->hasFormat("image/svg+xml"));
}

void GraphExportTest::printingDrawsOnePage() {
    GraphWindow window;
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("printed.pdf"));
    QVERIFY(PrintChartOn(window.form.Chart(TFormGraph::EnergySpectra), printer));
    QCOMPARE(FileStart(folder.filePath("printed.pdf"), 5), QByteArray("%PDF-"));
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::GraphExportTest)
#include "graph_export_test.moc"
