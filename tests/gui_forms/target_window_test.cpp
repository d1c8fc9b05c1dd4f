// The target window driven through its widgets: elements from the periodic
// table, cell editing with its checks, the Delete key, the thickness and slab
// grids, the depth unit, scrolling, the export and the settings file.
#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <cmath>

#include "gui/forms/Density.h"
#include "gui/forms/Main.h"
#include "tests/gui_forms/scripted_dialogs.h"
#include "tests/gui_forms/target_window_fixture.h"

namespace korvane::testing {
namespace {

const QString kInvalid = "The input value is not valid!";

// One layer of SiO2, 100 Å at 2.2 g/cm3 (fixed), on Hf. The main window
// keeps its design values: protons of 100 keV, incidence 0, exit 54.74
// degrees.
const char* const kSiO2OnHf =
    "TargetColRow 4 3\n"
    "Target 1 0 Si 1. Si 1. Si 1.\n"
    "Target 2 0 O 2. O 1. O 1.\n"
    "Target 1 1 Hf 1. Hf 1. Hf 1.\n"
    "Thick 0 100 2.2 1\n"
    "Thick 1 30 13.3 1\n";

// Masses of the element table, u.
constexpr double kSiliconMass_u = 28.0855;
constexpr double kOxygenMass_u = 15.9994;
constexpr double kAtomicMassUnit_g = 1.6605402e-24;

double Number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok) qWarning("not a number: %s", qPrintable(text));
    return value;
}

// A program started with a settings file holding `settings`, its target
// window shown.
class TargetProgram {
public:
    explicit TargetProgram(const std::string& settings = {}) {
        if (!settings.empty()) {
            file_ = folders_.Start() / "target.mei";
            WriteFile(file_, settings);
        }
        korvane_.emplace(
            folders_.Context(settings.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{file_.string()}),
            dialogs_);
        window().show();
        if (!QTest::qWaitForWindowExposed(&window())) qWarning("target window not exposed");
    }

    KorvaneApplication& korvane() { return *korvane_; }
    TFormTarget& window() { return korvane_->FormTarget(); }
    ScriptedDialogs& dialogs() { return dialogs_; }
    const ProgramFolders& folders() const { return folders_; }
    TargetGridView* grid(const char* name) { return Grid(window(), name); }
    TargetGridView* composition() { return grid("StringGridTarget"); }
    bool modified() { return korvane_->MainForm().isWindowModified(); }

private:
    ProgramFolders folders_;
    std::filesystem::path file_;
    ScriptedDialogs dialogs_;
    std::optional<KorvaneApplication> korvane_;
};

// Shows the tab pages that hold the widget.
void BringIntoView(QWidget* widget) {
    for (QWidget* page = widget; page->parentWidget() != nullptr; page = page->parentWidget()) {
        QWidget* stack = page->parentWidget();
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
            tabs->setCurrentWidget(page);
        }
    }
    QCoreApplication::processEvents();
}

}  // namespace

class TargetWindowTest : public QObject {
    Q_OBJECT

private slots:
    void elementsComeFromThePeriodicTable();
    void layerNumbersInsertLayers();
    void anAmountIsEditedAndTheLayerRecomputed();
    void typingReplacesTheElementAsInASpreadsheet();
    void deleteClearsThicknessCellsWithoutAnEditor();
    void deleteClearsDiffusionSlabAndListCellsWithoutAnEditor();
    void anInvalidTextIsRefusedAndTheOldTextReturns_data();
    void anInvalidTextIsRefusedAndTheOldTextReturns();
    void escapeAbandonsTheEdit();
    void theDeleteKeyRemovesElementsAndEmptyLayers();
    void thicknessGridFollowsTypingAndTheFlag();
    void atomsModeTakesTheSlabsAsTyped();
    void theMainWindowsBeamRecomputesTheSlabs();
    void compositionHintGivesTheArealDensity();
    void layerGridsScrollTogether();
    void exportWritesTheSummary();
    void settingsRoundTripThroughSaveAsAndLoad();
    void switchesMenusAndButtons();
    void leftPaneWidthIsKeptInTheDefaultFile();
    void valuesTheEngineRefusesAreToldAsTheyAreTyped();
};

