/*
 * Checks window geometry rules. KeepOnScreen moves windows whose left or top edge is too close to
 * the screen's right or bottom edge. The Read functions look up named settings lines and turn them
 * into placements, positions or pane widths. WindowPlacementStore keeps the latest report per key
 * and writes the keys in a fixed order.
 */
#include "gui/model/window_placement.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace korvane {
namespace {

// Screen size used by every test below: 1920 wide and 1080 high.
constexpr ScreenSize kScreen{1920, 1080};

TEST(WindowPlacement, EdgesNearTheFarScreenEdgeMoveBack) {
    struct Case {
        int left, top;
        int expected_left, expected_top;
    };
    // Left 1871 leaves 1920 − 1871 = 49 pixels and moves to 1920 − 100 = 1820. Top 1031 moves to
    // 1080 − 100 = 980. The window's own 640 × 480 size does not enter the rule.
    const Case cases[] = {
        {100, 100, 100, 100},
        {1870, 1030, 1870, 1030},  // exactly 50 pixels left on screen: kept
        {1871, 1031, 1820, 980},   // 49 pixels: 100 from the edge
        {5000, 200, 1820, 200},    // beyond the screen
        {300, 4000, 300, 980},
        {-40, -10, -40, -10},  // the rule looks at the far edges only
    };
    for (const Case& c : cases) {
        const WindowPlacement placed = KeepOnScreen({c.left, c.top, 640, 480}, kScreen);
        EXPECT_EQ(placed, (WindowPlacement{c.expected_left, c.expected_top, 640, 480}))
            << c.left << "," << c.top;
    }
}

TEST(WindowPlacement, ReadFromTheSettingsLines) {
    // Lines with too few numbers are ignored. A repeated key takes its last line. FormGraph's 1900
    // leaves 20 pixels and moves to 1820, and the position-only dialog at 3000 gets width and
    // height 0.
    const SettingsDocument document = SettingsDocument::Parse(
        "MainForm         10 20 800 600\n"
        "FormGraph        1900 30 700 500\n"
        "FormTarget       5 6\n"  // incomplete: ignored
        "PeriodicTable    1 2 3 4\n"
        "PeriodicTable    7 8 500 300\n"
        "SetExpDataDlg    3000 40\n"
        "FormTargetPanel4 250\n");
    EXPECT_EQ(ReadWindowPlacement(document, "MainForm", kScreen),
              (WindowPlacement{10, 20, 800, 600}));
    EXPECT_EQ(ReadWindowPlacement(document, "FormGraph", kScreen),
              (WindowPlacement{1820, 30, 700, 500}));
    EXPECT_EQ(ReadWindowPlacement(document, "PeriodicTable", kScreen),
              (WindowPlacement{7, 8, 500, 300}));
    EXPECT_FALSE(ReadWindowPlacement(document, "FormTarget", kScreen));
    EXPECT_FALSE(ReadWindowPlacement(document, "Summation", kScreen));
    EXPECT_EQ(ReadWindowPosition(document, "SetExpDataDlg", kScreen),
              (WindowPlacement{1820, 40, 0, 0}));
    EXPECT_EQ(ReadPaneWidth(document, "FormTargetPanel4"), 250);
    EXPECT_FALSE(ReadPaneWidth(document, "Absent"));
}

// The output follows the file's fixed key order, not the order of reports. Each name is padded to
// 17 characters.
TEST(WindowPlacement, StoreWritesReportedWindowsInFileOrder) {
    WindowPlacementStore store;
    store.SetPlacement("FormSimMsg", {1, 2, 3, 4});
    store.SetPaneWidth("FormTargetPanel4", 250);
    store.SetPlacement("MainForm", {10, 20, 800, 600});
    store.SetPosition("SetExpDataDlg", 30, 40);
    store.SetPlacement("MainForm", {11, 21, 801, 601});  // the latest report counts
    SettingsTextWriter writer;
    store.Write(writer);
    EXPECT_EQ(writer.Text(),
              "MainForm         11 21 801 601\n"
              "FormTargetPanel4 250\n"
              "SetExpDataDlg    30 40\n"
              "FormSimMsg       1 2 3 4\n");
}

// Each key has one kind (placement, position or pane width). An unknown key or a setter of the
// wrong kind throws invalid_argument.
TEST(WindowPlacement, StoreRefusesUnknownKeysAndWrongKinds) {
    WindowPlacementStore store;
    EXPECT_THROW(store.SetPlacement("NoSuchForm", {}), std::invalid_argument);
    EXPECT_THROW(store.SetPlacement("SetExpDataDlg", {}), std::invalid_argument);
    EXPECT_THROW(store.SetPaneWidth("MainForm", 3), std::invalid_argument);
}

}  // namespace
}  // namespace korvane
