/*
 * Pins down three helpers for the engine's message files: line counting, how far the stdout view
 * scrolls for a given count, and whole-file reading that raises RunError for a missing file.
 */
#include "gui/run/run_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/run/run_error.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

TEST(CountLines, EveryLineEndClosesALineAndAnOpenLastLineCounts) {
    struct Case {
        const char* text;
        std::size_t lines;
    };
    // An empty text has no lines, and a last line without a newline still counts, so "a\nb" and
    // "a\nb\n" both give 2.
    const Case cases[] = {
        {"", 0}, {"\n", 1}, {"a", 1}, {"a\nb\n", 2}, {"a\nb", 2}, {"a\n\n\nb\n", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(CountLines(c.text), c.lines) << c.text;
}

TEST(StdoutScrollSteps, TheEndComesIntoViewLineByLine) {
    // From ten lines on, the pinned values fit the line count minus nine: 10 gives 1 and 25 gives
    // 16.
    EXPECT_EQ(StdoutScrollSteps(0), 0u);
    EXPECT_EQ(StdoutScrollSteps(9), 0u);
    EXPECT_EQ(StdoutScrollSteps(10), 1u);
    EXPECT_EQ(StdoutScrollSteps(25), 16u);
}

TEST(ReadMessageFile, ReadsTheWholeFileAndReportsAMissingOne) {
    testing::TempFolder folder;
    testing::WriteFile(folder / "stdout.txt", "Version : 0.98\r\nline two\n");
    // The \r\n comes back unchanged, so the file's bytes are read without newline translation.
    EXPECT_EQ(ReadMessageFile(folder / "stdout.txt"), "Version : 0.98\r\nline two\n");
    try {
        ReadMessageFile(folder / "stderr.txt");
        ADD_FAILURE() << "no error";
    } catch (const RunError& error) {
        EXPECT_NE(std::string(error.what()).find("stderr.txt"), std::string::npos);
    }
}

}  // namespace
}  // namespace korvane