void TargetWindowTest::elementsComeFromThePeriodicTable() {
    TargetProgram program;
    TargetGridView* composition = program.composition();
    QCOMPARE(program.window().windowTitle(), QString("Target Structure"));
    QCOMPARE(RowTexts(composition, 0), (QStringList{"1", ""}));
    QVERIFY(!program.modified());

    PickInto(program.korvane(), composition, 1, 0, 14);

    for (const char* name : {"StringGridTarget", "StringGridPCL", "StringGridAsym"}) {
        QCOMPARE(RowTexts(program.grid(name), 0), (QStringList{"1", "Si 1.", ""}));
        QCOMPARE(RowTexts(program.grid(name), 1), (QStringList{"2", "", ""}));
    }
    // A new layer is computed at once: silicon's density from the density
    // table shipped with the program (2.329 g/cm3, flag "T").
    QCOMPARE(RowTexts(program.grid("StringGridThick"), 0), (QStringList{"10.0", "2.329", "T"}));
    QCOMPARE(RowTexts(program.grid("StringGridThick"), 1), (QStringList{"10.0", "5.0", "0"}));
    QCOMPARE(RowTexts(program.grid("StringGridDiffu"), 0), QStringList{"0.0"});
    // 10 Å at 2.329 g/cm3 are 4.994E15 atoms/cm2; a twentieth of the layer is
    // thinner than the 1/1500 energy-loss depth, so 20 slabs.
    const double areal_density = 10.0 * 2.329 / (kSiliconMass_u * kAtomicMassUnit_g) * 1e-23;
    TargetGridView* slabs = program.grid("SimThick");
    QCOMPARE(CellText(slabs, 1, 0), QString("20"));
    QVERIFY(std::abs(Number(CellText(slabs, 2, 0)) - areal_density) < 0.006);
    QCOMPARE(RowTexts(program.grid("MassList"), 0), (QStringList{"Si", "*"}));
    QCOMPARE(RowTexts(program.grid("StopCorre"), 0), (QStringList{"Si", "1.000"}));
    QCOMPARE(RowTexts(program.grid("ChExcCap"), 0), (QStringList{"Si", "0.200"}));
    QVERIFY(program.modified());

    // The last column gets a neighbour; a one-letter symbol keeps its blank.
    PickInto(program.korvane(), composition, 2, 0, 8);
    QCOMPARE(RowTexts(composition, 0), (QStringList{"1", "Si 1.", "O  1.", ""}));
    QCOMPARE(program.grid("MassList")->model()->rowCount(), 2);

    // Cancelling the table leaves the target as it was.
    AnswerPeriodicTable(program.korvane(), 0);
    ClickCell(composition, 3, 1);
    QCOMPARE(composition->model()->rowCount(), 2);
    QCOMPARE(composition->model()->columnCount(), 4);
    QCOMPARE(RowTexts(composition, 1), (QStringList{"2", "", "", ""}));
}

void TargetWindowTest::layerNumbersInsertLayers() {
    TargetProgram program(kSiO2OnHf);
    TargetGridView* composition = program.composition();

    // Left button: a new layer with the element picked.
    AnswerPeriodicTable(program.korvane(), 79);
    ClickCell(composition, 0, 1);
    QCOMPARE(composition->model()->rowCount(), 4);
    QCOMPARE(RowTexts(composition, 0, 1), (QStringList{"Si 1.", "O  2.", ""}));
    QCOMPARE(RowTexts(composition, 1), (QStringList{"2", "Au 1.", "", ""}));
    QCOMPARE(RowTexts(composition, 2), (QStringList{"3", "Hf 1.", "", ""}));
    QCOMPARE(RowTexts(program.grid("StringGridThick"), 2), (QStringList{"30", "13.3", "1"}));

    // Cancelled: the layer goes again.
    AnswerPeriodicTable(program.korvane(), 0);
    ClickCell(composition, 0, 0);
    QCOMPARE(composition->model()->rowCount(), 4);
    QCOMPARE(RowTexts(composition, 0, 1), (QStringList{"Si 1.", "O  2.", ""}));

    // Right button: a copy of the layer below, with its density and flag but
    // the thickness of a new layer.
    ClickCell(composition, 0, 0, Qt::RightButton);
    QCOMPARE(composition->model()->rowCount(), 5);
    QCOMPARE(RowTexts(composition, 0), (QStringList{"1", "Si 1.", "O  2.", ""}));
    QCOMPARE(RowTexts(composition, 1), (QStringList{"2", "Si 1.", "O  2.", ""}));
    QCOMPARE(RowTexts(program.grid("StringGridPCL"), 0, 1), (QStringList{"Si 1.", "O  1.", ""}));
    QCOMPARE(RowTexts(program.grid("StringGridThick"), 0), (QStringList{"10.0", "2.2", "1"}));

    // The placeholder's number does nothing.
    ClickCell(composition, 0, 4);
    QCOMPARE(composition->model()->rowCount(), 5);
}

