// The parsed data files a PhysicsData shares between runs: a later run takes
// what the first one read, a file replaced between runs is read again, a
// failed read leaves nothing behind, and what a reading reports reaches every
// run's log.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

// The stopping-table columns kept with a parsed file: a later run with the
// same file, ion, element and grid gets exactly the column the first run
// worked out (also after a rewrite the cache does not notice), a newer file,
// another ion or another grid gets its own, and every column holds exactly
// what the model gives at each grid energy.
TEST(DataTableCache, AStoppingColumnIsKeptPerFileElementAndGrid) {
    const TempFolder folder;
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"SRIM2011-H.dat", "SRIM2011-He.dat"}) {
        write_with_time(folder.path() / name, read_file(kDataDir / name), stamp);
    }
    const PhysicsData data(DataFileLocator({folder.path()}));
    std::ostringstream log;
    auto grid = [](double from_keV, double to_keV) {
        std::vector<double> energies_keV(201);
        for (std::size_t i = 0; i < energies_keV.size(); ++i) {
            energies_keV[i] = from_keV * std::pow(to_keV / from_keV, i / 200.0);
        }
        return energies_keV;
    };
    // A run's column with the shared data, and the model's values energy by
    // energy from the files as they are now, read without the cache.
    auto column_of = [&](const DataFileLocator& files, int z2, const std::vector<double>& grid,
                         int z1 = 2) {
        auto tables = std::make_unique<Srim2011Tables>();
        std::vector<double> column(grid.size());
        srim2011_stopping_column(*tables, files, log, z1, z2, {}, grid, column);
        return column;
    };
    auto model_values = [&](int z2, const std::vector<double>& grid, int z1 = 2) {
        auto tables = std::make_unique<Srim2011Tables>();
        const DataFileLocator fresh({folder.path()});
        std::vector<double> values;
        for (double energy_keV : grid) {
            values.push_back(stopping_srim2011(*tables, fresh, log, energy_keV, z1, z2));
        }
        return values;
    };
    const std::vector<double> rbs = grid(10.0, 2000.0);
    const std::vector<double> meis = grid(1.0, 120.0);
    const std::vector<double> first_gold = column_of(data.files(), 79, rbs);
    EXPECT_EQ(first_gold, model_values(79, rbs));
    EXPECT_EQ(column_of(data.files(), 79, rbs), first_gold);
    EXPECT_EQ(column_of(data.files(), 14, rbs), model_values(14, rbs));
    EXPECT_EQ(column_of(data.files(), 79, rbs, 1), model_values(79, rbs, 1));
    EXPECT_NE(column_of(data.files(), 79, rbs, 1), first_gold);

    // The helium file rewritten with other digits, same size and time: the
    // kept columns are taken; an element or grid asked for the first time
    // is worked out from the values as parsed (the cache's), which a fresh
    // read no longer sees.
    // Only the stopping values change (each record's first field, the
    // energy, stays), so the file still reads.
    std::istringstream original(read_file(kDataDir / "SRIM2011-He.dat"));
    std::string helium;
    int line_number = 0;
    for (std::string line; std::getline(original, line); ++line_number) {
        if (line_number >= Srim2011Tables::kHeaderLines) {
            const std::size_t values = line.find_first_not_of(' ');
            const std::size_t after_energy = line.find(' ', values);
            std::replace(line.begin() + static_cast<std::ptrdiff_t>(after_energy), line.end(), '5',
                         '6');
        }
        helium += line + "\n";
    }
    write_with_time(folder.path() / "SRIM2011-He.dat", helium, stamp);
    EXPECT_EQ(column_of(data.files(), 79, rbs), first_gold);
    EXPECT_NE(model_values(79, rbs), first_gold);

    // A newer file: read again, its columns worked out anew.
    write_with_time(folder.path() / "SRIM2011-He.dat", helium, stamp + std::chrono::minutes(1));
    const std::vector<double> newer_gold = column_of(data.files(), 79, rbs);
    EXPECT_NE(newer_gold, first_gold);
    EXPECT_EQ(newer_gold, model_values(79, rbs));
    // Another grid of the same element has a column of its own.
    EXPECT_EQ(column_of(data.files(), 79, meis), model_values(79, meis));
    EXPECT_TRUE(log.str().empty()) << log.str();
}

}  // namespace
}  // namespace sintrel
