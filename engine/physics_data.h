#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "engine/data_files.h"
#include "engine/isotope_table.h"
#include "engine/physics/xray_lines.h"

namespace sintrel {

// The engine's physical data files, shared by any number of runs and
// threads. Each table is read from its file on the first request and is
// immutable afterwards; a missing or damaged file stops the request with
// the run's usual message (EngineStop) and is tried again on the next one.
// The SRIM 2011 stopping tables, the named spline tables and the sigma0
// coefficients are read through files(), whose table cache keeps their
// parsed form for every later run; the other stopping coefficient sets are
// read by each run, which keeps of them only what its ion and target need.
class PhysicsData {
public:
    explicit PhysicsData(DataFileLocator files) : files_(std::move(files)) {
        files_.share_table_cache(std::make_shared<DataTableCache>());
    }

    PhysicsData(const PhysicsData&) = delete;
    PhysicsData& operator=(const PhysicsData&) = delete;

    // Where the data files are found.
    const DataFileLocator& files() const { return files_; }

    // "isotope.dat": natural isotopes of Z = 1 .. 83.
    const IsotopeTable& isotopes() const;

    // "EBinding.dat": electron binding energies and X-ray lines.
    const XrayLineTable& xray_lines() const;

private:
    DataFileLocator files_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<const IsotopeTable> isotopes_;
    mutable std::unique_ptr<const XrayLineTable> xray_lines_;
};

}  // namespace sintrel
