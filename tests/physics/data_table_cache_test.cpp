// The parsed data files a PhysicsData shares between runs: a later run takes
// what the first one read, a file replaced between runs is read again, a
// failed read leaves nothing behind, and what a reading reports reaches every
// run's log.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/data_files.h"
#include "engine/engine_stop.h"
#include "engine/physics/sigma0.h"
#include "engine/physics/stopping_srim2011.h"
#include "engine/physics/table_spline.h"
#include "engine/physics_data.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

const std::filesystem::path kDataDir = std::filesystem::path(KORVANE_SOURCE_DIR) / "data";

// The value of a two-point table at its middle, read as a run reads it (a
// fresh store per run) through `files`; the run's log lines are added to
// `log`.
double table_middle(const DataFileLocator& files, const std::string& name, std::ostream& log) {
    auto store = std::make_unique<SplineTableStore>();
    return table_spline(*store, files, name, 1.5, log);
}

// Writes `text` to `file` and gives it the modification time `stamp`, so that
// a rewrite of equal size is only told apart by what the cache keys on.
void write_with_time(const std::filesystem::path& file, const std::string& text,
                     std::filesystem::file_time_type stamp) {
    write_file(file, text);
    std::filesystem::last_write_time(file, stamp);
}

TEST(DataTableCache, ALaterRunTakesTheParsedTableAndAReplacedFileIsReadAgain) {
    const TempFolder folder;
    const std::filesystem::path file = folder.path() / "ratio.dat";
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    write_with_time(file, "1 10\n2 20\n", stamp);

    const PhysicsData data(DataFileLocator({folder.path()}));
    std::ostringstream log;
    EXPECT_DOUBLE_EQ(table_middle(data.files(), "ratio.dat", log), 15.0);

    // Same size and time: the parsed table of the first run is taken.
    write_with_time(file, "1 30\n2 40\n", stamp);
    EXPECT_DOUBLE_EQ(table_middle(data.files(), "ratio.dat", log), 15.0);
    // A locator without a cache reads the file as it is now.
    EXPECT_DOUBLE_EQ(table_middle(DataFileLocator({folder.path()}), "ratio.dat", log), 35.0);

    // A newer file is read again.
    write_with_time(file, "1 30\n2 40\n", stamp + std::chrono::minutes(1));
    EXPECT_DOUBLE_EQ(table_middle(data.files(), "ratio.dat", log), 35.0);
    EXPECT_TRUE(log.str().empty()) << log.str();
}

TEST(DataTableCache, AFailedReadIsNotKeptAndItsReportsReachEveryRun) {
    const TempFolder folder;
    const std::filesystem::path file = folder.path() / "ratio.dat";
    const PhysicsData data(DataFileLocator({folder.path()}));

    // One point after a point whose X goes back: reported, then the table
    // has too few points. Both runs stop the same way, with the same report.
    write_file(file, "2 20\n1 10\n");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::ostringstream log;
        try {
            table_middle(data.files(), "ratio.dat", log);
            ADD_FAILURE() << "a table of one point was accepted";
        } catch (const EngineStop& stop) {
            EXPECT_EQ(stop.lines().at(0), "Data File Error (ratio.dat)");
        }
        EXPECT_EQ(log.str(), " X value Error !!\nX(  2)   <=   X(  1)\n");
    }

    // Mended, the file is read; the dropped point is reported to each run
    // again, also to the runs that take the kept table.
    write_file(file, "1 10\n0.5 99\n2 20\n");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::ostringstream log;
        EXPECT_DOUBLE_EQ(table_middle(data.files(), "ratio.dat", log), 15.0);
        EXPECT_EQ(log.str(), " X value Error !!\nX(  2)   <=   X(  1)\n");
    }
}

// The bundled SRIM 2011 tables and sigma0 coefficients: a run served from
// the cache sees exactly what a run reading the files sees, for both ions
// and for elements asked for only after the first reading.
TEST(DataTableCache, CachedStoppingAndSigma0AreThoseOfAFreshRead) {
    const DataFileLocator fresh({kDataDir});
    const PhysicsData data(DataFileLocator({kDataDir}));
    std::ostringstream log;
    const int silicon[] = {14};
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        for (int z1 : {1, 2}) {
            auto cached_tables = std::make_unique<Srim2011Tables>();
            auto fresh_tables = std::make_unique<Srim2011Tables>();
            for (int z2 : {14, 79, 8, 1, 92}) {
                for (double energy_keV : {1.0, 150.0, 2000.0}) {
                    EXPECT_EQ(
                        stopping_srim2011(*cached_tables, data.files(), log, energy_keV, z1, z2,
                                          silicon),
                        stopping_srim2011(*fresh_tables, fresh, log, energy_keV, z1, z2, silicon))
                        << "Z1 " << z1 << ", Z2 " << z2 << ", " << energy_keV << " keV";
                }
            }
        }
        const Sigma0Table cached = Sigma0Table::read(data.files());
        const Sigma0Table read = Sigma0Table::read(fresh);
        for (int z1 : {1, 2}) {
            for (int z2 = 1; z2 <= Sigma0Table::kTargetCount; ++z2) {
                EXPECT_EQ(sigma0_value(cached, z1, z2, 500.0), sigma0_value(read, z1, z2, 500.0))
                    << "Z1 " << z1 << ", Z2 " << z2;
            }
        }
    }
    EXPECT_TRUE(log.str().empty()) << log.str();
}

}  // namespace
}  // namespace sintrel