void TargetWindowTest::anAmountIsEditedAndTheLayerRecomputed() {
    TargetProgram program(kSiO2OnHf);
    TargetGridView* composition = program.composition();
    // Read from the file: the slabs are not computed yet.
    QCOMPARE(CellText(program.grid("SimThick"), 1, 0), QString());

    // "O  2." becomes "O  2.0": the edit is committed and the layer computed,
    // as in the worked example of 100 keV protons on 100 Å of SiO2 at 2.2:
    // 66.15E15 atoms/cm2 in 49 slabs of 1.35.
    QLineEdit* editor = OpenEditor(composition, 2, 0);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString("O  2."));
    TypeKeys(editor, {Qt::Key_End}, "0");
    PressEnter(editor);

    QCOMPARE(CellText(composition, 2, 0), QString("O  2.0"));
    QCOMPARE(RowTexts(program.grid("SimThick"), 0), (QStringList{"1.35", "49", "66.15"}));
    QCOMPARE(RowTexts(program.grid("StringGridThick"), 0), (QStringList{"100", "2.2", "1"}));
    QCOMPARE(CellText(program.grid("StringGridPCL"), 2, 0), QString("O  1."));
    QVERIFY(program.dialogs().informed.isEmpty());
    QVERIFY(program.modified());

    // A gradient is an amount too.
    editor = OpenEditor(program.grid("StringGridAsym"), 1, 1);
    TypeKeys(editor, {Qt::Key_End}, "-2.0");
    PressEnter(editor);
    QCOMPARE(CellText(program.grid("StringGridAsym"), 1, 1), QString("Hf 1.-2.0"));
    QVERIFY(program.dialogs().informed.isEmpty());
}

void TargetWindowTest::typingReplacesTheElementAsInASpreadsheet() {
    TargetProgram program(kSiO2OnHf);
    TargetGridView* composition = program.composition();

    // Typing on a selected cell replaces its text, another element included.
    composition->setFocus();
    composition->setCurrentIndex(composition->model()->index(0, 1));
    QTest::keyClick(composition, 'P');
    QLineEdit* editor = composition->OpenEditor();
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QString("P"));
    QTest::keyClicks(editor, "t 1");
    QCOMPARE(editor->text(), QString("Pt 1"));
    PressEnter(editor);
    QCOMPARE(CellText(composition, 1, 0), QString("Pt 1"));
    QVERIFY(program.dialogs().informed.isEmpty());
    // The PCL and Asym. cells of the place follow with their values, and so
    // do the per-element lists.
    QCOMPARE(CellText(program.grid("StringGridPCL"), 1, 0), QString("Pt 1."));
    QCOMPARE(CellText(program.grid("StringGridAsym"), 1, 0), QString("Pt 1."));
    QCOMPARE(CellText(program.grid("MassList"), 0, 0), QString("Pt"));

    // A tag and another amount are fine.
    editor = OpenEditor(composition, 1, 0);
    TypeKeys(editor, {Qt::Key_Home, Qt::Key_Right, Qt::Key_Right}, "_a");
    TypeKeys(editor, {Qt::Key_End, Qt::Key_Backspace}, "2.0");
    QCOMPARE(editor->text(), QString("Pt_a 2.0"));
    PressEnter(editor);
    QCOMPARE(CellText(composition, 1, 0), QString("Pt_a 2.0"));
    QCOMPARE(CellText(program.grid("MassList"), 0, 0), QString("Pt_a"));

    // An element the layer holds already is refused, and says why.
    editor = OpenEditor(composition, 1, 0);
    editor->selectAll();
    QTest::keyClicks(editor, "O 1");
    PressEnter(editor);
    QTRY_COMPARE(program.dialogs().informed.size(), 1);
    QVERIFY(program.dialogs().informed[0].startsWith(kInvalid));
    QVERIFY2(program.dialogs().informed[0].contains("O is in layer 1 already"),
             qPrintable(program.dialogs().informed[0]));
    QCOMPARE(CellText(composition, 1, 0), QString("Pt_a 2.0"));
}

void TargetWindowTest::deleteClearsThicknessCellsWithoutAnEditor() {
    TargetProgram program(kSiO2OnHf);
    // Delete clears a thickness cell without opening an editor, and lets a
    // typed density go back to the tables (SiO2: 2.2 g/cm3, "T").
    TargetGridView* thickness = program.grid("StringGridThick");
    thickness->setFocus();
    thickness->setCurrentIndex(thickness->model()->index(1, 0));
    QTest::keyClick(thickness, Qt::Key_Delete);
    QVERIFY(!thickness->OpenEditor());
    QCOMPARE(CellText(thickness, 0, 1), QString());
    program.korvane().Target().SetThicknessText(ThicknessColumn::Density, 0, "3.0");
    thickness->setCurrentIndex(thickness->model()->index(0, 1));
    QTest::keyClick(thickness, Qt::Key_Delete);
    QVERIFY(!thickness->OpenEditor());
    QCOMPARE(RowTexts(thickness, 0).mid(1), (QStringList{"2.2", "T"}));
}

