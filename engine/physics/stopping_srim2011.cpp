#include "engine/physics/stopping_srim2011.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/engine_stop.h"
#include "engine/physics/stopping_record_reader.h"
#include "engine/physics/stopping_setup.h"

namespace sintrel {

namespace {

constexpr int kValuesPerRecord = 1 + kMaxTargetZ;  // energy, then S(1) to S(92)
// A table of fewer energies is no curve (an empty file has none).
constexpr int kMinEnergies = 2;
// Energies beyond the last record by more than this relative rounding are
// outside the table.
constexpr double kTableEndTolerance = 1.0e-9;

int series_index(int z1, int z2) {
    return (z1 - 1) * kMaxTargetZ + (z2 - 1);
}

using ElementSet = std::array<bool, kMaxTargetZ>;  // index Z2 - 1

// The stop of a table file that is not there (or cannot be opened), with
// the key-press wait.
EngineStop missing_file(const std::string& name) {
    return EngineStop({"Cannot open file  " + name + " "}, /*wait_for_key=*/true,
                      StopKind::data_file);
}

}  // namespace

// Stopping columns worked out from one file (one ion): for an element, the
// energies asked for and the stopping at each. Guarded by its own lock: runs on
// several threads share the file.
class Srim2011ColumnMemo {
public:
    struct Column {
        int z2 = 0;
        std::vector<double> energies_keV;
        std::vector<double> stopping;
    };

    std::shared_ptr<const Column> find(int z2, std::span<const double> energies_keV) {
        const std::lock_guard lock(mutex_);
        for (const std::shared_ptr<const Column>& column : columns_) {
            if (column->z2 == z2 && std::ranges::equal(column->energies_keV, energies_keV)) {
                return column;
            }
        }
        return nullptr;
    }

    void keep(std::shared_ptr<const Column> column) {
        const std::lock_guard lock(mutex_);
        if (columns_.size() < kMaxColumnsKept) columns_.push_back(std::move(column));
    }

private:
    // A process works with a few grids of a few elements; beyond this many
    // columns (an unusual process) the rest are worked out run by run.
    static constexpr std::size_t kMaxColumnsKept = 256;

