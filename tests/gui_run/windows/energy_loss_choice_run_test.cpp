// The whole program with an energy-loss choice: a settings file written
// before the choices existed opens with both off; ticking "Runge-Kutta
// energy-loss steps" in the main window is an edit like any other (marked,
// undone, redone), and the run that follows gives the real engine an input
// whose keyword line asks for it, which the engine's keyword summary shows.
#include <QCheckBox>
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

// A click on the box's indicator, where a user ticks it.
void Tick(QCheckBox* box) {
    const int middle = box->height() / 2;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(middle, middle));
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
    auto* runge_kutta = Find<QCheckBox>(form, "RungeKuttaSteps");
    auto* propagation = Find<QCheckBox>(form, "StragglingPropagation");

    // The example has no energy-loss lines: it runs as it always did.
    QVERIFY(!runge_kutta->isChecked());
    QVERIFY(!propagation->isChecked());
    QVERIFY(!form.isWindowModified());

    Tick(runge_kutta);
    QCoreApplication::processEvents();
    QVERIFY(runge_kutta->isChecked());
    QVERIFY(korvane->MainModel().Parameters().runge_kutta_steps);
    QVERIFY(form.isWindowModified());
    QCOMPARE(korvane->History().Stack().count(), 1);
    Find<QAction>(form, "Undo1")->trigger();
    QVERIFY(!runge_kutta->isChecked());
    QVERIFY(!korvane->MainModel().Parameters().runge_kutta_steps);
    Find<QAction>(form, "Redo1")->trigger();
    QVERIFY(runge_kutta->isChecked());
    QVERIFY(!propagation->isChecked());

    TFormTarget& target = korvane->FormTarget();
    target.show();
    Click(target.Controls().ButtonSimulation);
    QTRY_VERIFY_WITH_TIMEOUT(!korvane->Simulation().Running(), kRunTimeout_ms);
    QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join("\n")));

    // The engine input: the example's keyword line with RK4 after it.
    const std::filesystem::path program = folders.Program();
    QCOMPARE(Line(ReadFile(program / "strag.dat"), kKeywordLineIndex),
             std::string("RBS,SURFACE,LLSON,COULOMB,FFIX,SRIM2011,AGAUS,RK4               "));
    // The engine took it: its keyword summary names the Runge-Kutta steps
    // and nothing of the choice left off.
    const QString output = korvane->FormSimMsg().SimStdout().toPlainText();
    QVERIFY2(output.contains("Energy-loss Steps      (RK4)"), qPrintable(output));
    QVERIFY(!output.contains("STRPROP"));
    // The settings saved for the run keep both choices.
    const std::string saved = ReadFile(folders.DefaultFile());
    QVERIFY2(saved.find("RungeKuttaSteps 1\n") != std::string::npos, saved.c_str());
    QVERIFY2(saved.find("StragglingPropagation 0\n") != std::string::npos, saved.c_str());
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::EnergyLossChoiceRunTest)
#include "energy_loss_choice_run_test.moc"
