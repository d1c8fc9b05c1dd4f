#include "gui/model/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/model/settings_document.h"
#include "gui/model/settings_text_writer.h"
#include "tests/gui_model/temp_folder.h"

#ifdef __unix__
#include <sys/resource.h>
#include <csignal>
#endif

namespace korvane {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;
using Words = std::vector<std::string>;

std::vector<Words> WordsOf(const SettingsDocument& document) {
    std::vector<Words> lines;
    for (const SettingsLine& line : document.Lines()) lines.push_back(line.Words());
    return lines;
}

TEST(SettingsDocument, LinesEndsAndBlankLines) {
    const SettingsDocument document =
        SettingsDocument::Parse("Mode 0\r\n\r\n  \nEng 100.0\nNote \"a b\"\nZ1 2");
    const std::vector<Words> expected{
        {"Mode", "0"}, {"Eng", "100.0"}, {"Note", "a b"}, {"Z1", "2"}};
    EXPECT_EQ(WordsOf(document), expected);
}

TEST(SettingsDocument, LongLinesArriveInPiecesOf199Characters) {
    // 195 characters of one word, a blank, then "tail" crosses the buffer.
    const std::string line = "key " + std::string(191, 'x') + " tail more\nnext 1\n";
    const std::vector<Words> lines = WordsOf(SettingsDocument::Parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (Words{"key", std::string(79, 'x'), "tai"}));
    EXPECT_EQ(lines[1], (Words{"l", "more"}));
    EXPECT_EQ(lines[2], (Words{"next", "1"}));
}

TEST(SettingsDocument, MissingWordsAndIntegers) {
    const SettingsDocument document =
        SettingsDocument::Parse("Pileup\nMode 1x\nMode 0\nEng (null)\n");
    const SettingsLine* pileup = document.Last("Pileup");
    ASSERT_NE(pileup, nullptr);
    EXPECT_EQ(pileup->Word(1), "");
    EXPECT_EQ(pileup->Integer(1), 0);
    EXPECT_EQ(document.Last("Mode")->Integer(1), 0);  // the last line of a key wins
    EXPECT_EQ(document.All("Mode").size(), 2u);
    EXPECT_EQ(document.All("Mode").front()->Integer(1), 1);
    EXPECT_EQ(document.Last("Eng")->Text(1), "");
    EXPECT_EQ(document.Last("Eng")->Word(1), "(null)");
    EXPECT_EQ(document.Last("mode"), nullptr);  // keys are case-sensitive
}

TEST(SettingsTextWriter, KeysStandInTheirFieldWithAtLeastOneBlank) {
    SettingsTextWriter writer;
    writer.Line("Mode", 16, {"0"});
    writer.Line("LindhardSharffRatio", 16, {"1.0"});
    writer.Line("DetectorDiameter", 16, {"19.5"});
    writer.Line("MainForm", 17, {"1", "2", "3", "4"});
    writer.QuotedLine("Note", 16, "");
    writer.QuotedLine("Note", 16, "x");
    EXPECT_EQ(writer.Text(),
              "Mode            0\n"
              "LindhardSharffRatio 1.0\n"
              "DetectorDiameter 19.5\n"
              "MainForm         1 2 3 4\n"
              "Note            \"(null)\"\n"
              "Note            \"x\"\n");
}

TEST(SettingsTextWriter, ValuesReadBackWhole) {
    struct Case {
        const char* value;
        const char* written;
        const char* read_back;
    };
    const Case cases[] = {
        {"1.0", "1.0", "1.0"},
        {"", "(null)", ""},
        {"C:\\My Data\\run 1.dat", "\"C:\\My Data\\run 1.dat\"", "C:\\My Data\\run 1.dat"},
        {"Si O2", "\"Si O2\"", "Si O2"},
        {"a|b", "\"a|b\"", "a|b"},
        {"tab\there", "\"tab\there\"", "tab\there"},
        {"two\nlines", "\"two lines\"", "two lines"},
        {"say \"hi\"", "\"say 'hi'\"", "say 'hi'"},
        {" padded ", "\" padded \"", " padded "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeSettingsValue(c.value), c.written) << c.value;
        SettingsTextWriter writer;
        writer.Line("Key", 4, {c.value});
        writer.Line("After", 6, {"1"});
        const SettingsDocument document = SettingsDocument::Parse(writer.Text());
        ASSERT_EQ(document.Lines().size(), 2u) << c.value;
        EXPECT_EQ(document.Last("Key")->Text(1), c.read_back) << c.value;
        EXPECT_EQ(document.Last("Key")->WordCount(), 2u) << c.value;
    }
}

TEST(SettingsTextWriter, VerbatimWordsStayApartButOnOneLine) {
    SettingsTextWriter writer;
    writer.VerbatimLine("Target", 0, "1 0 Si 1.0 Si 1.0 Si 1.0");
    writer.VerbatimLine("Thick", 0, "0 10.0\nMode 0");
    EXPECT_EQ(writer.Text(), "Target 1 0 Si 1.0 Si 1.0 Si 1.0\nThick 0 10.0 Mode 0\n");
    const SettingsDocument document = SettingsDocument::Parse(writer.Text());
    EXPECT_EQ(document.Last("Target")->WordCount(), 9u);
    EXPECT_EQ(document.Last("Mode"), nullptr);
}

TEST(SettingsFile, MissingFileOrFolderReadsAsNothing) {
    TempFolder folder;
    EXPECT_FALSE(ReadSettingsFile(folder / "absent.mei"));
    EXPECT_FALSE(ReadSettingsFile(folder.Path()));
}

TEST(SettingsFile, WriteCreatesAndReplaces) {
    TempFolder folder;
    const auto path = folder / "Korvane.mei";
    WriteSettingsFile(path, "Mode            0\n");
    EXPECT_EQ(ReadFile(path), "Mode            0\n");
    WriteSettingsFile(path, "Mode            1\n");
    EXPECT_EQ(ReadFile(path), "Mode            1\n");
    const auto read = ReadSettingsFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Last("Mode")->Integer(1), 1);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SettingsFile, WriteFailuresAreReportedWithTheReason) {
    TempFolder folder;
    const auto in_missing_folder = folder / "no_such_folder" / "x.mei";
    try {
        WriteSettingsFile(in_missing_folder, "Mode 0\n");
        FAIL() << "writing into a missing folder succeeded";
    } catch (const SettingsFileError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(in_missing_folder.string()), std::string::npos) << message;
        EXPECT_NE(message.find("No such file"), std::string::npos) << message;
    }
    // A folder of that name cannot be replaced by the file; it stays, and no
    // temporary file is left beside it.
    const auto occupied = folder / "occupied.mei";
    std::filesystem::create_directory(occupied);
    WriteFile(occupied / "inside", "keep");
    EXPECT_THROW(WriteSettingsFile(occupied, "Mode 0\n"), SettingsFileError);
    EXPECT_EQ(ReadFile(occupied / "inside"), "keep");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_THROW(WriteSettingsFile("", "Mode 0\n"), SettingsFileError);
}

#ifdef __unix__
// A write that fails half-way (here: the file-size limit, which holds even
// for the superuser) leaves the previous file as it was.
TEST(SettingsFile, FailedWriteLeavesTheOldFileUntouched) {
    TempFolder folder;
    const auto path = folder / "Korvane.mei";
    const std::string old_text = "Mode            0\nNote            \"keep me\"\n";
    WriteSettingsFile(path, old_text);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        WriteSettingsFile(path, std::string(4096, 'x'));
    } catch (const SettingsFileError&) {
        threw = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(ReadFile(path), old_text);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}
#endif

}  // namespace
}  // namespace korvane