void TargetWindowTest::deleteClearsDiffusionSlabAndListCellsWithoutAnEditor() {
    struct Case {
        const char* grid;
        int column;
        QString cleared;  // the cell's text after Delete
    };
    // The names of a per-element list are not edited: Delete leaves them.
    const Case cases[] = {{"StringGridDiffu", 0, ""}, {"SimThick", 0, ""},  {"SimThick", 1, ""},
                          {"StopCorre", 1, ""},       {"StrgCorre", 1, ""}, {"MassList", 1, ""},
                          {"StopCorre", 0, "Si"}};
    // The first layer with typed slabs, and the per-element lists as a run
    // leaves them.
    const std::string settings = std::string(kSiO2OnHf) +
                                 "Slab 0 1.35 49 66.15\n"
                                 "StopCorreRow 3\nStopCorre 0 Si 1.000\n"
                                 "StrgCorreRow 3\nStrgCorre 0 Si 1.000\n"
                                 "MassListRow 3\nMassList 0 Si *\n";
    for (const Case& c : cases) {
        TargetProgram program(settings);
        TargetGridView* grid = program.grid(c.grid);
        BringIntoView(grid);
        QVERIFY2(!CellText(grid, c.column, 0).isEmpty(), c.grid);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, c.column));
        QTest::keyClick(grid, Qt::Key_Delete);
        QVERIFY2(!grid->OpenEditor(), c.grid);
        QCOMPARE(CellText(grid, c.column, 0), c.cleared);
        QCOMPARE(program.modified(), c.cleared.isEmpty());
    }
    // The model holds the emptied text, as if it had been typed.
    TargetProgram program(settings);
    TargetGridView* slabs = program.grid("SimThick");
    BringIntoView(slabs);
    slabs->setCurrentIndex(slabs->model()->index(0, 1));
    QTest::keyClick(slabs, Qt::Key_Delete);
    QCOMPARE(program.korvane().Target().Tables().Slabs(0).slab_count, std::string());
}

void TargetWindowTest::anInvalidTextIsRefusedAndTheOldTextReturns_data() {
    QTest::addColumn<QString>("amount");
    QTest::newRow("the symbol alone") << "";
    QTest::newRow("1e-3 is cut at its hyphen") << "1e-3";
    QTest::newRow("a word") << "one";
}

void TargetWindowTest::anInvalidTextIsRefusedAndTheOldTextReturns() {
    QFETCH(QString, amount);
    TargetProgram program(kSiO2OnHf);
    TargetGridView* composition = program.composition();
    const QStringList lists_before = RowTexts(program.grid("StopCorre"), 0);

    QLineEdit* editor = OpenEditor(composition, 1, 0);
    TypeKeys(editor, {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace}, amount);
    QCOMPARE(editor->text(), "Si " + amount);
    PressEnter(editor);

    // The message says what is wrong with the text.
    QTRY_COMPARE(program.dialogs().informed.size(), 1);
    QVERIFY(program.dialogs().informed[0].startsWith(QString(kInvalid) + "\n"));
    QVERIFY2(program.dialogs().informed[0].contains(amount.isEmpty() ? "has no amount"
                                                                     : "is not a number"),
             qPrintable(program.dialogs().informed[0]));
    QCOMPARE(CellText(composition, 1, 0), QString("Si 1."));
    QCOMPARE(program.korvane().Target().Tables().Cell(ElementGrid::Composition, 1, 0),
             std::string("Si 1."));
    QCOMPARE(RowTexts(program.grid("StopCorre"), 0), lists_before);
    QVERIFY(!composition->OpenEditor());
}

void TargetWindowTest::escapeAbandonsTheEdit() {
    TargetProgram program(kSiO2OnHf);
    TargetGridView* composition = program.composition();
    QLineEdit* editor = OpenEditor(composition, 1, 0);
    TypeKeys(editor, {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace}, "");
    QCOMPARE(CellText(composition, 1, 0), QString("Si "));  // every change reaches the cell

    PressEscape(editor);

    QCOMPARE(CellText(composition, 1, 0), QString("Si 1."));
    QCOMPARE(program.korvane().Target().Tables().Cell(ElementGrid::Composition, 1, 0),
             std::string("Si 1."));
    QCoreApplication::processEvents();
    QVERIFY(program.dialogs().informed.isEmpty());

    // The same in the thickness grid, whose typing recomputes the layer.
    TargetGridView* thickness = program.grid("StringGridThick");
    editor = OpenEditor(thickness, 1, 0);
    editor->selectAll();
    QTest::keyClicks(editor, "3.5");
    QCOMPARE(RowTexts(thickness, 0), (QStringList{"100", "3.5", "1"}));
    PressEscape(editor);
    QCOMPARE(RowTexts(thickness, 0), (QStringList{"100", "2.2", "1"}));
}

