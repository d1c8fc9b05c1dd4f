#include "gui/model/target_export.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/gui_model/target_test_tables.h"
#include "tests/gui_model/temp_folder.h"

namespace korvane {
namespace {

using testing::MakeTarget;
using testing::ReadFile;
using testing::TempFolder;

TEST(TargetExport, OneLinePerLayer) {
    const TargetTables tables = MakeTarget({
        {{"Si 1.", "O  2."}, "100", "2.2", "1"},
        {{"", "Hf_a 1.0-2.0"}, " 35.5 ", "9.68", "U"},
        {{}, "12345678901", "1", "0"},
    });
    EXPECT_EQ(LayerFormulaText(tables, 0), "Si_{1.}O_{2.}");
    // A gradient shows its first amount.
    EXPECT_EQ(LayerFormulaText(tables, 1), "Hf_a_{1.0}");
    // The formula field is one wider than the longest formula (13).
    EXPECT_EQ(TargetExportText(tables),
              "1   Si_{1.}O_{2.} \t100        2.2       \n"
              "2   Hf_a_{1.0}    \t35.5       9.68      \n"
              "3                 \t12345678901 1         \n");
}

TEST(TargetExport, EmptyTargetAndFiles) {
    EXPECT_EQ(TargetExportText(TargetTables{}), "");

    TempFolder folder;
    const TargetTables tables = MakeTarget({{{"Au 1."}, "500", "19.3", "1"}});
    SaveTargetExport(tables, folder / "Target.dat");
    EXPECT_EQ(ReadFile(folder / "Target.dat"), "1   Au_{1.} \t500        19.3      \n");
    EXPECT_THROW(SaveTargetExport(tables, folder / "no such folder" / "Target.dat"),
                 TargetExportError);
}

}  // namespace
}  // namespace korvane
