// The whole program with an energy-loss choice: a settings file written
// before the choices existed opens with start-energy steps and no
// propagation; choosing the Taylor steps in the main window's "Energy-loss
// steps" box is an edit like any other (marked, undone, redone), and the run
// that follows gives the real engine an input whose keyword line asks for
// them, which the engine's keyword summary shows.
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "gui/app/application.h"
#include "gui/forms/Main.h"
#include "gui/forms/Simmessage.h"
#include "gui/forms/Target.h"
#include "gui/forms/edit_history.h"
#include "gui/forms/simulation_controller.h"
#include "tests/gui_forms/program_fixture.h"
#include "tests/gui_forms/scripted_dialogs.h"

namespace korvane::testing {
namespace {

constexpr int kRunTimeout_ms = 120000;
// The keyword line is the second line of the engine input.
constexpr int kKeywordLineIndex = 1;

std::string Line(const std::string& text, int index) {
    std::istringstream lines(text);
    std::string line;
    for (int i = 0; i <= index; ++i) std::getline(lines, line);
    return line;
}

// The last item of a closed combo box, chosen from the keyboard as a user
// does (End).
void ChooseLast(QComboBox* box) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
}

}  // namespace

class EnergyLossChoiceRunTest : public QObject {
    Q_OBJECT

private slots:
    void aTickedChoiceReachesTheEngine();
};

void EnergyLossChoiceRunTest::aTickedChoiceReachesTheEngine() {
    ProgramFolders folders;
    std::filesystem::create_symlink(std::filesystem::path(KORVANE_PROGRAM_DIR) / "Sintrel",
                                    folders.Program() / "Sintrel");
    const std::filesystem::path settings = folders.Start() / "rbs-au-si.mei";
    std::filesystem::copy_file(
        std::filesystem::path(KORVANE_SOURCE_DIR) / "examples" / "rbs-au-si.mei", settings);
    ScriptedDialogs dialogs;
    std::optional<KorvaneApplication> korvane;
    korvane.emplace(folders.Context({settings.string()}), dialogs);
    korvane->Show();
    TMainForm& form = korvane->MainForm();
    auto* steps = Find<QComboBox>(form, "EnergyLossSteps");
    auto* propagation = Find<QCheckBox>(form, "StragglingPropagation");
    const auto chosen = [&] { return korvane->MainModel().Parameters().energy_loss_steps; };

    // The example has no energy-loss lines: it runs as it always did.
    QCOMPARE(steps->currentIndex(), static_cast<int>(EnergyLossSteps::StartEnergy));
    QCOMPARE(chosen(), EnergyLossSteps::StartEnergy);
    QVERIFY(!propagation->isChecked());
    QVERIFY(!form.isWindowModified());

    ChooseLast(steps);
    QCoreApplication::processEvents();
    QCOMPARE(steps->currentText(), QString("Fourth-order Taylor (TAYLOR4)"));
    QCOMPARE(chosen(), EnergyLossSteps::Taylor);
    QVERIFY(form.isWindowModified());
    QCOMPARE(korvane->History().Stack().count(), 1);
    Find<QAction>(form, "Undo1")->trigger();
    QCOMPARE(steps->currentIndex(), static_cast<int>(EnergyLossSteps::StartEnergy));
    QCOMPARE(chosen(), EnergyLossSteps::StartEnergy);
    Find<QAction>(form, "Redo1")->trigger();
    QCOMPARE(steps->currentIndex(), static_cast<int>(EnergyLossSteps::Taylor));
    QVERIFY(!propagation->isChecked());

    TFormTarget& target = korvane->FormTarget();
    target.show();
    Click(target.Controls().ButtonSimulation);
    QTRY_VERIFY_WITH_TIMEOUT(!korvane->Simulation().Running(), kRunTimeout_ms);
    QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join("\n")));

    // The engine input: the example's keyword line with TAYLOR4 after it.
    const std::filesystem::path program = folders.Program();
    QCOMPARE(Line(ReadFile(program / "strag.dat"), kKeywordLineIndex),
             std::string("RBS,SURFACE,LLSON,COULOMB,FFIX,SRIM2011,AGAUS,TAYLOR4               "));
    // The engine took it: its keyword summary names the Taylor steps and
    // nothing of the choice left off.
    const QString output = korvane->FormSimMsg().SimStdout().toPlainText();
    QVERIFY2(output.contains("Energy-loss Steps      (TAYLOR4)"), qPrintable(output));
    QVERIFY(!output.contains("STRPROP"));
    // The settings saved for the run keep both choices, and the line an
    // older program reads says no Runge-Kutta steps.
    const std::string saved = ReadFile(folders.DefaultFile());
    QVERIFY2(saved.find("EnergyLossSteps 2\n") != std::string::npos, saved.c_str());
    QVERIFY2(saved.find("RungeKuttaSteps 0\n") != std::string::npos, saved.c_str());
    QVERIFY2(saved.find("StragglingPropagation 0\n") != std::string::npos, saved.c_str());
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::EnergyLossChoiceRunTest)
#include "energy_loss_choice_run_test.moc"