void TargetWindowTest::theDeleteKeyRemovesElementsAndEmptyLayers() {
    TargetProgram program(kSiO2OnHf);
    TargetGridView* composition = program.composition();
    composition->setFocus();

    // Silicon goes; oxygen moves into its place and the empty column goes.
    composition->setCurrentIndex(composition->model()->index(0, 1));
    QTest::keyClick(composition, Qt::Key_Delete);
    QCOMPARE(composition->model()->columnCount(), 3);
    QCOMPARE(RowTexts(composition, 0), (QStringList{"1", "O  2.", ""}));
    QCOMPARE(RowTexts(program.grid("StringGridPCL"), 0), (QStringList{"1", "O  1.", ""}));
    QCOMPARE(RowTexts(composition, 1), (QStringList{"2", "Hf 1.", ""}));
    QCOMPARE(program.grid("MassList")->model()->rowCount(), 2);

    // Hafnium was the only element of its layer: the layer goes.
    composition->setCurrentIndex(composition->model()->index(1, 1));
    QTest::keyClick(composition, Qt::Key_Delete);
    QCOMPARE(composition->model()->rowCount(), 2);
    QCOMPARE(RowTexts(composition, 1), (QStringList{"2", "", ""}));
    QCOMPARE(RowTexts(program.grid("StringGridThick"), 1), (QStringList{"10.0", "5.0", "0"}));
    QCOMPARE(RowTexts(program.grid("MassList"), 0), (QStringList{"O", "*"}));
    QCOMPARE(program.grid("MassList")->model()->rowCount(), 1);

    // The last element of all: the empty target.
    composition->setCurrentIndex(composition->model()->index(0, 1));
    QTest::keyClick(composition, Qt::Key_Delete);
    QCOMPARE(composition->model()->rowCount(), 1);
    QCOMPARE(RowTexts(composition, 0), (QStringList{"1", ""}));
    QCOMPARE(RowTexts(program.grid("SimThick"), 0), (QStringList{"1.0", "1", "1.0"}));
    QVERIFY(program.modified());
}

void TargetWindowTest::thicknessGridFollowsTypingAndTheFlag() {
    TargetProgram program(kSiO2OnHf);
    TargetGridView* thickness = program.grid("StringGridThick");
    TargetGridView* slabs = program.grid("SimThick");
    EditCell(thickness, 0, 0, "100");
    const double total_100A = Number(CellText(slabs, 2, 0));
    QCOMPARE(CellText(slabs, 1, 0), QString("49"));

    // While typing: the areal density follows the thickness, key by key.
    QLineEdit* editor = OpenEditor(thickness, 0, 0);
    editor->selectAll();
    QTest::keyClicks(editor, "300");
    QVERIFY(std::abs(Number(CellText(slabs, 2, 0)) - 3.0 * total_100A) < 0.02);
    PressEnter(editor);
    QCOMPARE(CellText(thickness, 0, 0), QString("300"));

    // The flag: 1 -> 0 lets the density follow the tables: amorphous SiO2
    // of the shipped density table, 2.2 g/cm3 (flag "T"); T -> 1 keeps it.
    ClickCell(thickness, 2, 0);
    QCOMPARE(RowTexts(thickness, 0), (QStringList{"300", "2.2", "T"}));
    ClickCell(thickness, 2, 0);
    QCOMPARE(RowTexts(thickness, 0), (QStringList{"300", "2.2", "1"}));

    // A typed density is fixed; Enter in the density column moves down.
    ClickCell(thickness, 2, 0);
    QCOMPARE(CellText(thickness, 2, 0), QString("T"));
    editor = OpenEditor(thickness, 1, 0);
    editor->selectAll();
    QTest::keyClicks(editor, "2.65");
    QCOMPARE(CellText(thickness, 2, 0), QString("1"));
    PressEnter(editor);
    QTRY_COMPARE(thickness->currentIndex(), thickness->model()->index(1, 1));
    QCOMPARE(RowTexts(thickness, 0), (QStringList{"300", "2.65", "1"}));
}

