#include "gui/model/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/model/number_text.h"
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

TEST(SettingsDocument, LongLinesAreReadWhole) {
    // A word across the 199th character, and words beyond it: the tail of
    // the line is never a line of its own (a note could once set a key).
    const std::string line = "key " + std::string(191, 'x') + " tail more Eng 5\nnext 1\n";
    const std::vector<Words> lines = WordsOf(SettingsDocument::Parse(line));
    const std::vector<Words> expected{{"key", std::string(191, 'x'), "tail", "more", "Eng", "5"},
                                      {"next", "1"}};
    EXPECT_EQ(lines, expected);
}

TEST(SettingsDocument, ValuesBeyondTenToTheSeventySeventhKeepTheirText) {
    // Values as "%f" writes them, up to the ends of the double range: each
    // comes back with every digit, three of them on one line.
    for (const double value : {1.5e77, -1.0e300, -1.7976931348623157e308}) {
        const std::string text = FormatFixed(value, 6);
        SettingsTextWriter writer;
        writer.Line("Slab", 0, {"0", text, "12", text});
        writer.Line("Eng", 16, {text});
        const SettingsDocument document = SettingsDocument::Parse(writer.Text());
        ASSERT_NE(document.Last("Slab"), nullptr) << text;
        EXPECT_EQ(document.Last("Slab")->Words(), (Words{"Slab", "0", text, "12", text}));
        EXPECT_EQ(document.Last("Eng")->Text(1), text);
        EXPECT_EQ(ParseReal(document.Last("Eng")->Text(1)), value) << text;
    }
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

// "Mode 0\r\nEng 100\r\n" as UTF-16 little-endian, with or without its
// byte order mark.
std::string Utf16Settings(bool byte_order_mark, bool big_endian) {
    std::string text = byte_order_mark ? (big_endian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char c : std::string("Mode 0\r\nEng 100\r\n")) {
        text += big_endian ? std::string(1, '\0') + c : std::string(1, c) + '\0';
    }
    return text;
}

TEST(SettingsFile, TextThatIsNotEightBitIsRefusedNamingTheFile) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"utf16le.mei", Utf16Settings(true, false), "UTF-16"},
        {"utf16be.mei", Utf16Settings(true, true), "UTF-16"},
        {"utf16_no_mark.mei", Utf16Settings(false, false), "NUL"},
        {"binary.mei", std::string("Mode 0\n\x01\x02\0\x03", 11), "byte 10"},
        {"empty_mark.mei", "\xFF\xFE", "UTF-16"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        WriteFile(folder / c.name, c.bytes);
        EXPECT_FALSE(ReadSettingsFile(folder / c.name)) << c.name;
        try {
            LoadSettingsFile(folder / c.name);
            ADD_FAILURE() << c.name << " was read";
        } catch (const SettingsFileError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find((folder / c.name).string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
    // Eight-bit text, whatever its characters, is read.
    WriteFile(folder / "latin1.mei", "Note \"\xE9t\xE9\"\nMode 0\n");
    EXPECT_EQ(LoadSettingsFile(folder / "latin1.mei").Last("Mode")->Integer(1), 0);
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
