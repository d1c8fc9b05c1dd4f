// Following the engine's output file while the engine writes it.
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "gui/forms/simulation_output_tail.h"

namespace korvane {
namespace {

void Append(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::app);
    file << text;
}

void Rewrite(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

}  // namespace

class OutputTailTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteComesOnceAndOnlyWholeLines();
    void aFileWrittenAnewIsFollowedFromItsStart();
    void aFileThatIsNotThereYetReadsEmpty();
};

void OutputTailTest::everyByteComesOnceAndOnlyWholeLines() {
    QTemporaryDir folder;
    const std::filesystem::path path = folder.filePath("stdout.txt").toStdString();
    OutputFileTail tail(path);

    Append(path, "Version : 1\nsla");
    QCOMPARE(tail.ReadNewLines(), std::string("Version : 1\n"));
    // The line being written is kept back until its end arrives.
    QCOMPARE(tail.ReadNewLines(), std::string());
    Append(path, "b 1\nslab 2\nslab 3\n");
    QCOMPARE(tail.ReadNewLines(), std::string("slab 1\nslab 2\nslab 3\n"));
    QCOMPARE(tail.ReadNewLines(), std::string());
    // At the end the last line comes without its line end.
    Append(path, "summary\nPileup correction");
    QCOMPARE(tail.ReadRest(), std::string("summary\nPileup correction"));
    QCOMPARE(tail.ReadRest(), std::string());

    // A large burst (several read buffers of the writer) arrives whole.
    std::string burst;
    for (int line = 0; line < 5000; ++line) burst += "line " + std::to_string(line) + "\n";
    Append(path, burst);
    QCOMPARE(tail.ReadNewLines(), burst);
}

void OutputTailTest::aFileWrittenAnewIsFollowedFromItsStart() {
    QTemporaryDir folder;
    const std::filesystem::path path = folder.filePath("stdout.txt").toStdString();
    OutputFileTail tail(path);
    Rewrite(path, "an old run's long output\nand its open la");
    QCOMPARE(tail.ReadNewLines(), std::string("an old run's long output\n"));
    Rewrite(path, "new\n");
    QCOMPARE(tail.ReadNewLines(), std::string("new\n"));
}

void OutputTailTest::aFileThatIsNotThereYetReadsEmpty() {
    QTemporaryDir folder;
    const std::filesystem::path path = folder.filePath("stdout.txt").toStdString();
    OutputFileTail tail(path);
    QCOMPARE(tail.ReadNewLines(), std::string());
    QCOMPARE(tail.ReadRest(), std::string());
    Append(path, "first\n");
    QCOMPARE(tail.ReadNewLines(), std::string("first\n"));
}

}  // namespace korvane

QTEST_GUILESS_MAIN(korvane::OutputTailTest)
#include "simulation_output_tail_test.moc"