void TargetWindowTest::atomsModeTakesTheSlabsAsTyped() {
    TargetProgram program(kSiO2OnHf);
    TFormTarget& window = program.window();
    auto* layer_tabs = Find<QTabWidget>(window, "PageControlThick");
    TargetGridView* thickness = program.grid("StringGridThick");
    TargetGridView* slabs = program.grid("SimThick");
    QCOMPARE(layer_tabs->currentWidget()->objectName(), QString("TabThickness"));
    QCOMPARE(thickness->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(slabs->palette().color(QPalette::Base) != QColor(Qt::white));

    Click(Find<QRadioButton>(window, "AtomsBase"));
    QCOMPARE(program.korvane().Target().Tables().Unit(), DepthUnit::Atoms);
    QCOMPARE(layer_tabs->currentWidget()->objectName(), QString("TabSimulation"));
    QCOMPARE(slabs->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(thickness->palette().color(QPalette::Base) != QColor(Qt::white));
    QVERIFY(program.modified());

    // 2.5E15 atoms/cm2 times 4 slabs: the total follows while typing, and
    // the thickness of 10E15 atoms/cm2 of SiO2 at 2.2 g/cm3 follows the commit.
    EditCell(slabs, 0, 0, "2.5");
    QLineEdit* editor = OpenEditor(slabs, 1, 0);
    editor->selectAll();
    QTest::keyClicks(editor, "4");
    QCOMPARE(CellText(slabs, 2, 0), QString("10"));
    PressEnter(editor);
    const double mean_mass_u = (kSiliconMass_u + 2.0 * kOxygenMass_u) / 3.0;
    const double thickness_A = 10e15 * mean_mass_u * kAtomicMassUnit_g / 2.2 * 1e8;
    QCOMPARE(CellText(thickness, 0, 0), QString::number(thickness_A, 'f', 2));

    Click(Find<QRadioButton>(window, "AngBase"));
    QCOMPARE(layer_tabs->currentWidget()->objectName(), QString("TabThickness"));
    QCOMPARE(thickness->palette().color(QPalette::Base), QColor(Qt::white));
}

void TargetWindowTest::theMainWindowsBeamRecomputesTheSlabs() {
    TargetProgram program(kSiO2OnHf);
    TargetGridView* slabs = program.grid("SimThick");
    EditCell(program.grid("StringGridThick"), 0, 0, "100");
    QCOMPARE(CellText(slabs, 1, 0), QString("49"));

    // At 400 keV the ion loses less energy per slab (the energy grows faster
    // than the stopping falls), so the slabs get thicker and fewer; the
    // areal density stays.
    TypeAndEnter(Edit(program.korvane().MainForm(), "Eng"), "400");
    QVERIFY(CellText(slabs, 1, 0).toInt() < 49);
    QCOMPARE(CellText(slabs, 2, 0), QString("66.15"));
    // Both layers were recomputed.
    QVERIFY(!CellText(slabs, 1, 1).isEmpty());
}

void TargetWindowTest::compositionHintGivesTheArealDensity() {
    TargetProgram program(kSiO2OnHf);
    EditCell(program.grid("StringGridThick"), 0, 0, "100");
    TargetGridView* composition = program.composition();

    // Oxygen holds 2 of the 3 atoms of 66.15E15 atoms/cm2.
    ClickCell(composition, 2, 0);
    QCOMPARE(program.window().CompositionHint(), QString("O (1,2) : 44.10 E15atoms/cm2"));
    QCOMPARE(composition->model()->index(0, 2).data(Qt::ToolTipRole).toString(),
             QString("O (1,2) : 44.10 E15atoms/cm2"));
    // The same cell is selected in the other two grids.
    for (const char* name : {"StringGridPCL", "StringGridAsym"}) {
        const QModelIndex current = program.grid(name)->currentIndex();
        QCOMPARE(QPoint(current.column(), current.row()), QPoint(2, 0));
    }
}

void TargetWindowTest::layerGridsScrollTogether() {
    std::string settings = "TargetColRow 3 61\n";
    for (int row = 0; row < 60; ++row) {
        settings += "Target 1 " + std::to_string(row) + " Si 1. Si 1. Si 1.\n";
    }
    TargetProgram program(settings);
    program.window().resize(700, 300);
    QTest::qWait(50);
    TargetGridView* composition = program.composition();
    QVERIFY(composition->verticalScrollBar()->maximum() > 20);

    composition->verticalScrollBar()->setValue(20);
    QCOMPARE(program.grid("StringGridThick")->verticalScrollBar()->value(), 20);
    QCOMPARE(program.grid("StringGridThick")->rowAt(0), 20);

    // The grids of the other tabs show the same row when they come into view.
    auto* element_tabs = Find<QTabWidget>(program.window(), "PageControlTarget");
    auto* layer_tabs = Find<QTabWidget>(program.window(), "PageControlThick");
    struct TabGrid {
        QTabWidget* tabs;
        int tab;
        const char* grid;
    };
    for (const TabGrid& shown :
         {TabGrid{element_tabs, 1, "StringGridPCL"}, TabGrid{element_tabs, 2, "StringGridAsym"},
          TabGrid{layer_tabs, 1, "StringGridDiffu"}, TabGrid{layer_tabs, 2, "SimThick"}}) {
        shown.tabs->setCurrentIndex(shown.tab);
        QTRY_COMPARE(program.grid(shown.grid)->verticalScrollBar()->value(), 20);
    }
    QTRY_COMPARE(program.grid("StringGridAsym")->rowAt(0), 20);

    program.grid("SimThick")->verticalScrollBar()->setValue(7);
    QCOMPARE(program.grid("StringGridAsym")->verticalScrollBar()->value(), 7);
    element_tabs->setCurrentIndex(0);
    QTRY_COMPARE(composition->rowAt(0), 7);
}

void TargetWindowTest::exportWritesTheSummary() {
    TargetProgram program(kSiO2OnHf);
    const std::filesystem::path chosen = program.folders().Start() / "sample.dat";
    program.dialogs().files.push_back(ToText(chosen));

    Find<QAction>(program.window(), "SaveAs1")->trigger();

    QCOMPARE(program.dialogs().save_requests.size(), std::size_t{1});
    const FileDialogRequest& request = program.dialogs().save_requests.front();
    QCOMPARE(request.file_name, QString("Target"));
    QCOMPARE(request.default_suffix, QString("dat"));
    QCOMPARE(request.folder, ToText(program.folders().Start()));  // the main window's folder
    QCOMPARE(ReadFile(chosen), std::string("1   Si_{1.}O_{2.} \t100        2.2       \n"
                                           "2   Hf_{1.}       \t30         13.3      \n"));

    // The next export starts where the last one went; an existing file is
    // replaced only when the user says so.
    std::filesystem::create_directory(program.folders().Root() / "out");
    const std::filesystem::path other = program.folders().Root() / "out" / "Target.dat";
    program.dialogs().files.push_back(ToText(other));
    Find<QAction>(program.window(), "SaveAs1")->trigger();
    QVERIFY(std::filesystem::exists(other));
    program.dialogs().files.push_back(ToText(other));
    WriteFile(other, "keep");
    Find<QAction>(program.window(), "SaveAs1")->trigger();
    QCOMPARE(program.dialogs().save_requests.back().folder, ToText(other.parent_path()));
    QCOMPARE(program.dialogs().questions.size(), 1);
    QCOMPARE(ReadFile(other), std::string("keep"));
}

void TargetWindowTest::valuesTheEngineRefusesAreToldAsTheyAreTyped() {
    // A diffusion value of 1E9 and a density of 200 g/cm3 are beyond what
    // the engine reads: each is told once its cell is left, naming the
    // layer; the value stays as typed. In the main window an energy of
    // 1E307 keV turns red with the reason in the status line, until the
    // value is one the engine takes.
    TargetProgram program;
    EditCell(program.grid("StringGridDiffu"), 0, 0, "1e9");
    QTRY_COMPARE(program.dialogs().informed.size(), 1);
    QVERIFY2(program.dialogs().informed.back().contains("Layer 1: diffusion value"),
             qPrintable(program.dialogs().informed.back()));
    QCOMPARE(RowTexts(program.grid("StringGridDiffu"), 0), QStringList{"1e9"});
    EditCell(program.grid("StringGridDiffu"), 0, 0, "0.5");
    QTest::qWait(10);
    QCOMPARE(program.dialogs().informed.size(), 1);
    EditCell(program.grid("StringGridThick"), 1, 0, "200");
    QTRY_COMPARE(program.dialogs().informed.size(), 2);
    QVERIFY2(program.dialogs().informed.back().contains("Layer 1: density"),
             qPrintable(program.dialogs().informed.back()));

    TMainForm& main_form = program.korvane().MainForm();
    QLineEdit* energy = Edit(main_form, "Eng");
    main_form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main_form));
    energy->selectAll();
    QTest::keyClicks(energy, "1e307");
    QVERIFY2(main_form.statusBar()->currentMessage().contains("Incident Energy"),
             qPrintable(main_form.statusBar()->currentMessage()));
    QVERIFY(main_form.statusBar()->isVisible());
    QVERIFY(!energy->styleSheet().isEmpty());
    energy->selectAll();
    QTest::keyClicks(energy, "2000");
    QVERIFY(energy->styleSheet().isEmpty());
    QVERIFY(main_form.statusBar()->currentMessage().isEmpty());
}

