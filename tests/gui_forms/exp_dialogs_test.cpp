// The measured-spectrum dialogs: the merge window ("Read Exp Data") on two
// parts of a spectrum, the common-dose dialog and the settings dialog.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <string>

#include "gui/forms/Ndose.h"
#include "gui/forms/Readexpdata.h"
#include "gui/forms/Setexpdata.h"
#include "gui/forms/radio_group.h"
#include "gui/model/number_text.h"
#include "gui/model/settings_sections.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {
namespace {

const QString kFixtures = QString(KORVANE_SOURCE_DIR) + "/tests/fixtures/exp/";

std::string ReadAll(const QString& path) {
    std::ifstream file(path.toStdString(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The fixtures' merged points "%f %f" for x = from, from + 5, ... below `to`.
std::string Points(int from, int to, double per_keV, double factor) {
    std::string text;
    for (int x = from; x < to; x += 5) {
        text += FormatFixed(x, 6) + " " + FormatFixed(per_keV * x * factor, 6) + "\n";
    }
    return text;
}

// The two parts of a spectrum (50-100 keV at dose 10, 100-150 keV at dose 20)
// copied into a fresh folder, and the merge window with its dose dialog.
struct MergeWindow {
    MergeWindow()
        : n_dose(dialogs, [this](const QString& dose) { main_dose = dose; }),
          form(dialogs, n_dose) {
        low = dir.filePath("low.dat");
        high = dir.filePath("high.dat");
        QFile::copy(kFixtures + "merge_low.dat", low);
        QFile::copy(kFixtures + "merge_high.dat", high);
        detected = form.Fill({low, high}, "2", 2, 2);
    }
    QString Output() const { return low + ".1d"; }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    QString main_dose = "unchanged";
    TNDose n_dose;
    TReadExpDataForm form;
    QString low;
    QString high;
    int detected = 0;
};

}  // namespace

class ExpDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void theMergeWindowListsTheParts();
    void mergingWritesOneFileNormalisedToTheFirstDose();
    void overlappingRangesAreRefused();
    void anExistingOutputIsReplacedOnlyAfterYes();
    void aCellThatIsNoNumberIsReportedAndNothingIsWritten();
    void separateFilesAreLoadedInGridOrder();
    void upAndDownMoveTheSelectedRow();
    void theDoseDialogRefusesZero();
    void theSettingsDialogReadsAndWritesItsKeys();
};

void ExpDialogsTest::theMergeWindowListsTheParts() {
    MergeWindow merge;
    TReadExpDataForm& form = merge.form;
    QCOMPARE(form.windowTitle(), QString("Read Exp Data"));
    QCOMPARE(merge.detected, 2);
    QTableWidget& grid = form.ExpFileData();
    QCOMPARE(grid.columnCount(), 4);
    const QStringList headers{"File Name", "Min Eng", "Max Eng", "Dose"};
    const int widths[] = {507, 64, 65, 64};
    for (int column = 0; column < 4; ++column) {
        QCOMPARE(grid.horizontalHeaderItem(column)->text(), headers[column]);
        QCOMPARE(grid.columnWidth(column), widths[column]);
    }
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.item(0, 0)->text(), merge.low);
    QCOMPARE(grid.item(0, 1)->text(), QString("50"));
    QCOMPARE(grid.item(0, 2)->text(), QString("100"));
    QCOMPARE(grid.item(0, 3)->text(), QString("10"));
    QCOMPARE(grid.item(1, 3)->text(), QString("20"));
    QCOMPARE(form.HeadSkip().text(), QString("2"));
    QCOMPARE(form.OutputFile().text(), merge.Output());
    QVERIFY(form.OneData().isChecked());
    QCOMPARE(form.OneData().text(), QString("Multi File -> One File -> Display"));
    QVERIFY(form.CheckDose().isChecked());

    form.OneData().click();
    QVERIFY(!form.OutputFile().isEnabled());
    form.OneData().click();
    QVERIFY(form.OutputFile().isEnabled());
}

void ExpDialogsTest::mergingWritesOneFileNormalisedToTheFirstDose() {
    MergeWindow merge;
    // The doses differ: the dose dialog comes up with the first row's dose;
    // the user confirms it.
    QTimer::singleShot(0, &merge.n_dose, [&merge] {
        QCOMPARE(merge.n_dose.NormDose().text(), QString("10"));
        merge.n_dose.OKBtnClick();
    });
    merge.form.OkButtonClick();
    QCOMPARE(merge.form.result(), int(QDialog::Accepted));
    QCOMPARE(merge.main_dose, QString("10"));
    QVERIFY(merge.dialogs.informed.isEmpty());
    QVERIFY(merge.dialogs.errors.isEmpty());
    QCOMPARE(ReadAll(merge.Output()),
             "Low range part\nDose 10\n" + Points(50, 100, 2, 1) + Points(100, 150, 3, 0.5));
    QCOMPARE(merge.form.FilesToLoad(), QStringList{merge.Output()});
}

void ExpDialogsTest::overlappingRangesAreRefused() {
    MergeWindow merge;
    merge.form.CheckDose().setChecked(false);
    merge.form.ExpFileData().item(1, 1)->setText("90");
    merge.form.OkButtonClick();
    QCOMPARE(merge.dialogs.informed, QStringList{"Error !\nThere are overlap reagion."});
    QVERIFY(merge.form.result() != QDialog::Accepted);
    QVERIFY(!QFile::exists(merge.Output()));
}

void ExpDialogsTest::anExistingOutputIsReplacedOnlyAfterYes() {
    MergeWindow merge;
    merge.form.CheckDose().setChecked(false);
    {
        std::ofstream older(merge.Output().toStdString());
        older << "older\n";
    }
    merge.dialogs.answers = {Answer::No};
    merge.form.OkButtonClick();
    QCOMPARE(merge.dialogs.questions,
             QStringList{merge.Output() + "  already exists.\nDo you want to replace it?"});
    QVERIFY(merge.form.result() != QDialog::Accepted);
    QCOMPARE(ReadAll(merge.Output()), std::string("older\n"));

    merge.dialogs.answers = {Answer::Yes};
    merge.form.OkButtonClick();
    QCOMPARE(merge.form.result(), int(QDialog::Accepted));
    QCOMPARE(ReadAll(merge.Output()),
             "Low range part\nDose 10\n" + Points(50, 100, 2, 1) + Points(100, 150, 3, 1));
    QCOMPARE(merge.main_dose, QString("unchanged"));
}

void ExpDialogsTest::aCellThatIsNoNumberIsReportedAndNothingIsWritten() {
    MergeWindow merge;
    merge.form.CheckDose().setChecked(false);
    merge.form.ExpFileData().item(0, 2)->setText("one hundred");
    merge.form.OkButtonClick();
    QCOMPARE(merge.dialogs.errors.size(), 1);
    QVERIFY(merge.dialogs.errors.front().contains("Row 1, \"Max Eng\""));
    QVERIFY(merge.form.result() != QDialog::Accepted);
    QVERIFY(!QFile::exists(merge.Output()));
}

void ExpDialogsTest::separateFilesAreLoadedInGridOrder() {
    MergeWindow merge;
    merge.form.CheckDose().setChecked(false);
    merge.form.OneData().click();
    merge.form.ExpFileData().item(1, 1)->setText("0");  // overlapping: no matter
    merge.form.OkButtonClick();
    QCOMPARE(merge.form.result(), int(QDialog::Accepted));
    QVERIFY(merge.dialogs.informed.isEmpty());
    QVERIFY(!QFile::exists(merge.Output()));
    QCOMPARE(merge.form.FilesToLoad(), (QStringList{merge.low, merge.high}));
}

void ExpDialogsTest::upAndDownMoveTheSelectedRow() {
    MergeWindow merge;
    QTableWidget& grid = merge.form.ExpFileData();
    grid.setCurrentCell(1, 0);
    merge.form.MoveUpClick();
    QCOMPARE(grid.item(0, 0)->text(), merge.high);
    QCOMPARE(grid.item(0, 3)->text(), QString("20"));
    QCOMPARE(grid.currentRow(), 0);
    merge.form.MoveUpClick();  // the first row stays
    QCOMPARE(grid.item(0, 0)->text(), merge.high);
    merge.form.MoveDownClick();
    QCOMPARE(grid.item(1, 0)->text(), merge.high);
    QCOMPARE(grid.currentRow(), 1);
}

void ExpDialogsTest::theDoseDialogRefusesZero() {
    ScriptedDialogs dialogs;
    QString main_dose = "unchanged";
    TNDose n_dose(dialogs, [&main_dose](const QString& dose) { main_dose = dose; });
    QCOMPARE(n_dose.windowTitle(), QString("Normalization of dose"));
    QCOMPARE(n_dose.NormDose().text(), QString("10"));
    for (const char* refused : {"0", "-5", "ten"}) {
        n_dose.NormDose().setText(refused);
        n_dose.OKBtnClick();
    }
    QCOMPARE(dialogs.informed, QStringList(3, "The value must be set to >0.0 ."));
    QCOMPARE(main_dose, QString("unchanged"));
    QVERIFY(!n_dose.ConfirmedDose());
    QVERIFY(n_dose.result() != QDialog::Accepted);

    n_dose.NormDose().setText("12.5");
    n_dose.OKBtnClick();
    QCOMPARE(main_dose, QString("12.5"));
    QCOMPARE(n_dose.ConfirmedDose(), std::optional<double>(12.5));
    QCOMPARE(n_dose.result(), int(QDialog::Accepted));
}

void ExpDialogsTest::theSettingsDialogReadsAndWritesItsKeys() {
    QTemporaryDir program;
    {
        std::ofstream defaults(program.filePath("Korvane.mei").toStdString());
        defaults << "HeadSkips         4\nDoseSwitch        0\nDoseLine          3\n"
                    "DoseCol           5\nSetExpDataDlg    10 20\n";
    }
    TSetExpDataDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Setting"));
    QCOMPARE(dialog.HeadSkip().text(), QString("1"));
    QCOMPARE(dialog.DoseOnOff().ItemIndex(), 1);  // "Off"
    QCOMPARE(dialog.DoseOnOff().title(), QString("Dose Setting"));
    QCOMPARE(dialog.DoseLine().text(), QString("1"));
    QCOMPARE(dialog.DoseCol().text(), QString("2"));

    dialog.FormCreate(program.path().toStdString());
    QCOMPARE(dialog.HeadSkip().text(), QString("4"));
    QCOMPARE(dialog.DoseOnOff().ItemIndex(), 0);
    QCOMPARE(dialog.DoseLine().text(), QString("3"));
    QCOMPARE(dialog.DoseCol().text(), QString("5"));

    dialog.SetHeadSkips(2);
    SettingsSections sections;
    dialog.RegisterSettings(sections);
    QCOMPARE(QString::fromStdString(sections.ComposeText()),
             QString("HeadSkips         2\nDoseSwitch        0\nDoseLine          3\n"
                     "DoseCol           5\n"));
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::ExpDialogsTest)
#include "exp_dialogs_test.moc"
