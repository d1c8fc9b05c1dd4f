// The program as a process: closing the main window ends it, even while the
// target, message and results windows are open.
#include <QProcess>
#include <QTest>
#include <filesystem>

#include "tests/gui_forms/program_fixture.h"

namespace korvane::testing {

class ExitProcessTest : public QObject {
    Q_OBJECT

private slots:
    void closingTheMainWindowEndsTheProgram();
};

void ExitProcessTest::closingTheMainWindowEndsTheProgram() {
    constexpr int kEndTimeout_ms = 30000;
    ProgramFolders folders;
    // A copy of the program; a default settings file beside it makes the
    // target, message and results windows open at start.
    std::filesystem::copy_file(std::filesystem::path(KORVANE_PROGRAM_DIR) / "Korvane",
                               folders.Program() / "Korvane");
    std::filesystem::copy_file(
        std::filesystem::path(KORVANE_SOURCE_DIR) / "examples" / "rbs-au-si.mei",
        folders.DefaultFile());

    QProcess program;
    program.setWorkingDirectory(ToText(folders.Start()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TMPDIR", ToText(folders.Temporary()));
    program.setProcessEnvironment(environment);
    // "--screenshot" closes the main window as the user would, once the
    // windows are up.
    program.start(ToText(folders.Program() / "Korvane"),
                  {"--screenshot", ToText(folders.Start() / "main.png")});
    QVERIFY(program.waitForStarted());
    const bool ended = program.waitForFinished(kEndTimeout_ms);
    if (!ended) program.kill();
    QVERIFY2(ended, "the program kept running after its main window closed");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(std::filesystem::exists(folders.Start() / "main.png"));
}

}  // namespace korvane::testing

QTEST_MAIN(korvane::testing::ExitProcessTest)
#include "exit_process_test.moc"
