#include "engine/physics_data.h"

namespace sintrel {

const IsotopeTable& PhysicsData::isotopes() const {
    const std::lock_guard lock(mutex_);
    if (!isotopes_) isotopes_ = std::make_unique<const IsotopeTable>(read_isotope_data(files_));
    return *isotopes_;
}

const XrayLineTable& PhysicsData::xray_lines() const {
    const std::lock_guard lock(mutex_);
    if (!xray_lines_) {
        xray_lines_ = std::make_unique<const XrayLineTable>(read_binding_energies(files_));
    }
    return *xray_lines_;
}

}  // namespace sintrel
