#include "gui/results/exp_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/model/split_words.h"
#include "gui/results/exp_head_skips.h"
#include "gui/results/exp_text_file.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::TempFolder;
using testing::WriteFile;

TEST(IsNumber, AcceptsWhatADecimalReaderConsumesWhole) {
    struct Case {
        const char* field;
        bool number;
    };
    const Case cases[] = {
        {"12", true},
        {"-1.5e3", true},
        {"+.5", true},
        {"5.", true},
        {" 3.25\t", true},
        {"\x01"
         "7\x1f",
         true},  // control characters are trimmed
        {"", false},
        {"   ", false},
        {"1,5", false},
        {"12abc", false},
        {"1 2", false},
        {"+", false},
        {"--1", false},
        {"Dose", false},
        // Values that would poison sums and bins are no numbers.
        {"inf", false},
        {"nan", false},
        {"1e999", false},
        {"0x10", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNumber(c.field), c.number) << '"' << c.field << '"';
    }
    EXPECT_DOUBLE_EQ(*NumberField(" -1.5e3 "), -1500.0);
}

TEST(IsDataLine, ExactlyTwoFieldsTheFirstANumber) {
    struct Case {
        const char* line;
        bool data;
    };
    const Case cases[] = {
        {"1 20", true},       {"  100.5\t17", true}, {"1|20", true},  // a bar separates fields too
        {"1 abc", true},                             // the second field is not tested here
        {"1 2 3", false},                            // three fields
        {"1", false},                                // one field
        {"Dose 20.0", false},                        // first field not a number
        {"", false},          {"\"1 2\" 3", false},  // a quoted run is one field, not a number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsDataLine(LineFields(c.line)), c.data) << '"' << c.line << '"';
    }
}

TEST(LineFields, AnOverlongLineIsBoundedToTwentyFieldsOfTheWordLength) {
    std::string line;
    for (int i = 0; i < 30; ++i) {
        line += std::string(kMaxWordLength + 200, static_cast<char>('a' + i % 26)) + " ";
    }
    const std::vector<std::string> fields = LineFields(line);
    ASSERT_EQ(fields.size(), kMaxWordsPerLine);
    for (const std::string& field : fields) EXPECT_EQ(field.size(), kMaxWordLength);
}

TEST(ReadTextLines, LinesOfAnyLengthAreReadWholeWithoutTheirLineEnds) {
    TempFolder folder;
    const std::string long_title(5000, 'T');
    WriteFile(folder / "spectrum.dat", long_title + "\r\n1 10\r\n\r\n2 20");
    const std::vector<std::string> lines = ReadTextLines(folder / "spectrum.dat");
    EXPECT_EQ(lines, (std::vector<std::string>{long_title, "1 10", "", "2 20"}));
    // The long title is one header line, not 26 pieces of 199 characters.
    EXPECT_EQ(DetectHeadSkips(lines), 2);
}

TEST(ReadTextLines, AFileThatCannotBeOpenedIsAnErrorNamingIt) {
    TempFolder folder;
    try {
        ReadTextLines(folder / "missing.dat");
        FAIL() << "no error";
    } catch (const ExpDataError& error) {
        EXPECT_NE(std::string(error.what()).find("missing.dat"), std::string::npos);
    }
}

}  // namespace
}  // namespace korvane
