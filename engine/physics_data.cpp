#include "engine/physics_data.h"

#include "engine/engine_stop.h"

namespace sintrel {

namespace {

// A stop while a data file is read is a data-file stop, whatever its text.
template <typename Table, typename Read>
std::unique_ptr<const Table> read_data_file(Read read) {
    try {
        return std::make_unique<const Table>(read());
    } catch (const EngineStop& stop) {
        throw EngineStop(stop.lines(), stop.wait_for_key(), StopKind::data_file);
    }
}

}  // namespace

const IsotopeTable& PhysicsData::isotopes() const {
    const std::lock_guard lock(mutex_);
    if (!isotopes_) {
        isotopes_ = read_data_file<IsotopeTable>([this] { return read_isotope_data(files_); });
    }
    return *isotopes_;
}

const XrayLineTable& PhysicsData::xray_lines() const {
    const std::lock_guard lock(mutex_);
    if (!xray_lines_) {
        xray_lines_ =
            read_data_file<XrayLineTable>([this] { return read_binding_energies(files_); });
    }
    return *xray_lines_;
}

}  // namespace sintrel
