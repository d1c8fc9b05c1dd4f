// The bundled settings files: each carries the target of the engine example
// of the same name, and the program cuts it into the same slabs as that
// example's engine input.
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <fstream>

#include "tests/gui_forms/scripted_dialogs.h"
#include "tests/gui_forms/target_window_fixture.h"

namespace korvane::testing {
namespace {

struct EngineLayer {
    double slab_thickness = 0.0;  // 1E15 atoms/cm2
    long slab_count = 0;
};

std::string LastField(const std::string& line) {
    const std::size_t comma = line.rfind(',');
    return comma == std::string::npos ? line : line.substr(comma + 1);
}

// The layer blocks of an engine input: after the "Start" line, per layer a
// line ending in the slab thickness, one ending in the slab count, one
// ending in the density, then a separator ("END" after the last layer).
std::vector<EngineLayer> EngineLayers(const std::filesystem::path& input) {
    std::ifstream file(input);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    std::size_t at = 0;
    while (at < lines.size() && lines[at].find("Start") == std::string::npos) ++at;
    std::vector<EngineLayer> layers;
    for (++at; at + 3 < lines.size(); at += 4) {
        layers.push_back({std::stod(LastField(lines[at])), std::stol(LastField(lines[at + 1]))});
        if (lines[at + 3].starts_with("END")) break;
    }
    return layers;
}

std::string Example(const char* name) {
    return std::string(KORVANE_SOURCE_DIR) + "/examples/" + name;
}

}  // namespace

class TargetExamplesTest : public QObject {
    Q_OBJECT

private slots:
    void theSettingsMatchTheEngineExamples_data();
    void theSettingsMatchTheEngineExamples();
    void theRbsExampleIsGivenInAtoms();
    void theGradedExampleWarnsAboutItsHint();
};

void TargetExamplesTest::theSettingsMatchTheEngineExamples_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("engine_input");
    QTest::addColumn<QStringList>("elements");
    QTest::newRow("RBS, Au on Si") << "rbs-au-si.mei"
                                   << "rbs-au-si/strag.dat" << QStringList{"Au", "Si"};
    QTest::newRow("MEIS, SiO2 on Si") << "meis-sio2-si.mei"
                                      << "meis-sio2-si/strag.dat" << QStringList{"Si", "O"};
}

void TargetExamplesTest::theSettingsMatchTheEngineExamples() {
    QFETCH(QString, settings);
    QFETCH(QString, engine_input);
    QFETCH(QStringList, elements);
    const std::vector<EngineLayer> expected = EngineLayers(Example(qPrintable(engine_input)));
    QCOMPARE(expected.size(), std::size_t{2});

    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context({Example(qPrintable(settings))}), dialogs);
    QVERIFY(dialogs.errors.isEmpty());

    QStringList collected;
    for (const std::string& name : korvane.Target().CollectElements()) {
        collected << QString::fromStdString(name);
    }
    QCOMPARE(collected, elements);
    const RunSlabPlan plan = korvane.Target().PlanRunSlabs();
    QVERIFY(plan.CanRun());
    QCOMPARE(plan.layers.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(plan.layers[i].slab_count, expected[i].slab_count);
        // The engine input carries six decimals.
        QVERIFY2(std::abs(plan.layers[i].slab_thickness - expected[i].slab_thickness) < 1e-6,
                 qPrintable(QString::number(plan.layers[i].slab_thickness, 'f', 8)));
    }

    // The slabs the file holds are those the window computes again.
    const TargetTables before = korvane.Target().Tables();
    korvane.Target().CalcAllSlabs();
    QVERIFY(korvane.Target().Tables() == before);
}

void TargetExamplesTest::theRbsExampleIsGivenInAtoms() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context({Example("rbs-au-si.mei")}), dialogs);
    TFormTarget& window = korvane.FormTarget();
    QVERIFY(Find<QRadioButton>(window, "AtomsBase")->isChecked());
    QCOMPARE(Find<QTabWidget>(window, "PageControlThick")->currentWidget()->objectName(),
             QString("TabSimulation"));
    QCOMPARE(RowTexts(Grid(window, "StringGridTarget"), 0), (QStringList{"1", "Au 1.", ""}));
    QCOMPARE(RowTexts(Grid(window, "SimThick"), 1), (QStringList{"10", "400", "4000"}));
    // 4000E15 atoms/cm2 of silicon at 2.33 g/cm3 (28.0855 u) are 0.80 µm.
    const double thickness_A = 4000e15 * 28.0855 * 1.6605402e-24 / 2.33 * 1e8;
    QCOMPARE(CellText(Grid(window, "StringGridThick"), 0, 1), QString::number(thickness_A, 'f', 2));
}

void TargetExamplesTest::theGradedExampleWarnsAboutItsHint() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context({Example("meis-hfsio-graded.mei")}), dialogs);
    TFormTarget& window = korvane.FormTarget();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TargetGridView* composition = Grid(window, "StringGridTarget");
    QCOMPARE(RowTexts(composition, 0, 1), (QStringList{"Hf 0.8-0.2", "Si 0.2-0.8", "O  2.", ""}));

    // The first amounts 0.8 : 0.2 : 2 share the layer's 32.05E15 atoms/cm2.
    const double total = CellText(Grid(window, "SimThick"), 2, 0).toDouble();
    QCOMPARE(total, 32.05);
    ClickCell(composition, 1, 0);
    QCOMPARE(window.CompositionHint(), "Wrong value since gradient! Hf (1,1) : " +
                                           QString::number(0.8 / 3.0 * total, 'f', 2) +
                                           " E15atoms/cm2");
    // A uniform cell: oxygen is 2 of the 3 atoms of the SiO2 layer.
    const double oxide_total = CellText(Grid(window, "SimThick"), 2, 1).toDouble();
    QVERIFY(oxide_total > 0.0);
    ClickCell(composition, 2, 1);
    QCOMPARE(window.CompositionHint(),
             "O (2,2) : " + QString::number(2.0 / 3.0 * oxide_total, 'f', 2) + " E15atoms/cm2");
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::TargetExamplesTest)
#include "target_examples_test.moc"