void TargetWindowTest::settingsRoundTripThroughSaveAsAndLoad() {
    TargetProgram program;
    TMainForm& main_form = program.korvane().MainForm();
    TargetGridView* composition = program.composition();
    PickInto(program.korvane(), composition, 1, 0, 14);
    PickInto(program.korvane(), composition, 2, 0, 8);
    QLineEdit* editor = OpenEditor(composition, 2, 0);
    TypeKeys(editor, {Qt::Key_End}, "-3.0");
    PressEnter(editor);
    EditCell(program.grid("StringGridThick"), 0, 0, "55");
    EditCell(program.grid("StringGridDiffu"), 0, 0, "0.5");
    EditCell(program.grid("StopCorre"), 1, 1, "0.95");
    Click(Find<QRadioButton>(program.window(), "AtomsBase"));
    const QStringList slabs = RowTexts(program.grid("SimThick"), 0);

    const std::filesystem::path file = program.folders().Start() / "layers.mei";
    program.dialogs().files.push_back(ToText(file));
    Find<QAction>(main_form, "SaveAs1")->trigger();
    QVERIFY(!main_form.isWindowModified());

    const std::string written = ReadFile(file);
    for (const char* line :
         {"DepthScale        Atoms\n", "TargetColRow 4 2\n", "Target 1 0 Si 1. Si 1. Si 1.\n",
          "Target 2 0 O 1.-3.0 O 1. O 1.\n", "Thick 0 55 ", "Thick 1 10.0 5.0 0\n", "Diffu 0 0.5\n",
          "StopCorreRow 2\n", "StopCorre 1 O 0.95\n", "MassList 0 Si *\n", "DensityListRow 2\n"}) {
        QVERIFY2(written.find(line) != std::string::npos, line);
    }

    // Another target, then the file again.
    composition->setFocus();
    composition->setCurrentIndex(composition->model()->index(0, 1));
    QTest::keyClick(composition, Qt::Key_Delete);
    Click(Find<QRadioButton>(program.window(), "AngBase"));
    QCOMPARE(RowTexts(composition, 0), (QStringList{"1", "O  1.-3.0", ""}));

    // The other target is an unsaved change: let go of it.
    program.dialogs().answers.push_back(Answer::No);
    program.dialogs().files.push_back(ToText(file));
    Find<QAction>(main_form, "Load1")->trigger();

    QCOMPARE(RowTexts(composition, 0), (QStringList{"1", "Si 1.", "O  1.-3.0", ""}));
    QCOMPARE(RowTexts(program.grid("StringGridThick"), 0).first(), QString("55"));
    QCOMPARE(RowTexts(program.grid("StringGridDiffu"), 0), QStringList{"0.5"});
    QCOMPARE(RowTexts(program.grid("SimThick"), 0), slabs);
    QCOMPARE(RowTexts(program.grid("StopCorre"), 1), (QStringList{"O", "0.95"}));
    QVERIFY(Find<QRadioButton>(program.window(), "AtomsBase")->isChecked());
    QCOMPARE(Find<QTabWidget>(program.window(), "PageControlThick")->currentWidget()->objectName(),
             QString("TabSimulation"));
    QVERIFY(!main_form.isWindowModified());
}

