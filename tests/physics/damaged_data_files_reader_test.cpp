// Damaged data files: each bundled data file, emptied or cut short, must stop
// the run with a message naming the file, where a reader once went on with
// zeros (an empty he1.dat gave a zero He+ fraction, an empty or short
// SRIM2011 table zero stopping beyond its end).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data_files.h"
#include "engine/engine_stop.h"
#include "engine/isotope_table.h"
#include "engine/physics/sigma0.h"
#include "engine/physics/stopping_srim2000.h"
#include "engine/physics/stopping_srim2011.h"
#include "engine/physics/stopping_zbl85.h"
#include "engine/physics/stopping_zig77.h"
#include "engine/physics/table_spline.h"
#include "engine/physics/xray_lines.h"
#include "tests/engine/engine_test_support.h"

namespace sintrel {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

const std::filesystem::path kDataDir = std::filesystem::path(KORVANE_SOURCE_DIR) / "data";

enum class Damage { empty, half_of_the_bytes, half_of_the_lines };

std::string damaged(const std::string& text, Damage damage) {
    switch (damage) {
        case Damage::empty:
            return "";
        case Damage::half_of_the_bytes:
            return text.substr(0, text.size() / 2);
        case Damage::half_of_the_lines: {
            std::size_t newlines = 0;
            for (char c : text) newlines += c == '\n';
            std::size_t cut = 0;
            for (std::size_t line = 0; line < newlines / 2; ++line) cut = text.find('\n', cut) + 1;
            return text.substr(0, cut);
        }
    }
    return text;
}

std::string damage_name(Damage damage) {
    switch (damage) {
        case Damage::empty:
            return "empty";
        case Damage::half_of_the_bytes:
            return "half of the bytes";
        case Damage::half_of_the_lines:
            return "half of the lines";
    }
    return "";
}

// Loads what a run loads from the file; throws EngineStop on a damaged one.
using Loader = std::function<void(const DataFileLocator&)>;

void load_isotopes(const DataFileLocator& files) {
    std::ifstream in(files.find("isotope.dat"));
    read_isotope_file(in, "isotope.dat");
}
void load_bindings(const DataFileLocator& files) {
    read_binding_energies(files);
}
void load_sigma0(const DataFileLocator& files) {
    Sigma0Table::read(files);
}
Loader spline_of(const char* name) {
    return [name](const DataFileLocator& files) {
        auto store = std::make_unique<SplineTableStore>();
        std::ostringstream log;
        spline_table(*store, files, name, log);
    };
}
Loader zig77_of(int z1) {
    return [z1](const DataFileLocator& files) {
        Zig77Coefficients coefficients;
        load_zig77_coefficients(coefficients, z1, files);
    };
}
Loader zbl_of(ZblFile file) {
    return [file](const DataFileLocator& files) {
        auto coefficients = std::make_unique<ZblCoefficients>();
        load_zbl_coefficients(*coefficients, file, files);
        coefficients->element(file, 14);  // silicon, whose records a run needs
    };
}
void load_srim2000(const DataFileLocator& files) {
    auto coefficients = std::make_unique<Srim2000Coefficients>();
    load_srim2000_coefficients(*coefficients, files);
}
// A 2 MeV ion in silicon, as in the bundled RBS example.
Loader srim2011_at_2MeV(int z1) {
    return [z1](const DataFileLocator& files) {
        auto tables = std::make_unique<Srim2011Tables>();
        std::ostringstream log;
        stopping_srim2011(*tables, files, log, 2000.0, z1, 14);
    };
}

struct DataFileCase {
    std::string name;
    Loader load;
    std::vector<Damage> damages;  // the damages the file's layout can reveal
};

const std::vector<Damage> kAllDamages = {Damage::empty, Damage::half_of_the_bytes,
                                         Damage::half_of_the_lines};
// Tables of free length: an early end at a line end looks like a shorter
// table. he1.dat gives 0 beyond its last speed (He2+ only) and the 28Si ratio
// 1 (Rutherford) outside its energies, so only an empty or broken file shows.
const std::vector<Damage> kEmptyOrBroken = {Damage::empty, Damage::half_of_the_bytes};

std::vector<DataFileCase> data_file_cases() {
    return {
        {"isotope.dat", load_isotopes, kAllDamages},
        {"EBinding.dat", load_bindings, kAllDamages},
        {"sigma0.dat", load_sigma0, kAllDamages},
        {"he1.dat", spline_of("he1.dat"), {Damage::empty}},
        {"28Si-p-p-28Si-150deg.dat", spline_of("28Si-p-p-28Si-150deg.dat"), {Damage::empty}},
        {"h-stop.dat", zig77_of(1), kAllDamages},
        {"he-stop.dat", zig77_of(2), kAllDamages},
        {"zig85.dat", zbl_of(ZblFile::Zig85), kAllDamages},
        {"MRSstop.dat", zbl_of(ZblFile::Mrs), kAllDamages},
        {"SCOEF.95A", load_srim2000, kAllDamages},
        {"SCOEF.95B", load_srim2000, kAllDamages},
        {"SRIM2011-H.dat", srim2011_at_2MeV(1), kAllDamages},
        {"SRIM2011-He.dat", srim2011_at_2MeV(2), kAllDamages},
    };
}

// A folder with every bundled data file, `name` damaged.
class DamagedDataFolder {
public:
    DamagedDataFolder(const std::string& name, Damage damage) {
        for (const auto& entry : std::filesystem::directory_iterator(kDataDir)) {
            std::filesystem::copy_file(entry.path(), folder_.path() / entry.path().filename());
        }
        const std::filesystem::path file = folder_.path() / name;
        write_file(file, damaged(read_file(file), damage));
    }
    DataFileLocator files() const { return DataFileLocator({folder_.path()}); }

private:
    TempFolder folder_;
};

TEST(DamagedDataFiles, TheBundledFilesLoad) {
    const DataFileLocator files({kDataDir});
    for (const DataFileCase& data_file : data_file_cases()) {
        EXPECT_NO_THROW(data_file.load(files)) << data_file.name;
    }
}

TEST(DamagedDataFiles, AnEmptyOrShortFileStopsTheRunNamingIt) {
    for (const DataFileCase& data_file : data_file_cases()) {
        for (Damage damage : data_file.damages) {
            SCOPED_TRACE(data_file.name + ", " + damage_name(damage));
            const DamagedDataFolder folder(data_file.name, damage);
            try {
                data_file.load(folder.files());
                ADD_FAILURE() << "the damaged file was accepted";
            } catch (const EngineStop& stop) {
                std::string text;
                for (const std::string& line : stop.lines()) text += line + "\n";
                EXPECT_NE(text.find(data_file.name), std::string::npos) << text;
            }
        }
    }
}

// The messages of the two readers that once went on silently.
TEST(DamagedDataFiles, EmptySplineTableAndShortSrimTableSayWhatIsWrong) {
    {
        const DamagedDataFolder folder("he1.dat", Damage::empty);
        try {
            spline_of("he1.dat")(folder.files());
            FAIL() << "an empty he1.dat was accepted";
        } catch (const EngineStop& stop) {
            EXPECT_EQ(stop.lines(),
                      (std::vector<std::string>{
                          "Data File Error (he1.dat)",
                          "the file holds 0 data points X, Y; at least 2 are needed"}));
        }
    }
    {
        // 289 energies from 0.01 to 10000 keV; the first half ends near 3 keV.
        const DamagedDataFolder folder("SRIM2011-He.dat", Damage::half_of_the_lines);
        try {
            srim2011_at_2MeV(2)(folder.files());
            FAIL() << "a SRIM2011 table cut short was accepted";
        } catch (const EngineStop& stop) {
            ASSERT_EQ(stop.lines().size(), 2u);
            EXPECT_EQ(stop.lines()[0], "Data File Error (SRIM2011-He.dat)");
            EXPECT_NE(stop.lines()[1].find("the run needs 2000 keV"), std::string::npos)
                << stop.lines()[1];
        }
    }
}

}  // namespace
}  // namespace sintrel
