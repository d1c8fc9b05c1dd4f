// The density window: formulas added and deleted through its controls, the
// list found by the target's density estimate, and the list in the settings
// files.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "gui/forms/Main.h"
#include "tests/gui_forms/scripted_dialogs.h"
#include "tests/gui_forms/target_window_fixture.h"

namespace korvane::testing {
namespace {

QStringList TableRow(const QTableView* table, int row) {
    return {table->model()->index(row, 0).data().toString(),
            table->model()->index(row, 1).data().toString()};
}

void Add(TDensityForm& form, const QString& formula, const QString& density) {
    TypeAndEnter(Edit(form, "Composition"), formula);
    TypeAndEnter(Edit(form, "Density"), density);
    Click(Find<QPushButton>(form, "AddToList"));
}

}  // namespace

class DensityWindowTest : public QObject {
    Q_OBJECT

private slots:
    void formulasAreAddedAndDeleted();
    void aLayerFindsItsDensityInTheList();
    void theListComesFromTheDefaultFileOnly();
};

void DensityWindowTest::formulasAreAddedAndDeleted() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TDensityForm& form = korvane.DensityForm();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTableView* table = form.Table();
    QCOMPARE(form.windowTitle(), QString("Density (Value defined by User)"));
    QCOMPARE(table->model()->headerData(0, Qt::Horizontal).toString(), QString("Composition"));
    QCOMPARE(table->model()->headerData(1, Qt::Horizontal).toString(), QString("Density (g/cm3)"));
    QCOMPARE(table->model()->rowCount(), 1);  // the empty last row

    Add(form, "SiO2", "2.2");
    QCOMPARE(table->model()->rowCount(), 2);
    QCOMPARE(TableRow(table, 0), (QStringList{"SiO2", "2.2"}));
    QCOMPARE(TableRow(table, 1), (QStringList{"", ""}));
    QCOMPARE(Text(form, "Composition"), QString());
    QCOMPARE(Text(form, "Density"), QString());
    QVERIFY(korvane.MainForm().isWindowModified());

    // Not an element, or no density: nothing is added and the texts stay.
    Add(form, "Xx2", "3.0");
    QCOMPARE(table->model()->rowCount(), 2);
    QCOMPARE(Text(form, "Composition"), QString("Xx2"));
    Add(form, "Al2O3", "heavy");
    QCOMPARE(table->model()->rowCount(), 2);

    Add(form, "Al2O3", "3.95");
    QCOMPARE(TableRow(table, 1), (QStringList{"Al2O3", "3.95"}));

    // The empty last row cannot be deleted; an entry can.
    table->setCurrentIndex(table->model()->index(2, 0));
    Click(Find<QPushButton>(form, "Delete"));
    QCOMPARE(table->model()->rowCount(), 3);
    table->setCurrentIndex(table->model()->index(0, 1));
    Click(Find<QPushButton>(form, "Delete"));
    QCOMPARE(table->model()->rowCount(), 2);
    QCOMPARE(TableRow(table, 0), (QStringList{"Al2O3", "3.95"}));

    Click(Find<QPushButton>(form, "Close"));
    QVERIFY(!form.isVisible());
}

void DensityWindowTest::aLayerFindsItsDensityInTheList() {
    ProgramFolders folders;
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TFormTarget& target = korvane.FormTarget();
    target.show();
    QVERIFY(QTest::qWaitForWindowExposed(&target));
    Find<QAction>(target, "Density1")->trigger();
    Add(korvane.DensityForm(), "SiOO", "2.2");

    // Si and O from the periodic table, then 2 of oxygen: the layer is SiO2,
    // which the list knows (SiOO reads as Si 1, O 2).
    TargetGridView* composition = Grid(target, "StringGridTarget");
    PickInto(korvane, composition, 1, 0, 14);
    PickInto(korvane, composition, 2, 0, 8);
    TargetGridView* thickness = Grid(target, "StringGridThick");
    // Si 1 and O 1 are in neither list: the rough density, mean mass
    // 22.04 u, marked as an estimate.
    QCOMPARE(RowTexts(thickness, 0), (QStringList{"10.0", "2.0 (estimate)", "0"}));
    QLineEdit* editor = OpenEditor(composition, 2, 0);
    TypeKeys(editor, {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace}, "2.");
    PressEnter(editor);
    QCOMPARE(RowTexts(thickness, 0), (QStringList{"10.0", "2.2", "U"}));

    // Half the amounts are another formula for the list, which takes the
    // amounts as written, but the same material in proportion for the
    // density table shipped with the program: amorphous SiO2, 2.2 g/cm3.
    editor = OpenEditor(composition, 1, 0);
    TypeKeys(editor, {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace}, "0.5");
    PressEnter(editor);
    editor = OpenEditor(composition, 2, 0);
    TypeKeys(editor, {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace}, "1.0");
    PressEnter(editor);
    QCOMPARE(RowTexts(thickness, 0), (QStringList{"10.0", "2.2", "T"}));
}

void DensityWindowTest::theListComesFromTheDefaultFileOnly() {
    ProgramFolders folders;
    WriteFile(folders.DefaultFile(),
              "DensityListRow 4\nDensity 1 HfO2 9.68\nDensity 2 SiO2 2.2\nDensityForm 30 40 "
              "300 250\n");
    ScriptedDialogs dialogs;
    KorvaneApplication korvane(folders.Context(), dialogs);
    TDensityForm& form = korvane.DensityForm();
    QCOMPARE(form.Table()->model()->rowCount(), 3);
    QCOMPARE(TableRow(form.Table(), 1), (QStringList{"SiO2", "2.2"}));
    QCOMPARE(form.pos(), QPoint(30, 40));

    // Written into every settings file...
    const std::filesystem::path file = folders.Start() / "other.mei";
    dialogs.files.push_back(ToText(file));
    Find<QAction>(korvane.MainForm(), "SaveAs1")->trigger();
    const std::string written = ReadFile(file);
    QVERIFY(written.find("DensityListRow 4\nDensity 1 HfO2 9.68\nDensity 2 SiO2 2.2\n") !=
            std::string::npos);

    // ...but taken back only from the default file at start.
    WriteFile(file, "DensityListRow 3\nDensity 1 Al2O3 3.95\n");
    dialogs.files.push_back(ToText(file));
    Find<QAction>(korvane.MainForm(), "Load1")->trigger();
    QCOMPARE(form.Table()->model()->rowCount(), 3);
    QCOMPARE(TableRow(form.Table(), 0), (QStringList{"HfO2", "9.68"}));
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::DensityWindowTest)
#include "density_window_test.moc"