    std::mutex mutex_;
    std::vector<std::shared_ptr<const Column>> columns_;
};

// One SRIM 2011 file as read and checked: ln(E / keV) of each record and
// the stopping in every element Z2 = 1 to 92, record by record, and the
// stopping columns runs have worked out from it.
struct Srim2011File {
    int energy_count = 0;
    std::array<double, kMaxSplineKnots> knots{};
    std::vector<std::array<double, kMaxTargetZ>> stopping;  // [record][Z2 - 1]
    std::shared_ptr<Srim2011ColumnMemo> columns = std::make_shared<Srim2011ColumnMemo>();
};

namespace {

Srim2011File read_srim2011_file(const std::filesystem::path& path, const std::string& name) {
    std::ifstream in(path);
    if (!in.is_open()) throw missing_file(name);
    ListDirectedReader reader(in, name);
    for (int i = 0; i < Srim2011Tables::kHeaderLines; ++i) {
        if (!reader.skip_line()) reader.fail("the file ends inside its seven header lines");
    }
    Srim2011File file;
    file.stopping.reserve(kMaxSplineKnots);
    std::array<double, kValuesPerRecord> record{};
    double previous_energy_keV = 0.0;
    while (reader.read_record(record)) {
        const double energy_keV = record[0];
        const int count = file.energy_count;
        if (count == kMaxSplineKnots) {
            reader.fail("more than " + std::to_string(kMaxSplineKnots) + " energies");
        }
        if (!(energy_keV > 0.0)) reader.fail("the energy must be above 0 keV");
        if (count > 0 && !(energy_keV > previous_energy_keV)) {
            reader.fail("the energies must increase from record to record");
        }
        file.knots[count] = std::log(energy_keV);
        std::array<double, kMaxTargetZ>& values = file.stopping.emplace_back();
        std::copy(record.begin() + 1, record.end(), values.begin());
        previous_energy_keV = energy_keV;
        ++file.energy_count;
    }
    if (file.energy_count < kMinEnergies) {
        reader.fail("the file holds " + std::to_string(file.energy_count) + " energies; at least " +
                    std::to_string(kMinEnergies) + " are needed");
    }
    return file;
}

// Takes the file of ion z1 (parsed once per process when the locator has a
// table cache) into the knots of ion z1 and the stopping values of the
// elements in `keep`.
int read_ion_file(Srim2011Tables& tables, int z1, const DataFileLocator& files,
                  const ElementSet& keep) {
    const std::string name = srim2011_file_name(z1);
    const std::filesystem::path path = files.find_optional(name);
    if (path.empty()) throw missing_file(name);
    const std::shared_ptr<const Srim2011File> file = parsed_data_file<Srim2011File>(
        files, "SRIM2011", path,
        [&name](const std::filesystem::path& found) { return read_srim2011_file(found, name); });

    const int count = file->energy_count;
    tables.files[z1 - 1] = file;
    tables.knots[z1 - 1] = file->knots;
    auto& stopping = tables.stopping[z1 - 1];
    for (int z2 = 1; z2 <= kMaxTargetZ; ++z2) {
        stopping[z2 - 1].clear();
        if (!keep[z2 - 1]) continue;
        stopping[z2 - 1].reserve(kMaxSplineKnots);
        for (int k = 0; k < count; ++k) {
            stopping[z2 - 1].push_back(file->stopping[static_cast<std::size_t>(k)][z2 - 1]);
        }
    }
    tables.stopping_kept[z1 - 1] = keep;
    return count;
}

// The elements whose values a read keeps: z2_asked, the target's elements
// and those kept already.
ElementSet elements_to_keep(const ElementSet& kept, int z2_asked,
                            std::span<const int> target_elements) {
    ElementSet keep = kept;
    for (const int z2 : target_elements) {
        if (z2 >= 1 && z2 <= kMaxTargetZ) keep[z2 - 1] = true;
    }
    if (z2_asked >= 1 && z2_asked <= kMaxTargetZ) keep[z2_asked - 1] = true;
    return keep;
}

// The spline of ion z1 in element z2, built from the records on first use.
const SplineSeries& series_of(Srim2011Tables& tables, int z1, int z2) {
    std::unique_ptr<SplineSeries>& series = tables.series[series_index(z1, z2)];
    if (series) return *series;
    auto built = std::make_unique<SplineSeries>();
    const int count = tables.energy_count[z1 - 1];
    const std::vector<double>& stopping = tables.stopping[z1 - 1][z2 - 1];
    for (int k = 0; k < count; ++k) {
        built->x[k] = tables.knots[z1 - 1][k];
        built->y[k] = stopping[static_cast<std::size_t>(k)];
    }
    built->knot_count = count;
    built->compute_coefficients();
    series = std::move(built);
    return *series;
}

}  // namespace

const char* srim2011_file_name(int z1) {
    if (z1 == 1) return "SRIM2011-H.dat";
    if (z1 == 2) return "SRIM2011-He.dat";
    throw std::invalid_argument("SRIM2011 tables exist for Z1 = 1 and 2 only, not " +
                                std::to_string(z1));
}

void load_srim2011_tables(Srim2011Tables& tables, const DataFileLocator& files, int z1_asked,
                          int z2_asked, std::span<const int> target_elements) {
    const bool ion_with_tables = z1_asked == 1 || z1_asked == 2;
    if (!tables.loaded) {
        for (int z1 = 1; z1 <= Srim2011Tables::kIons; ++z1) {
            const ElementSet keep =
                z1 == z1_asked ? elements_to_keep({}, z2_asked, target_elements) : ElementSet{};
            tables.energy_count[z1 - 1] = read_ion_file(tables, z1, files, keep);
        }
        tables.loaded = true;
        return;
    }
    // Values not kept on the first reading are read now.
    if (!ion_with_tables || z2_asked < 1 || z2_asked > kMaxTargetZ) return;
    const ElementSet& kept = tables.stopping_kept[z1_asked - 1];
    if (kept[z2_asked - 1]) return;
    tables.energy_count[z1_asked - 1] =
        read_ion_file(tables, z1_asked, files, elements_to_keep(kept, z2_asked, target_elements));
}

double stopping_srim2011(Srim2011Tables& tables, const DataFileLocator& files, std::ostream& log,
                         double energy_keV, int z1, int z2, std::span<const int> target_elements) {
    load_srim2011_tables(tables, files, z1, z2, target_elements);
    if (z1 != 1 && z1 != 2) {
        log << " Error in sub. SRIM08!,  Z1 != 1 and 2  " << z1 << '\n';
        return 0.0;
    }
    if (z2 < 1 || z2 > kMaxTargetZ) {
        throw std::out_of_range("SRIM2011 stopping: element " + std::to_string(z2) +
                                " outside 1 to 92");
    }
    if (!(energy_keV > 0.0)) return 0.0;
    const SplineSeries& series = series_of(tables, z1, z2);
    // The spline gives 0 beyond its last knot: a table that ends below the
    // energies of the run (a file cut short at a line end) would silently
    // take the stopping away. The run's stopping table reaches 1% above the
    // beam energy; that margin past the end of a table keeps reading 0 (a
    // beam at the table's last energy runs as it always did).
    const double last_energy_keV = std::exp(series.x[series.knot_count - 1]);
    const double highest_read_keV = last_energy_keV * kTableTopMarginAboveBeam;
    if (energy_keV > highest_read_keV * (1.0 + kTableEndTolerance)) {
        char line[160];
        std::snprintf(line, sizeof line, "the table ends at %g keV; the run needs %g keV",
                      last_energy_keV, energy_keV);
        throw EngineStop({std::string("Data File Error (") + srim2011_file_name(z1) + ")", line});
    }
    return series.value(std::log(energy_keV));
}

void srim2011_stopping_column(Srim2011Tables& tables, const DataFileLocator& files,
                              std::ostream& log, int z1, int z2,
                              std::span<const int> target_elements,
                              std::span<const double> energies_keV, std::span<double> column) {
    std::shared_ptr<const Srim2011File> file;
    if (z1 == 1 || z1 == 2) {
        // Loading stops the run as the first value would.
        load_srim2011_tables(tables, files, z1, z2, target_elements);
        file = tables.files[z1 - 1];
        // A kept column was worked out from these values at these energies
        // without a stop: every value is as stopping_srim2011 gives it.
        if (const auto kept = file ? file->columns->find(z2, energies_keV) : nullptr) {
            std::ranges::copy(kept->stopping, column.begin());
            return;
        }
    }
    for (std::size_t i = 0; i < energies_keV.size(); ++i) {
        column[i] = stopping_srim2011(tables, files, log, energies_keV[i], z1, z2, target_elements);
    }
    if (!file) return;
    auto worked_out = std::make_shared<Srim2011ColumnMemo::Column>();
    worked_out->z2 = z2;
    worked_out->energies_keV.assign(energies_keV.begin(), energies_keV.end());
    worked_out->stopping.assign(column.begin(),
                                column.begin() + static_cast<std::ptrdiff_t>(energies_keV.size()));
    file->columns->keep(std::move(worked_out));
}

}  // namespace sintrel