void TargetWindowTest::switchesMenusAndButtons() {
    TargetProgram program;
    TFormTarget& window = program.window();
    QWidget* messages = program.korvane().Windows()[11];
    QCOMPARE(messages->objectName(), QString("FormSimMsg"));
    QVERIFY(Find<QRadioButton>(window, "MsgON")->isChecked());

    Click(Find<QRadioButton>(window, "MsgON"));
    Click(Find<QRadioButton>(window, "MsgOFF"));
    QVERIFY(!messages->isVisible());
    Click(Find<QRadioButton>(window, "MsgON"));
    QVERIFY(messages->isVisible());
    Click(Find<QRadioButton>(window, "MsgOFF"));
    QVERIFY(!messages->isVisible());

    // The program's run stands behind the button.
    auto* simulation = Find<QPushButton>(window, "ButtonSimulation");
    QCOMPARE(simulation->text(), QString("Simulation"));
    QVERIFY(simulation->isEnabled());

    QVERIFY(!program.korvane().DensityForm().isVisible());
    Find<QAction>(window, "Density1")->trigger();
    QVERIFY(program.korvane().DensityForm().isVisible());

    auto* element_tabs = Find<QTabWidget>(window, "PageControlTarget");
    QCOMPARE(element_tabs->tabText(0), QString("Composition"));
    QCOMPARE(element_tabs->tabText(1), QString("PCL"));
    QCOMPARE(element_tabs->tabToolTip(1), QString("Probability of Closed Encounter"));
    QCOMPARE(element_tabs->tabText(2), QString("Asym."));
    QCOMPARE(
        program.grid("StringGridThick")->model()->headerData(2, Qt::Horizontal, Qt::ToolTipRole),
        QVariant(QString("0:Rough estimate, 1:Fix, U:User list, T:Density table")));
    QCOMPARE(program.grid("MassList")->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole),
             QVariant(QString("* or Mass")));

    // F1: this window's help page.
    window.activateWindow();
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(program.dialogs().help_pages.size(), 1);
    QVERIFY(program.dialogs().help_pages.front().endsWith("Korvane-target-window.html"));
}

void TargetWindowTest::leftPaneWidthIsKeptInTheDefaultFile() {
    ProgramFolders folders;
    WriteFile(folders.DefaultFile(), "FormTarget       40 50 800 300\nFormTargetPanel4 260\n");
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);

    // Never shown: the width stays as read.
    QVERIFY(korvane.MainForm().close());
    QVERIFY(ReadFile(folders.DefaultFile()).find("FormTargetPanel4 260\n") != std::string::npos);

    // Shown: the pane has that width.
    korvane.FormTarget().show();
    QVERIFY(QTest::qWaitForWindowExposed(&korvane.FormTarget()));
    QTRY_COMPARE(Find<QWidget>(korvane.FormTarget(), "Panel4")->width(), 260);

    // Shown and dragged wider: the new width is written.
    ProgramFolders other_folders;
    ScriptedDialogs other_dialogs;
    KorvaneApplication other(other_folders.Context(), other_dialogs);
    other.FormTarget().show();
    QVERIFY(QTest::qWaitForWindowExposed(&other.FormTarget()));
    auto* other_splitter = Find<QSplitter>(other.FormTarget(), "Splitter1");
    QList<int> sizes = other_splitter->sizes();
    sizes[1] += sizes[0] - 200;
    sizes[0] = 200;
    other_splitter->setSizes(sizes);
    QTRY_COMPARE(Find<QWidget>(other.FormTarget(), "Panel4")->width(), 200);
    QVERIFY(other.MainForm().close());
    QVERIFY(ReadFile(other_folders.DefaultFile()).find("FormTargetPanel4 200\n") !=
            std::string::npos);
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::TargetWindowTest)
#include "target_window_test.moc"
