#pragma once

#include <array>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "engine/data_files.h"
#include "engine/physics/spline.h"

namespace sintrel {

// The named two-column tables of the run (for example the 28Si(p,p) ratio and the He+
// fraction): each file is read and splined once, on its first use, and kept for the run.
struct SplineTableStore {
    static constexpr int kMaxTables = 184;
    static constexpr int kNameLength = 40;  // names are compared as 40-character texts
    // A table holds at most one point less than a spline series can take.
    static constexpr int kMaxPoints = kMaxSplineKnots - 1;

    struct Table {
        std::array<char, kNameLength> name{};  // blank-padded
        SplineSeries series;
    };

    // The tables read so far, created when first read: a run reads one or
    // two, and a fixed array of all would be megabytes of zeroed memory per
    // run. Each table keeps its place, so references to a series stay valid.
    class TableList {
    public:
        Table& operator[](std::size_t index) { return *tables_[index]; }
        const Table& operator[](std::size_t index) const { return *tables_[index]; }
        Table& add(std::unique_ptr<Table> table) {
            tables_.push_back(std::move(table));
            return *tables_.back();
        }

    private:
        std::vector<std::unique_ptr<Table>> tables_;
    };

    int table_count = 0;
    TableList tables;
};

// The spline of the two-column table file `name` (looked up through `files`), read into the
// store on first use. Reading reports every point whose X does not exceed the one before
// ("X value Error !!" and the index line, on `log`) and drops it; lines beginning with "#"
// are comments. The run stops with "Dimension Over !!" when a file holds 300 or more points,
// with "Data File Error (<name>)" when it holds fewer than 2 (an empty file), and with
// "Cannot open file  <name>" when the file does not exist.
const SplineSeries& spline_table(SplineTableStore& store, const DataFileLocator& files,
                                 std::string_view name, std::ostream& log);

// s(u) of the named table; 0 outside its first and last X ("no value").
double table_spline(SplineTableStore& store, const DataFileLocator& files, std::string_view name,
                    double u, std::ostream& log);

}  // namespace sintrel
