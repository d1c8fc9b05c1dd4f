#include "engine/physics/table_spline.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/engine_stop.h"
#include "engine/physics/stopping_record_reader.h"

namespace sintrel {

namespace {

using TableName = std::array<char, SplineTableStore::kNameLength>;

TableName padded_name(std::string_view name) {
    TableName padded;
    padded.fill(' ');
    const std::size_t length = std::min(name.size(), padded.size());
    std::copy_n(name.begin(), length, padded.begin());
    return padded;
}

// The file name as the 40-character field holds it, without its trailing blanks.
std::string file_name_of(const TableName& padded) {
    std::string name(padded.begin(), padded.end());
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

bool is_blank(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

// A table needs two points at least to be a curve; an empty file (or one of
// comments only) would give 0 everywhere.
constexpr int kMinTablePoints = 2;

void report_x_not_increasing(std::ostream& log, int index) {
    char index_line[64];
    std::snprintf(index_line, sizeof index_line, "X(%3d)   <=   X(%3d)", index, index - 1);
    log << " X value Error !!\n" << index_line << '\n';
}

// A table file as read: its spline, and the lines its reading reported
// about dropped points (given again to every run that takes the table).
struct ParsedTableFile {
    SplineSeries series;
    std::string notes;
};

// Reads the points of one table file and builds its spline. Points whose X
// does not exceed the one before are reported on `notes` and dropped.
void read_table_points(const std::filesystem::path& path, const std::string& name,
                       SplineSeries& series, std::ostream& notes) {
    std::ifstream in(path);
    if (!in)
        throw EngineStop({"Cannot open file  " + name}, /*wait_for_key=*/true, StopKind::data_file);

    series.knot_count = 0;
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (line.starts_with('#') || is_blank(line)) continue;

        std::istringstream record(line);
        ListDirectedReader reader(record, name);
        std::array<double, 2> point{};
        try {
            reader.read_record(point);
        } catch (const EngineStop&) {
            throw EngineStop(
                {"Data File Error (" + name + ")",
                 "line " + std::to_string(line_number) + ": two numbers X, Y expected: " + line});
        }

        const int index = series.knot_count + 1;  // 1-based number the point would get
        if (series.knot_count > 0 && !(point[0] > series.x[series.knot_count - 1])) {
            report_x_not_increasing(notes, index);
            continue;
        }
        series.x[series.knot_count] = point[0];
        series.y[series.knot_count] = point[1];
        ++series.knot_count;
        if (series.knot_count > SplineTableStore::kMaxPoints) {
            throw EngineStop({"Dimension Over !!", "You rewrite dimension of fimain."});
        }
    }
    if (series.knot_count < kMinTablePoints) {
        throw EngineStop({"Data File Error (" + name + ")",
                          "the file holds " + std::to_string(series.knot_count) +
                              " data points X, Y; at least " + std::to_string(kMinTablePoints) +
                              " are needed"});
    }
    series.compute_coefficients();
}

// The table file `name` into `series`, parsed once per process when the
// locator has a table cache. The reading's reports go to `log` each time,
// also when the reading fails.
void read_table_file(const std::string& name, const DataFileLocator& files, SplineSeries& series,
                     std::ostream& log) {
    const std::filesystem::path path = files.find(name);
    std::ostringstream notes;
    std::shared_ptr<const ParsedTableFile> parsed;
    try {
        parsed = parsed_data_file<ParsedTableFile>(
            files, "spline table", path, [&name, &notes](const std::filesystem::path& found) {
                ParsedTableFile table;
                read_table_points(found, name, table.series, notes);
                table.notes = notes.str();
                return table;
            });
    } catch (const EngineStop&) {
        log << notes.str();
        throw;
    }
    log << parsed->notes;
    series = parsed->series;
}

}  // namespace

const SplineSeries& spline_table(SplineTableStore& store, const DataFileLocator& files,
                                 std::string_view name, std::ostream& log) {
    const TableName key = padded_name(name);
    for (int i = 0; i < store.table_count; ++i) {
        if (store.tables[i].name == key) return store.tables[i].series;
    }
    if (store.table_count >= SplineTableStore::kMaxTables) {
        throw EngineStop(
            {"Too many spline tables: " + std::to_string(SplineTableStore::kMaxTables) +
             " are in use, " + file_name_of(key) + " cannot be added"});
    }
    auto table = std::make_unique<SplineTableStore::Table>();
    read_table_file(file_name_of(key), files, table->series, log);
    table->name = key;
    const SplineTableStore::Table& added = store.tables.add(std::move(table));
    ++store.table_count;
    return added.series;
}

double table_spline(SplineTableStore& store, const DataFileLocator& files, std::string_view name,
                    double u, std::ostream& log) {
    return spline_table(store, files, name, log).value(u);
}

}  // namespace sintrel
