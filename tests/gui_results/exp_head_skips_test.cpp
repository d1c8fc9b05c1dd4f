#include "gui/results/exp_head_skips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gui_model/temp_folder.h"
#include "tests/gui_results/exp_test_support.h"

namespace korvane {
namespace {

using testing::ChannelSpectrumText;
using testing::TempFolder;
using testing::WriteFile;
using Lines = std::vector<std::string>;

TEST(DetectHeadSkips, OneTitleLineBeforeTenTwentyFourChannels) {
    TempFolder folder;
    WriteFile(folder / "channels.dat",
              ChannelSpectrumText("RBS Au/Si", 1, 1024, [](int c) { return 1000 + c; }));
    EXPECT_EQ(DetectHeadSkips(folder / "channels.dat"), 1);
}

TEST(DetectHeadSkips, CountsTheLinesBeforeTheFourthDataLine) {
    struct Case {
        const char* name;
        Lines lines;
        int header_lines;
    };
    const Case cases[] = {
        {"no header", {"1 5", "2 6", "3 7", "4 8"}, 0},
        {"three header lines", {"title", "date", "Dose 20.0", "1 5", "2 6", "3 7", "4 8"}, 3},
        // A first line holding a channel count and a dose: the step from it
        // (99) is far from the step 0.5 that follows.
        {"count and dose line", {"1 1024", "100.0 5", "100.5 6", "101.0 7"}, 1},
        // Blank lines before the fourth data line count; later ones do not.
        {"blank among first data lines", {"title", "1 5", "", "2 6", "3 7", "4 8"}, 2},
        {"blank before the fourth data line", {"title", "1 5", "2 6", "3 7", "", "4 8"}, 2},
        {"blank after the fourth data line", {"title", "1 5", "2 6", "3 7", "4 8", "", "5 9"}, 1},
        // Steps that agree within 30 % of the later step are data.
        {"steps 1.25 and 1.0", {"0 1", "1.25 2", "2.25 3", "3.25 4"}, 0},
        {"steps 1.35 and 1.0", {"0 1", "1.35 2", "2.35 3", "3.35 4"}, 1},
        // A later step of zero: any other first step is a jump.
        {"repeated x after a step", {"0 1", "1 2", "1 3", "1 4"}, 1},
        {"all x equal", {"5 1", "5 2", "5 3", "5 4"}, 0},
        // Fewer than three data lines: no spacing test.
        {"two data lines", {"title", "1 1024", "100 5"}, 1},
        {"no data at all", {"a", "b c d", ""}, 3},
        // A line of three fields is not a data line.
        {"three fields", {"1 2 3", "1 5", "2 6", "3 7"}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectHeadSkips(c.lines), c.header_lines) << c.name;
    }
}

}  // namespace
}  // namespace korvane
