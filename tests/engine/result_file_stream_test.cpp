#include "engine/result_file_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/result_files.h"
#include "engine/run_options.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ResultFileStream, TheFileTakesItsNameOnlyWhenComplete) {
    TempFolder folder;
    const auto path = folder.path() / "14.spc";
    write_file(path, "an earlier run\n");
    {
        ResultFileStream file(path);
        file.stream() << "   120         7.000\n";
        // While it is written only the temporary name exists; the earlier
        // result is gone, as when the file was rewritten from its start.
        EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"14.spc.part"}));
        file.close();
    }
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"14.spc"}));
    EXPECT_EQ(read_file(path), "   120         7.000\n");
}

TEST(ResultFileStream, AStreamNeverClosedLeavesNoFile) {
    TempFolder folder;
    {
        ResultFileStream file(folder.path() / "total.spc");
        file.stream() << "   120         7.000\n";
    }
    EXPECT_TRUE(names_in(folder.path()).empty());
}

TEST(ResultFileStream, ANameThatCannotBeTakenIsAWriteErrorAndLeavesNoTemporaryFile) {
    TempFolder folder;
    // A folder (not empty, so it cannot be removed) stands where the file goes.
    std::filesystem::create_directories(folder.path() / "14.spc" / "inside");
    ResultFileStream file(folder.path() / "14.spc");
    file.stream() << "   120         7.000\n";
    EXPECT_THROW(file.close(), std::runtime_error);
    EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"14.spc"}));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "14.spc"));
}

// A column whose layer spectrum holds a value that is not a number stops the
// writing half-way (the isotope and element files are written by then): no
// file of the column is left, neither half-written nor from an earlier run.
TEST(ResultFileStream, AWriteStoppedHalfWayLeavesNoResultFileOfTheColumn) {
    TempFolder folder;
    for (const char* name : {"14.spc", "14.tspc", "14.ispc"}) {
        write_file(folder.path() / name, "an earlier run\n");
    }
    auto state = make_run_state();
    state->options = run_options_from_keywords({"RBS"});
    auto& e = state->energy_scale.boundary_energy_eV;
    for (int c = 0; c < kChannelBoundaryCount; ++c) e[c] = (c - 100) * 2000.0;
    state->columns[0].z = 14;
    state->slabs.layer_count = 2;
    state->options.layer_by_layer = true;
    state->spectra.element[0][120] = -7.0;
    state->spectra.layer[0][120] = -3.0;
    state->spectra.layer[1][121] = std::numeric_limits<double>::quiet_NaN();
    ColumnSpectra column;
    collect_column_spectra(*state, 0, column);
    EXPECT_THROW(write_column_files(column, spectrum_axes(*state), folder.path()),
                 std::domain_error);
    EXPECT_TRUE(names_in(folder.path()).empty());
}

}  // namespace
}  // namespace sintrel
